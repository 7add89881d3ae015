import { expect, it } from "vitest";
import { textoActualizado } from "./BarraDeEstado";

const AHORA = new Date(2026, 2, 14, 9, 5, 30).getTime();

it.each([
  ["conectado", null, ""],
  ["comprobando", null, ""],
  ["conectado", AHORA - 20_000, "Actualizado recién"],
  ["conectado", AHORA - 5 * 60_000, "Actualizado hace 5 min"],
  ["reintentando", AHORA - 5 * 60_000, "Último contacto 09:00"],
  ["comprobando", new Date(2026, 2, 13, 23, 7).getTime(), "Último contacto 23:07"],
] as const)("%s, último contacto %s: %j", (conexion, ultimo, texto) => {
  expect(textoActualizado(conexion, ultimo, AHORA)).toBe(texto);
});
