import { vi } from "vitest";

// A scripted back end for the browser road; used by tests only. Every request
// is kept as it arrived; a route the test did not script answers 404.
export interface PedidoRecibido {
  metodo: string;
  ruta: string;
  cuerpo: unknown;
}

type Contestacion = (pedido: PedidoRecibido) => unknown;

// What a script may answer: a Response as it is, anything else as JSON with 200.
async function aRespuesta(valor: unknown): Promise<Response> {
  const resuelto = await valor;
  if (resuelto instanceof Response) return resuelto;
  if (resuelto === undefined) return new Response(null, { status: 204 });
  return new Response(JSON.stringify(resuelto), { status: 200 });
}

function cortado(senal: AbortSignal | null | undefined): Promise<never> {
  return new Promise((_listo, fallo) => {
    const cortar = () => fallo(new DOMException("The operation was aborted.", "AbortError"));
    if (senal?.aborted) cortar();
    else senal?.addEventListener("abort", cortar, { once: true });
  });
}

export const respuestaJson = (cuerpo: unknown, status = 200) => new Response(JSON.stringify(cuerpo), { status });

export function instalarServidorFalso() {
  const pedidos: PedidoRecibido[] = [];
  const guion = new Map<string, Contestacion>();
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const pedido: PedidoRecibido = {
        metodo: init.method ?? "GET",
        ruta: url,
        cuerpo: init.body === undefined ? undefined : JSON.parse(String(init.body)),
      };
      pedidos.push(pedido);
      const contestar = guion.get(`${pedido.metodo} ${pedido.ruta.split("?")[0]}`);
      if (contestar === undefined) return respuestaJson({ error: "sin_ruta" }, 404);
      // An answer still pending when the request is cut off fails as fetch does.
      return Promise.race([aRespuesta(contestar(pedido)), cortado(init.signal)]);
    }),
  );
  return {
    pedidos,
    // `ruta` without its query; the answer may be a Response, a promise or JSON.
    contestar(metodo: string, ruta: string, contestacion: Contestacion) {
      guion.set(`${metodo} ${ruta}`, contestacion);
    },
  };
}

export type ServidorFalso = ReturnType<typeof instalarServidorFalso>;
