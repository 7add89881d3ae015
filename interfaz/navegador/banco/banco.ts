// A page for the browser tests only: it exposes the real request layer so a
// test can drive it in Chromium against a real server. Never part of dist/.
import { invocarComando, pedirApi } from "../../src/peticiones/api";
import { ErrorApi } from "../../src/peticiones/errores";
import { instalarManejadoresGlobales } from "../../src/peticiones/diario";
import { esEscritorio } from "../../src/peticiones/host";

instalarManejadoresGlobales();

async function resultado(p: Promise<unknown>) {
  try {
    return { valor: (await p) ?? null };
  } catch (e) {
    if (e instanceof ErrorApi) {
      return { error: { tipo: e.tipo, codigo: e.codigo, mensaje: e.mensaje, estadoHttp: e.estadoHttp, detalle: e.detalle } };
    }
    return { error: String(e) };
  }
}

Object.assign(window, {
  __banco: {
    esEscritorio,
    pedirApi: (ruta: string, metodo?: string, cuerpo?: unknown) => resultado(pedirApi(ruta, metodo, cuerpo)),
    invocarComando: (nombre: string, args?: Record<string, unknown>) => resultado(invocarComando(nombre, args)),
    // The list, credit and printing pieces, loaded only by the tests that use them.
    piezas: () => import("./piezas"),
    // The mockup viewer, loaded on demand so the other tests' page stays bare.
    mostrarMaqueta: async (props: Parameters<typeof import("./maqueta").mostrarMaqueta>[0]) =>
      (await import("./maqueta")).mostrarMaqueta(props),
    // Failures raised from the page's own script, as the interface's would be.
    fallarMasTarde: (mensaje: string) => {
      setTimeout(() => {
        throw new Error(mensaje);
      });
      void Promise.reject(new TypeError(`rechazo: ${mensaje}`));
    },
  },
});
document.body.dataset.listo = "1";
