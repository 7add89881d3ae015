// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ErrorApi } from "../errores";
import { obtenerLogo } from "../logo";
import { instalarPuenteFalso } from "../../pruebas/puente-falso";
import {
  alVencerSesion,
  cerrarOtraSesion,
  consultarSesion,
  entrar,
  listarSesiones,
  obtenerNegocio,
  registrarNegocio,
  salirDeLaSesion,
  verificarCorreo,
} from "./llamadas";

const SESION = { usuario: { id: "u1", correo: "ana@tienda.hn", rol: "DUENO" }, negocio: { id: "n1", nombre: "Tienda" } };

type Pedido = { url: string; metodo: string; cuerpo: unknown };

// The browser road against a scripted back end; every request is kept.
function servidor(contestar: (url: string) => Response | Promise<Response>) {
  const pedidos: Pedido[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      pedidos.push({ url, metodo: init.method ?? "GET", cuerpo: init.body === undefined ? undefined : JSON.parse(String(init.body)) });
      return contestar(url);
    }),
  );
  return pedidos;
}

const json = (cuerpo: unknown, status = 200) => new Response(JSON.stringify(cuerpo), { status });

beforeAll(async () => {
  await import("../escritorio/core");
  await import("../escritorio/event");
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe("consultarSesion en el escritorio", () => {
  it.each([
    ["activa", () => ({ estado: "activa", sesion: SESION }), "activa"],
    ["sin conexión, sesión guardada", () => ({ estado: "sin-conexion" }), { estado: "sin-conexion", sesionGuardada: true }],
    ["sin sesión", () => ({ estado: "sin-sesion" }), { estado: "sin-sesion" }],
    ["el host sin sesión", () => Promise.reject('{"error":"sin_sesion"}'), { estado: "sin-sesion" }],
    [
      "la configuración local falla: a entrar con su mensaje",
      () => Promise.reject('{"error":"configuracion","mensaje":"No se pudo leer la configuración."}'),
      { estado: "sin-sesion", mensaje: "No se pudo leer la configuración." },
    ],
    [
      "un 403 del servidor: a entrar con su mensaje",
      () => Promise.reject(JSON.stringify({ cuerpo: '{"error":"inactivo","mensaje":"Tu usuario está desactivado."}', estado: 403 })),
      { estado: "sin-sesion", mensaje: "Tu usuario está desactivado." },
    ],
    ["un 426 sigue sin conexión", () => Promise.reject('{"cuerpo":"{}","estado":426}'), { estado: "sin-conexion", sesionGuardada: true }],
    ["sin red", () => Promise.reject("sin-conexion"), { estado: "sin-conexion", sesionGuardada: true }],
  ])("%s", async (_caso, respuesta, esperado) => {
    const falso = instalarPuenteFalso();
    falso.contestar("sesion_actual", respuesta);
    const estado = await consultarSesion();
    if (typeof esperado === "string") expect(estado.estado).toBe(esperado);
    else expect(estado).toStrictEqual(esperado);
    expect(falso.llamadas("sesion_actual")).toStrictEqual([{}]);
  });
});

describe("consultarSesion en un navegador", () => {
  it.each([
    ["200: activa", () => json(SESION), "activa"],
    ["401: sin sesión", () => new Response("", { status: 401 }), { estado: "sin-sesion" }],
    [
      "403: a entrar con el mensaje",
      () => json({ error: "inactivo", mensaje: "Tu usuario está desactivado." }, 403),
      { estado: "sin-sesion", mensaje: "Tu usuario está desactivado." },
    ],
    ["503: sin servidor", () => new Response("", { status: 503 }), { estado: "sin-conexion", sesionGuardada: false }],
    ["sin red", () => Promise.reject(new TypeError("Failed to fetch")), { estado: "sin-conexion", sesionGuardada: false }],
  ])("%s", async (_caso, contestar, esperado) => {
    const pedidos = servidor(contestar);
    const estado = await consultarSesion();
    if (typeof esperado === "string") expect(estado.estado).toBe(esperado);
    else expect(estado).toStrictEqual(esperado);
    expect(pedidos).toMatchObject([{ url: "/api/auth/yo", metodo: "GET", cuerpo: undefined }]);
  });
});

describe("entrar y registrar", () => {
  it.each([
    [undefined, { correo: "ana@tienda.hn", clave: " Clave ", negocioId: null }],
    ["n2", { correo: "ana@tienda.hn", clave: " Clave ", negocioId: "n2" }],
  ])("en el escritorio, con negocio %s", async (negocioId, args) => {
    const falso = instalarPuenteFalso();
    falso.contestar("iniciar_sesion", () => SESION);
    const respuesta = await entrar("  Ana@Tienda.HN ", " Clave ", negocioId);
    expect(falso.llamadas("iniciar_sesion")).toStrictEqual([args]);
    expect(respuesta).toMatchObject({ usuario: { id: "u1" }, negocio: { id: "n1" } });
  });

  it.each([
    [undefined, { correo: "ana@tienda.hn", clave: "x", tipo: "web" }],
    ["n2", { correo: "ana@tienda.hn", clave: "x", tipo: "web", negocioId: "n2" }],
  ])("en un navegador, con negocio %s", async (negocioId, cuerpo) => {
    const pedidos = servidor(() => json({ elegirNegocio: true, negocios: [{ id: "n1" }, { id: "n2" }] }));
    const respuesta = await entrar("Ana@Tienda.hn", "x", negocioId);
    expect(pedidos).toStrictEqual([{ url: "/api/auth/entrar", metodo: "POST", cuerpo }]);
    expect(respuesta).toMatchObject({ elegirNegocio: true });
  });

  it("registrar: los datos tal cual al host; en un navegador, con tipo web", async () => {
    const datos = { negocio: { nombre: "Tienda", pais: "HN" }, dueno: { correo: "a@b.hn" } };
    const falso = instalarPuenteFalso();
    falso.contestar("registrar_negocio", () => SESION);
    await registrarNegocio(datos);
    expect(falso.llamadas("registrar_negocio")).toStrictEqual([{ datos }]);
    vi.unstubAllGlobals();
    const pedidos = servidor(() => json(SESION));
    await registrarNegocio(datos);
    expect(pedidos).toStrictEqual([{ url: "/api/registro", metodo: "POST", cuerpo: { ...datos, tipo: "web" } }]);
  });
});

describe("salirDeLaSesion", () => {
  it("en el escritorio, si el host no pudo borrar la sesión, falla con su mensaje", async () => {
    const falso = instalarPuenteFalso();
    const mensaje = "No pudimos guardar la sesión en esta computadora. Cerrá Morvasta, volvé a abrirla y entrá de nuevo.";
    falso.contestar("cerrar_sesion", () => Promise.reject(JSON.stringify({ error: "no_se_guardo", mensaje })));
    await expect(salirDeLaSesion()).rejects.toMatchObject({ codigo: "no_se_guardo", mensaje });
  });

  it("en un navegador, una falla se ignora", async () => {
    const pedidos = servidor(() => Promise.reject(new TypeError("Failed to fetch")));
    await expect(salirDeLaSesion()).resolves.toBeUndefined();
    expect(pedidos).toStrictEqual([{ url: "/api/auth/salir", metodo: "POST", cuerpo: {} }]);
  });
});

describe("las demás llamadas", () => {
  it("verificarCorreo manda solo las cifras", async () => {
    const pedidos = servidor(() => json(SESION));
    await verificarCorreo("1234 5678");
    expect(pedidos).toStrictEqual([{ url: "/api/auth/verificar-correo", metodo: "POST", cuerpo: { codigo: "12345678" } }]);
  });

  it("cerrarOtraSesion pone el id como un solo segmento", async () => {
    const pedidos = servidor(() => new Response(null, { status: 204 }));
    await cerrarOtraSesion("a/b c");
    expect(pedidos).toMatchObject([{ url: "/api/auth/sesiones/a%2Fb%20c", metodo: "DELETE" }]);
  });

  it.each([
    [[{ id: "s1" }], [{ id: "s1" }]],
    [{ sesiones: [] }, []],
  ])("listarSesiones(%j)", async (respuesta, esperado) => {
    servidor(() => json(respuesta));
    expect(await listarSesiones()).toStrictEqual(esperado);
  });

  it.each([
    ["el negocio solo", { nombre: "Tienda", pais: "CR" }],
    ["envuelto", { negocio: { nombre: "Tienda", pais: "CR" } }],
  ])("obtenerNegocio lee %s", async (_caso, respuesta) => {
    servidor(() => json(respuesta));
    expect(await obtenerNegocio()).toMatchObject({ nombre: "Tienda", pais: "CR", moneda: "CRC" });
  });

  it.each([
    ["un logo", () => json({ tipo: "image/png", datos: "data:image/png;base64,AA==" }), { tipo: "image/png", datos: "data:image/png;base64,AA==" }],
    ["404: sin logo", () => json({ error: "sin_logo" }, 404), null],
  ])("obtenerLogo: %s", async (_caso, contestar, esperado) => {
    servidor(contestar);
    expect(await obtenerLogo()).toStrictEqual(esperado);
  });

  it("obtenerLogo pasa cualquier otra falla", async () => {
    servidor(() => new Response("", { status: 500 }));
    await expect(obtenerLogo()).rejects.toBeInstanceOf(ErrorApi);
  });
});

describe("alVencerSesion", () => {
  it("oye el evento del host y la señal de la capa de pedidos, y deja de oír ambos", async () => {
    const falso = instalarPuenteFalso();
    const vencida = vi.fn();
    const parar = alVencerSesion(vencida);
    await vi.waitFor(() => expect(falso.oyentes("sesion-vencida")).toBe(1));
    falso.contestar("peticion_api", () => ({ estado: 401, cuerpo: "" }));
    falso.emitir("sesion-vencida");
    await expect(obtenerNegocio()).rejects.toMatchObject({ tipo: "sesion" });
    expect(vencida).toHaveBeenCalledTimes(2);
    parar();
    expect(falso.oyentes("sesion-vencida")).toBe(0);
    await expect(obtenerNegocio()).rejects.toMatchObject({ tipo: "sesion" });
    expect(vencida).toHaveBeenCalledTimes(2);
  });

  it("parar antes de que el host confirme el registro lo suelta apenas llega", async () => {
    const falso = instalarPuenteFalso({ demorarRegistro: true });
    const vencida = vi.fn();
    const parar = alVencerSesion(vencida);
    await vi.waitFor(() => expect(falso.puente.escuchar).toHaveBeenCalledOnce());
    parar();
    falso.emitir("sesion-vencida");
    falso.confirmarRegistro();
    await vi.waitFor(() => expect(falso.liberar).toHaveBeenCalledWith("sesion-vencida"));
    expect(vencida).not.toHaveBeenCalled();
  });
});
