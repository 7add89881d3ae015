import { expect, it } from "vitest";
import { porcentajeDeDescarga, textoMegas } from "./progreso";

it.each([
  [null, null],
  [{ bajado: 0, total: null }, null],
  [{ bajado: 5, total: 0 }, null],
  [{ bajado: 2_999_999, total: 3_000_000 }, 99],
  [{ bajado: 3_000_000, total: 3_000_000 }, 100],
  [{ bajado: 4_000_000, total: 3_000_000 }, 100],
])("porcentajeDeDescarga(%j) = %s", (progreso, esperado) => {
  expect(porcentajeDeDescarga(progreso)).toBe(esperado);
});

it.each([
  [0, "0 MB"],
  [1_572_864, "1,5 MB"],
  [1_048_576, "1 MB"],
  [1_100_000, "1 MB"],
  [12_582_912, "12 MB"],
])("textoMegas(%i) = %s", (bytes, texto) => {
  expect(textoMegas(bytes)).toBe(texto);
});
