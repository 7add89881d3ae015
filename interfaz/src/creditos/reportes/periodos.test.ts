import { describe, expect, it } from "vitest";
import { nombreDeExportacion, periodoPredefinido, predefinidoDe, revisarPeriodo, textoDelPeriodo, type Predefinido } from "./periodos";

describe("los períodos predefinidos", () => {
  it.each<[string, string, Predefinido, string, string]>([
    ["un domingo, la semana", "2026-03-15", "semana", "2026-03-09", "2026-03-15"],
    ["un lunes, la semana", "2026-03-09", "semana", "2026-03-09", "2026-03-09"],
    ["un miércoles, la semana", "2026-03-11", "semana", "2026-03-09", "2026-03-11"],
    ["una semana que empieza en el mes anterior", "2026-04-01", "semana", "2026-03-30", "2026-04-01"],
    ["hoy", "2026-03-11", "hoy", "2026-03-11", "2026-03-11"],
    ["ayer, el primero del año", "2026-01-01", "ayer", "2025-12-31", "2025-12-31"],
    ["este mes", "2026-03-11", "mes", "2026-03-01", "2026-03-11"],
    ["el mes pasado en enero", "2026-01-20", "mes-anterior", "2025-12-01", "2025-12-31"],
    ["el mes pasado de un marzo bisiesto", "2028-03-31", "mes-anterior", "2028-02-01", "2028-02-29"],
  ])("%s", (_caso, hoy, cual, desde, hasta) => {
    expect(periodoPredefinido(cual, hoy)).toStrictEqual({ desde, hasta });
  });

  it.each<[string, string, string, Predefinido | null]>([
    ["2026-03-11", "2026-03-11", "2026-03-11", "hoy"],
    ["lunes: hoy antes que la semana", "2026-03-09", "2026-03-09", "hoy"],
    ["2026-03-11", "2026-03-09", "2026-03-11", "semana"],
    ["2026-03-11", "2026-03-01", "2026-03-11", "mes"],
    ["2026-03-11", "2026-02-01", "2026-02-28", "mes-anterior"],
    ["2026-03-11", "2026-03-02", "2026-03-11", null],
  ])("con hoy %s, %s a %s es %s", (hoy, desde, hasta, cual) => {
    const dia = hoy.startsWith("lunes") ? "2026-03-09" : hoy;
    expect(predefinidoDe({ desde, hasta }, dia)).toBe(cual);
  });
});

describe("revisarPeriodo", () => {
  const HOY = "2026-03-11";
  it.each<[string, string, string, boolean, string | null]>([
    ["sin fechas", "", "2026-03-11", true, "Elegí las dos fechas."],
    ["una fecha imposible", "2026-02-30", "2026-03-11", false, "Elegí las dos fechas."],
    ["al revés", "2026-03-10", "2026-03-01", true, "La fecha de inicio va antes que la de fin."],
    ["empieza mañana", "2026-03-12", "2026-03-12", true, "El rango empieza después de hoy: todavía no hay cobros ahí."],
    ["365 días de diferencia en la caja", "2025-03-11", "2026-03-11", true, null],
    ["366 días de diferencia en la caja", "2025-03-10", "2026-03-11", true, "Elegí como mucho un año. Para más tiempo, usá Exportar."],
    ["366 días de diferencia al exportar", "2025-03-10", "2026-03-11", false, null],
    ["un año bisiesto entero", "2024-01-01", "2024-12-31", true, null],
    ["termina después de hoy", "2026-03-01", "2026-03-31", true, null],
  ])("%s", (_caso, desde, hasta, conTope, error) => {
    expect(revisarPeriodo({ desde, hasta }, HOY, conTope)).toBe(error);
  });
});

it.each<[string, string | null, string]>([
  ["2026-05-01", "2026-05-31", "morvasta-pagos-2026-05-01-a-2026-05-31.csv"],
  ["2026-05-07", "2026-05-07", "morvasta-pagos-2026-05-07.csv"],
  ["", null, "morvasta-creditos.csv"],
])("el archivo de %s a %s", (desde, hasta, nombre) => {
  expect(hasta === null ? nombreDeExportacion("creditos") : nombreDeExportacion("pagos", { desde, hasta })).toBe(nombre);
});

it.each<[string, string, string]>([
  ["2026-03-11", "2026-03-11", "11 mar 2026"],
  ["2026-03-01", "2026-03-11", "1 mar 2026 al 11 mar 2026"],
])("el período %s a %s se escribe %s", (desde, hasta, texto) => {
  expect(textoDelPeriodo({ desde, hasta })).toBe(texto);
});
