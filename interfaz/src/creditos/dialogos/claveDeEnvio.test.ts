import { expect, it, vi } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import { esClaveUsada, siYaSeRegistro } from "./claveDeEnvio";

const usada = (detalle: Record<string, unknown> = {}) =>
  new ErrorApi({ tipo: "rechazado", codigo: "idempotencia_usada", estadoHttp: 409, detalle: { error: "idempotencia_usada", ...detalle } });

it.each<[string, unknown, boolean]>([
  ["la clave usada que nombra el crédito", usada({ credito: { id: "c9", codigo: "C-0061" } }), true],
  ["la clave usada de un pago", usada(), true],
  ["otra regla con un crédito", new ErrorApi({ tipo: "rechazado", codigo: "saldo_distinto", detalle: { credito: { id: "c9", codigo: "C-0061" } } }), false],
  ["una respuesta perdida", new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado" }), false],
  ["sin conexión", new ErrorApi({ tipo: "sin-conexion" }), false],
  ["una falla que no es del servidor", new TypeError("idempotencia_usada"), false],
])("%s", (_caso, falla, esUsada) => {
  expect(esClaveUsada(falla)).toBe(esUsada);
  const alYaRegistrado = vi.fn();
  expect(() => siYaSeRegistro(alYaRegistrado)(falla)).toThrow();
  expect(alYaRegistrado).toHaveBeenCalledTimes(esUsada ? 1 : 0);
});
