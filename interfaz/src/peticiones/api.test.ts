// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { errorSinRespuesta, invocarComando, limiteDeTiempo, pedirApi, urlEnNavegador } from "./api";
import { ErrorApi, escucharAvisosDeError, type OyenteDeError } from "./errores";
import { instalarPuenteFalso } from "../pruebas/puente-falso";

let avisos: ReturnType<typeof vi.fn<OyenteDeError>>;
let dejarDeOir: () => void;
beforeEach(() => {
  avisos = vi.fn<OyenteDeError>();
  dejarDeOir = escucharAvisosDeError(avisos);
});
afterEach(() => {
  dejarDeOir();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const falla = (p: Promise<unknown>) =>
  p.then(
    () => {
      throw new Error("se esperaba un fallo");
    },
    (e: unknown) => e as ErrorApi,
  );

it.each([
  ["/api/importar/creditos", 120_000],
  ["/api/importar/creditos?simular=1", 120_000],
  ["/api/negocio/cobranza/", 120_000],
  ["/api/negocio/cobranza//#x", 120_000],
  ["/api/negocio", 15_000],
  ["/api/negocio/cobranza/historial", 15_000],
  ["/api/importar/creditos-viejos", 15_000],
])("limiteDeTiempo(%s) = %i", (ruta, limite) => {
  expect(limiteDeTiempo(ruta)).toBe(limite);
});

it.each([
  ["POST", 14_600, 15_000, "tiempo_agotado"],
  ["post", 14_500, 15_000, "tiempo_agotado"],
  ["POST", 14_499, 15_000, "sin-conexion"],
  ["POST", 3_000, 15_000, "sin-conexion"],
  ["GET", 15_000, 15_000, "sin-conexion"],
  ["get", 200_000, 15_000, "sin-conexion"],
  ["PUT", 119_500, 120_000, "tiempo_agotado"],
])("errorSinRespuesta(%s, %i, %i) → %s", (metodo, transcurrido, limite, esperado) => {
  const e = errorSinRespuesta(metodo, transcurrido, limite);
  expect(e.codigo || e.tipo).toBe(esperado);
  if (esperado === "tiempo_agotado") {
    expect(e.tipo).toBe("servidor");
    expect(e.mensaje).toMatch(/^El servidor tardó demasiado en contestar\. Puede que lo haya hecho igual/);
  }
});

it.each([
  ["morvasta.app", "https://api.morvasta.app/api/auth/yo"],
  ["127.0.0.1", "/api/auth/yo"],
  ["api.morvasta.app", "/api/auth/yo"],
  ["morvasta.app.ejemplo.com", "/api/auth/yo"],
])("urlEnNavegador desde %s", (host, esperado) => {
  expect(urlEnNavegador("/api/auth/yo", host)).toBe(esperado);
});

describe("por el host", () => {
  it.each<[string, unknown[], Record<string, unknown>]>([
    ["sin cuerpo", ["/api/negocio"], { ruta: "/api/negocio", metodo: "GET", cuerpo: null }],
    ["cuerpo null", ["/api/x", "PATCH", null], { ruta: "/api/x", metodo: "PATCH", cuerpo: "null" }],
    ["cuerpo objeto", ["/api/x", "post", { a: 1 }], { ruta: "/api/x", metodo: "post", cuerpo: '{"a":1}' }],
  ])("manda %s a peticion_api", async (_caso, argumentos, esperado) => {
    const falso = instalarPuenteFalso();
    falso.contestar("peticion_api", () => ({ estado: 200, cuerpo: '{"ok":true}' }));
    await expect((pedirApi as (...a: unknown[]) => Promise<unknown>)(...argumentos)).resolves.toStrictEqual({ ok: true });
    expect(falso.llamadas("peticion_api")).toStrictEqual([esperado]);
  });

  it.each([
    ["204 vacío", { estado: 204, cuerpo: "" }, undefined],
    ["200 sin cuerpo", { estado: 200 }, undefined],
    ["200 con espacios", { estado: 200, cuerpo: " \n" }, undefined],
    ["200 arreglo", { estado: 200, cuerpo: "[1,2]" }, [1, 2]],
  ])("%s", async (_caso, respuesta, esperado) => {
    instalarPuenteFalso().contestar("peticion_api", () => respuesta);
    await expect(pedirApi("/api/x")).resolves.toStrictEqual(esperado);
  });

  it("un 200 con una llave suelta es un fallo del servidor, sin aviso", async () => {
    instalarPuenteFalso().contestar("peticion_api", () => ({ estado: 200, cuerpo: "{" }));
    const e = await falla(pedirApi("/api/x"));
    expect([e.tipo, e.estadoHttp]).toStrictEqual(["servidor", 200]);
    expect(avisos).not.toHaveBeenCalled();
  });

  it("un 401 se avisa antes de que lo vea quien llamó", async () => {
    instalarPuenteFalso().contestar("peticion_api", () => ({ estado: 401, cuerpo: '{"error":"sesion"}' }));
    const e = await falla(pedirApi("/api/x"));
    expect(e.tipo).toBe("sesion");
    expect(avisos.mock.calls).toStrictEqual([["sesion-vencida", e]]);
  });

  it.each([
    ["POST", 14_600, "tiempo_agotado"],
    ["POST", 3_000, ""],
    ["GET", 20_000, ""],
  ])("sin-conexion del host en un %s tras %i ms → %j", async (metodo, ms, codigo) => {
    vi.useFakeTimers();
    const falso = instalarPuenteFalso();
    falso.contestar("peticion_api", () => new Promise((_, rechazar) => setTimeout(() => rechazar("sin-conexion"), ms)));
    const resultado = falla(pedirApi("/api/pagos", metodo, {}));
    // The host's module may still be loading: the clock moves once the call is out.
    await vi.waitFor(() => expect(falso.puente.invocar).toHaveBeenCalled());
    await vi.advanceTimersByTimeAsync(ms);
    const e = await resultado;
    expect(e.codigo).toBe(codigo);
    expect(e.tipo).toBe(codigo ? "servidor" : "sin-conexion");
  });

  it("un ErrorComando del host llega como rechazado y no se cambia por el tiempo", async () => {
    instalarPuenteFalso().contestar("peticion_api", () => {
      throw '{"error":"ruta_reservada","mensaje":"Esa ruta no se pide por acá."}';
    });
    const e = await falla(pedirApi("/api/auth/entrar", "POST", {}));
    expect([e.tipo, e.codigo, e.mensaje]).toStrictEqual(["rechazado", "ruta_reservada", "Esa ruta no se pide por acá."]);
  });
});

describe("por el navegador", () => {
  type Llamada = [string, RequestInit];
  function stubFetch(respuesta: (init: RequestInit) => Promise<Response>) {
    const fetch = vi.fn((_url: string, init: RequestInit) => respuesta(init));
    vi.stubGlobal("fetch", fetch);
    return fetch;
  }

  it.each([
    ["GET sin cuerpo", "GET", undefined, { "X-Morvasta": "1" }, undefined],
    ["POST con cuerpo", "POST", { a: "ñ" }, { "X-Morvasta": "1", "Content-Type": "application/json" }, '{"a":"ñ"}'],
    ["PATCH con null", "PATCH", null, { "X-Morvasta": "1", "Content-Type": "application/json" }, "null"],
  ])("%s: cabeceras, galletas y cuerpo", async (_caso, metodo, cuerpo, cabeceras, cuerpoEnviado) => {
    const fetch = stubFetch(async () => new Response('{"v":1}', { status: 200 }));
    await expect(pedirApi("/api/negocio", metodo, cuerpo)).resolves.toStrictEqual({ v: 1 });
    const [url, init] = (fetch.mock.calls as unknown as Llamada[])[0]!;
    expect(url).toBe("/api/negocio");
    expect(init).toMatchObject({ method: metodo, credentials: "include", headers: cabeceras, body: cuerpoEnviado });
    expect(init.signal).toBeInstanceOf(AbortSignal);
  });

  it("un 426 se avisa con su url en el detalle", async () => {
    stubFetch(async () => new Response('{"error":"actualizar","url":"https://morvasta.app/d"}', { status: 426 }));
    const e = await falla(pedirApi("/api/x"));
    expect([e.tipo, e.detalle.url]).toStrictEqual(["actualizar", "https://morvasta.app/d"]);
    expect(avisos.mock.calls).toStrictEqual([["actualizar", e]]);
  });

  it.each([
    ["POST", "/api/pagos", 15_000, "tiempo_agotado"],
    ["GET", "/api/pagos", 15_000, ""],
    ["PUT", "/api/negocio/cobranza", 120_000, "tiempo_agotado"],
  ])("un %s a %s cortado a los %i ms → %j, sin aviso", async (metodo, ruta, limite, codigo) => {
    vi.useFakeTimers();
    stubFetch(
      (init) =>
        new Promise((_, rechazar) =>
          init.signal?.addEventListener("abort", () => rechazar(new DOMException("cortado", "AbortError"))),
        ),
    );
    const resultado = falla(pedirApi(ruta, metodo, {}));
    await vi.advanceTimersByTimeAsync(limite - 1);
    expect(vi.getTimerCount()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    const e = await resultado;
    expect(e.codigo).toBe(codigo);
    expect(e.tipo).toBe(codigo ? "servidor" : "sin-conexion");
    expect(avisos).not.toHaveBeenCalled();
  });

  it("una red caída es sin-conexion y el reloj queda apagado", async () => {
    vi.useFakeTimers();
    stubFetch(async () => {
      throw new TypeError("Failed to fetch");
    });
    const e = await falla(pedirApi("/api/pagos", "POST", {}));
    expect(e.tipo).toBe("sin-conexion");
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("invocarComando", () => {
  it("convierte el texto del host en ErrorApi y lo avisa", async () => {
    instalarPuenteFalso().contestar("sesion_actual", () => {
      throw '{"error":"sin_sesion","mensaje":"No hay sesión."}';
    });
    const e = await falla(invocarComando("sesion_actual"));
    expect([e.tipo, e.mensaje]).toStrictEqual(["sesion", "No hay sesión."]);
    expect(avisos.mock.calls).toStrictEqual([["sesion-vencida", e]]);
  });

  it("deja pasar la respuesta", async () => {
    const falso = instalarPuenteFalso();
    falso.contestar("cambiar_negocio", (args) => ({ recibido: args }));
    await expect(invocarComando("cambiar_negocio", { negocioId: "n1" })).resolves.toStrictEqual({
      recibido: { negocioId: "n1" },
    });
  });
});
