import { expect, it } from "vitest";
import { fechaYHora } from "./fechaYHora";

// The kept formatter writes exactly what the engine's own toLocaleString("es") writes.
it.each([
  ["una tarde", Date.parse("2026-12-13T17:43:14Z")],
  ["medianoche UTC", Date.parse("2026-01-01T00:00:00Z")],
  ["un dígito en día, mes y hora", Date.parse("2026-03-04T05:06:07Z")],
  ["fin de año", Date.parse("2025-12-31T23:59:59Z")],
  ["antes de 1970", Date.parse("1969-07-20T20:17:40Z")],
])("%s", (_caso, instante) => {
  expect(fechaYHora(instante)).toBe(new Date(instante).toLocaleString("es"));
  expect(fechaYHora(new Date(instante))).toBe(new Date(instante).toLocaleString("es"));
});
