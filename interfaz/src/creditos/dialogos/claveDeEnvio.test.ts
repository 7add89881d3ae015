import { expect, it, vi } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import { creditoYaRegistrado, esClaveUsada, siYaSeRegistro } from "./claveDeEnvio";

const usada = (detalle: Record<string, unknown> = {}) =>
  new ErrorApi({ tipo: "rechazado", codigo: "idempotencia_usada", estadoHttp: 409, detalle: { error: "idempotencia_usada", ...detalle } });

it.each<[string, unknown, boolean, { id: string; codigo: string } | null]>([
  ["la clave usada que nombra el crédito", usada({ credito: { id: "c9", codigo: "C-0061" } }), true, { id: "c9", codigo: "C-0061" }],
  ["la clave usada de un pago", usada(), true, null],
  ["la clave usada con un crédito sin código", usada({ credito: { id: "c9" } }), true, null],
  ["la clave usada con un crédito vacío", usada({ credito: { id: "", codigo: "C-0061" } }), true, null],
  ["otra regla con un crédito", new ErrorApi({ tipo: "rechazado", codigo: "saldo_distinto", detalle: { credito: { id: "c9", codigo: "C-0061" } } }), false, null],
  ["una respuesta perdida", new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado" }), false, null],
  ["sin conexión", new ErrorApi({ tipo: "sin-conexion" }), false, null],
  ["una falla que no es del servidor", new TypeError("idempotencia_usada"), false, null],
])("%s", (_caso, falla, esUsada, credito) => {
  expect(esClaveUsada(falla)).toBe(esUsada);
  expect(creditoYaRegistrado(falla)).toStrictEqual(credito);
  const alYaRegistrado = vi.fn();
  expect(() => siYaSeRegistro(alYaRegistrado)(falla)).toThrow();
  expect(alYaRegistrado).toHaveBeenCalledTimes(esUsada ? 1 : 0);
});
