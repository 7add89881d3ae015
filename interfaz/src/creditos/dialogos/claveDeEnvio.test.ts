import { describe, expect, it } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import { anotarFalla, elegirClave, quizasSeHizo, type ClavesDeEnvio } from "./claveDeEnvio";

const TIEMPO = new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado" });
const SIN_RED = new ErrorApi({ tipo: "sin-conexion" });
const REGLA = new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo" });
const SESION = new ErrorApi({ tipo: "sesion" });

it.each<[string, unknown, boolean]>([
  ["tiempo agotado", TIEMPO, true],
  ["sin conexión", SIN_RED, true],
  ["un error del servidor", new ErrorApi({ tipo: "servidor", estadoHttp: 502 }), true],
  ["una falla desconocida", new TypeError("x"), true],
  ["una regla del servidor", REGLA, false],
  ["la sesión cerrada", SESION, false],
  ["una versión vieja", new ErrorApi({ tipo: "actualizar" }), false],
])("%s puede haberse hecho: %s", (_caso, falla, quizas) => {
  expect(quizasSeHizo(falla)).toBe(quizas);
});

// Each attempt: the body sent and how it ended (null: the answer came); the
// keys it went out with, as letters in the order they were made.
describe("la clave de cada intento", () => {
  it.each<[string, [string, unknown][], string[]]>([
    ["un intento", [["A", null]], ["k1"]],
    ["el mismo cuerpo tras perder la respuesta", [["A", TIEMPO], ["A", null]], ["k1", "k1"]],
    ["otro cuerpo tras perder la respuesta: clave nueva", [["A", TIEMPO], ["B", null]], ["k1", "k2"]],
    ["otro cuerpo tras una regla: la misma clave", [["A", REGLA], ["B", null]], ["k1", "k1"]],
    ["otro cuerpo tras la sesión cerrada: la misma clave", [["A", SESION], ["B", null]], ["k1", "k1"]],
    ["vuelve al primer cuerpo incierto: su clave", [["A", TIEMPO], ["B", SIN_RED], ["A", null]], ["k1", "k2", "k1"]],
    ["dos cambios tras dos pérdidas", [["A", TIEMPO], ["B", TIEMPO], ["C", null]], ["k1", "k2", "k3"]],
    ["una regla después de un cambio conserva la nueva", [["A", TIEMPO], ["B", REGLA], ["C", null]], ["k1", "k2", "k2"]],
  ])("%s", (_caso, intentos, esperadas) => {
    let n = 1;
    const nueva = () => `k${++n}`;
    let estado: ClavesDeEnvio = { actual: "k1", inciertas: [] };
    const usadas: string[] = [];
    for (const [cuerpo, falla] of intentos) {
      const elegida = elegirClave(estado, cuerpo, nueva);
      usadas.push(elegida.clave);
      estado = falla === null ? elegida.estado : anotarFalla(elegida.estado, cuerpo, elegida.clave, falla);
    }
    expect(usadas).toStrictEqual(esperadas);
  });
});
