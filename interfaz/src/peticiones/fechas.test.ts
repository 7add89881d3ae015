import { expect, it } from "vitest";
import { diaDeLaSemana, diasEntre, esFechaValida, fechaEnZona, formatearFecha, hoyEnPais, sumarAnios, sumarDias } from "./fechas";

it.each<[string | number | Date | null, string | undefined, string]>([
  ["2026-01-05", undefined, "5 ene 2026"],
  ["2026-01-05", "America/Tegucigalpa", "5 ene 2026"],
  ["2026-01-05T03:00:00Z", "America/Tegucigalpa", "4 ene 2026"],
  [Date.parse("2026-01-05T03:00:00Z"), "America/Tegucigalpa", "4 ene 2026"],
  [Date.parse("2026-01-05T06:00:00Z"), "America/Tegucigalpa", "5 ene 2026"],
  ["2026-12-31T23:30:00-06:00", "America/Costa_Rica", "31 dic 2026"],
  ["2026-02-30", undefined, ""],
  ["2025-02-29", undefined, ""],
  ["2024-02-29", undefined, "29 feb 2024"],
  ["ayer", undefined, ""],
  ["", undefined, ""],
  [null, undefined, ""],
  [Number.NaN, "America/Managua", ""],
  ["2026-01-05T03:00:00Z", "Zona/Inventada", ""],
])("formatearFecha(%j, %s) = %j", (valor, zona, esperado) => {
  expect(formatearFecha(valor, zona)).toBe(esperado);
});

it.each([
  ["2025-02-29", false],
  ["2024-02-29", true],
  ["2026-13-01", false],
  ["2026-1-05", false],
  ["2026-01-05 ", false],
  ["0001-01-01", true],
])("esFechaValida(%s) = %s", (texto, esperado) => {
  expect(esFechaValida(texto)).toBe(esperado);
});

it("aritmética de calendario", () => {
  expect(sumarDias("2024-02-28", 1)).toBe("2024-02-29");
  expect(sumarDias("2026-03-01", -1)).toBe("2026-02-28");
  expect(sumarDias("2026-12-31", 1)).toBe("2027-01-01");
  expect(diasEntre("2026-03-01", "2026-03-31")).toBe(30);
  expect(diasEntre("2026-03-31", "2026-03-01")).toBe(-30);
  expect(diaDeLaSemana("2026-01-04")).toBe(0);
  expect(diaDeLaSemana("2026-01-10")).toBe(6);
});

it("hoy en el país sigue la zona del país, no la de la computadora", () => {
  const t = Date.parse("2026-07-01T04:30:00Z");
  expect(hoyEnPais("HN", t)).toBe("2026-06-30");
  expect(hoyEnPais("XX", t)).toBe("2026-06-30");
  expect(fechaEnZona(t, "UTC")).toBe("2026-07-01");
});

// Formatters are kept per zone: alternating zones must never answer with another zone's date.
it("fechaEnZona alternando zonas da la fecha de cada una", () => {
  const t = Date.parse("2026-01-05T03:00:00Z");
  for (let vuelta = 0; vuelta < 2; vuelta++) {
    expect(fechaEnZona(t, "America/Tegucigalpa")).toBe("2026-01-04");
    expect(fechaEnZona(t, "UTC")).toBe("2026-01-05");
    expect(fechaEnZona(t, "Zona/Inventada")).toBe("");
    expect(fechaEnZona(t, "Asia/Tokyo")).toBe("2026-01-05");
    expect(fechaEnZona(Date.parse("2026-01-05T16:00:00Z"), "Asia/Tokyo")).toBe("2026-01-06");
  }
});

it.each([
  ["2026-03-11", -10, "2016-03-11"],
  ["2024-02-29", 1, "2025-02-28"],
  ["2028-02-29", -10, "2018-02-28"],
  ["2027-02-28", 1, "2028-02-28"],
  ["2026-12-31", 1, "2027-12-31"],
  ["2026-02-29", 1, ""],
])("sumarAnios(%s, %i) es %s", (fecha, anios, esperada) => {
  expect(sumarAnios(fecha, anios)).toBe(esperada);
});
