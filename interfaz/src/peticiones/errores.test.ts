import { describe, expect, it, vi } from "vitest";
import {
  ErrorApi,
  aErrorApi,
  avisarError,
  errorDeRespuesta,
  escucharAvisosDeError,
  mensajeDeError,
} from "./errores";

const SESION = "Tu sesión se cerró. Entrá de nuevo para seguir.";
const RECHAZADO = "No se pudo hacer. Revisá los datos y volvé a intentar.";
const SERVIDOR = "El servidor tuvo un problema. Volvé a intentar en un momento.";
const SIN_CONEXION = "No hay conexión con el servidor. Revisá el internet de esta computadora y volvé a intentar.";

const campos = (e: ErrorApi) => ({
  tipo: e.tipo,
  codigo: e.codigo,
  mensaje: e.mensaje,
  estadoHttp: e.estadoHttp,
  detalle: e.detalle,
});

describe("errorDeRespuesta", () => {
  it.each([
    [
      "401 credenciales con mensaje",
      401,
      '{"error":"credenciales","mensaje":"  Correo o contraseña incorrectos. "}',
      { tipo: "rechazado", codigo: "credenciales", mensaje: "Correo o contraseña incorrectos." },
    ],
    ["401 sin cuerpo", 401, "", { tipo: "sesion", codigo: "", mensaje: SESION, detalle: {} }],
    [
      "426 con url",
      426,
      '{"error":"actualizar","url":"https://morvasta.app/descargas/"}',
      { tipo: "actualizar", detalle: { error: "actualizar", url: "https://morvasta.app/descargas/" } },
    ],
    ["404 que no es JSON", 404, "<html>no</html>", { tipo: "rechazado", codigo: "", mensaje: RECHAZADO, detalle: {} }],
    ["500 con mensaje en blanco", 500, '{"mensaje":"   "}', { tipo: "servidor", mensaje: SERVIDOR }],
    ["un arreglo no es detalle", 400, '["x"]', { tipo: "rechazado", detalle: {} }],
    ["error que no es texto", 409, '{"error":7}', { tipo: "rechazado", codigo: "" }],
    ["302 sin seguir", 302, "", { tipo: "servidor", estadoHttp: 302 }],
  ])("%s", (_caso, estado, cuerpo, esperado) => {
    const e = errorDeRespuesta(estado, cuerpo);
    expect(e).toBeInstanceOf(Error);
    expect(e.name).toBe("ErrorApi");
    expect(e.message).toBe(e.mensaje);
    expect(campos(e)).toMatchObject({ estadoHttp: estado, ...esperado });
  });
});

describe("aErrorApi", () => {
  const propio = new ErrorApi({ tipo: "rechazado", codigo: "x" });
  it.each<[string, unknown, Partial<ReturnType<typeof campos>>]>([
    [
      "ErrorComando sin_sesion en texto",
      '{"error":"sin_sesion","mensaje":"No hay sesión guardada."}',
      { tipo: "sesion", codigo: "sin_sesion", mensaje: "No hay sesión guardada.", estadoHttp: null },
    ],
    ["el texto sin-conexion del host", "sin-conexion", { tipo: "sin-conexion", mensaje: SIN_CONEXION, codigo: "" }],
    ["una frase con Sin Sesión", "  Estás Sin Sesión ahora ", { tipo: "sesion", mensaje: SESION }],
    ["sin_sesion suelto", "sin_sesion", { tipo: "sesion" }],
    ["sin-sesion suelto", "SIN-SESION", { tipo: "sesion" }],
    ["sinsesion no cuenta", "sinsesion", { tipo: "sin-conexion" }],
    [
      "respuesta no 2xx del host en texto",
      '{"cuerpo":"{\\"error\\":\\"excede_saldo\\",\\"maximo\\":500}","estado":400}',
      { tipo: "rechazado", codigo: "excede_saldo", estadoHttp: 400, detalle: { error: "excede_saldo", maximo: 500 } },
    ],
    ["respuesta no 2xx sin cuerpo", { estado: 503 }, { tipo: "servidor", estadoHttp: 503, detalle: {} }],
    [
      "respuesta no 2xx con cuerpo objeto",
      { estado: 401, cuerpo: { error: "credenciales" } },
      { tipo: "rechazado", codigo: "credenciales" },
    ],
    [
      "ErrorComando como objeto",
      { error: "alta_en_curso", mensaje: "Hay un teléfono dándose de alta." },
      {
        tipo: "rechazado",
        codigo: "alta_en_curso",
        mensaje: "Hay un teléfono dándose de alta.",
        detalle: { error: "alta_en_curso", mensaje: "Hay un teléfono dándose de alta." },
      },
    ],
    ["JSON roto que empieza con llave", "{no es json", { tipo: "sin-conexion" }],
    ["JSON roto con sin sesion", "{sin sesion", { tipo: "sesion" }],
    ["basura", 42, { tipo: "sin-conexion" }],
    ["null", null, { tipo: "sin-conexion" }],
    ["un Error de JavaScript", new TypeError("Failed to fetch"), { tipo: "sin-conexion" }],
  ])("%s", (_caso, valor, esperado) => {
    expect(campos(aErrorApi(valor))).toMatchObject(esperado);
  });

  it("devuelve el mismo ErrorApi", () => {
    expect(aErrorApi(propio)).toBe(propio);
  });
});

describe("difusión de errores", () => {
  it("avisa sesion-vencida y actualizar, nada para los demás, y un oyente que falla no calla a los otros", () => {
    const primero = vi.fn(() => {
      throw new Error("roto");
    });
    const segundo = vi.fn();
    const quitar1 = escucharAvisosDeError(primero);
    const quitar2 = escucharAvisosDeError(segundo);
    const sesion = errorDeRespuesta(401, "");
    const actualizar = errorDeRespuesta(426, "{}");

    avisarError(sesion);
    avisarError(actualizar);
    avisarError(errorDeRespuesta(500, ""));
    avisarError(errorDeRespuesta(401, '{"error":"credenciales"}'));
    quitar1();
    quitar2();
    avisarError(sesion);

    expect(primero).toHaveBeenCalledTimes(2);
    expect(segundo.mock.calls).toStrictEqual([
      ["sesion-vencida", sesion],
      ["actualizar", actualizar],
    ]);
  });
});

it.each([
  [new ErrorApi({ tipo: "rechazado", codigo: "espera", mensaje: "Esperá un momento." }), "Esperá un momento."],
  [new Error("x"), "No se pudo completar. Volvé a intentar en un momento."],
  ["texto", "No se pudo completar. Volvé a intentar en un momento."],
])("mensajeDeError de %s", (valor, mensaje) => {
  expect(mensajeDeError(valor)).toBe(mensaje);
  expect(mensajeDeError(valor, "Otra cosa.")).toBe(valor instanceof ErrorApi ? mensaje : "Otra cosa.");
});
