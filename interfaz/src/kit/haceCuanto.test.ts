import { expect, it } from "vitest";
import { haceCuanto } from "./haceCuanto";

const AHORA = Date.parse("2026-03-10T12:00:00Z");
const s = 1000;

it.each<[string, number | string | null | undefined, string]>([
  ["sin instante", null, "nunca"],
  ["indefinido", undefined, "nunca"],
  ["texto inválido", "ayer", "nunca"],
  ["en el futuro", AHORA + 3_600 * s, "recién"],
  ["59 s", AHORA - 59_999, "recién"],
  ["60 s", AHORA - 60 * s, "hace 1 min"],
  ["59:59", AHORA - (59 * 60 + 59) * s, "hace 59 min"],
  ["60 min", AHORA - 3_600 * s, "hace 1 hora"],
  ["2 h", AHORA - 7_200 * s, "hace 2 horas"],
  ["23:59:59", AHORA - (86_400 - 1) * s, "hace 23 horas"],
  ["24 h", AHORA - 86_400 * s, "hace 1 día"],
  ["3 días en ISO", "2026-03-07T11:00:00Z", "hace 3 días"],
])("%s → %s", (_caso, instante, texto) => {
  expect(haceCuanto(instante, AHORA)).toBe(texto);
});
