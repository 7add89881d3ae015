import { expect, it } from "vitest";
import { conConsulta, estaDesactualizado, segmento } from "./rutas";

it.each([
  ["/api/clientes", { q: "", cursor: null }, "/api/clientes"],
  ["/api/clientes", { q: "Ana María", pagina: 0, todos: false, falta: undefined }, "/api/clientes?q=Ana+Mar%C3%ADa&pagina=0&todos=false"],
  ["/api/pagos", { desde: "2026-01-01", hasta: "2026-01-31" }, "/api/pagos?desde=2026-01-01&hasta=2026-01-31"],
  ["/api/x", { "a&b": "c=d?e" }, "/api/x?a%26b=c%3Dd%3Fe"],
])("conConsulta(%s, %o) = %s", (ruta, parametros, esperado) => {
  expect(conConsulta(ruta, parametros)).toBe(esperado);
});

it.each([
  ["abc123", "abc123"],
  ["../negocio", "..%2Fnegocio"],
  ["a b?c#d", "a%20b%3Fc%23d"],
])("segmento(%s) = %s", (texto, esperado) => {
  expect(segmento(texto)).toBe(esperado);
  // Node's URL parser keeps it as one path segment.
  expect(new URL(`http://127.0.0.1/api/devices/${esperado}/x`).pathname.split("/")).toHaveLength(5);
});

const AHORA = Date.parse("2026-03-10T12:00:00Z");
const hace = (ms: number) => new Date(AHORA - ms);

it.each<[string, { stale?: unknown }, Date | null, boolean]>([
  ["stale false gana a una señal vieja", { stale: false }, hace(30 * 86_400_000), false],
  ["stale true gana a una señal reciente", { stale: true }, hace(1000), true],
  ["sin señal", {}, null, true],
  ["exactamente 8 horas", {}, hace(28_800_000), false],
  ["8 horas y 1 ms", {}, hace(28_800_001), true],
  ["stale que no es booleano", { stale: "no" }, hace(1000), false],
  ["fecha inválida", {}, new Date(Number.NaN), true],
])("estaDesactualizado: %s", (_caso, equipo, senal, esperado) => {
  expect(estaDesactualizado(equipo, senal, AHORA)).toBe(esperado);
});

// The host resolves dot segments, so these would reach another route.
it.each(["", ".", ".."])("segmento(%j) se rechaza", (texto) => {
  expect(() => segmento(texto)).toThrow(expect.objectContaining({ name: "ErrorApi", tipo: "rechazado", codigo: "ruta_invalida" }));
});

it.each([["...", "..."], [".a", ".a"], ["%2e", "%252e"]])("segmento(%j) = %j sigue siendo un solo segmento", (texto, esperado) => {
  expect(segmento(texto)).toBe(esperado);
  expect(new URL(`http://127.0.0.1/api/creditos/${esperado}/pagos`).pathname).toBe(`/api/creditos/${esperado}/pagos`);
});
