import { expect, it } from "vitest";
import { diaDeLaSemana, diasEntre, esFechaValida, fechaEnZona, formatearFecha, horaEnZona, hoyDesde, hoyEnPais, proximaMedianoche, sumarDias } from "./fechas";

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

// The hour as every view writes it: in the business's zone (a day's
// payments, the cash report) or, without one, the computer's own (the status
// bar, a phone's position), 24-hour with two digits each.
it.each<[string, string | number | Date, string | undefined, string]>([
  ["en una zona", Date.parse("2026-01-05T03:07:00Z"), "America/Tegucigalpa", "21:07"],
  ["otra zona, el mismo instante", Date.parse("2026-01-05T03:07:00Z"), "Asia/Tokyo", "12:07"],
  ["un texto de la API", "2026-01-05T00:05:09.123Z", "UTC", "00:05"],
  ["la computadora, pasada la medianoche", new Date(2026, 2, 14, 0, 5).getTime(), undefined, "00:05"],
  ["la computadora, de noche", new Date(2026, 2, 13, 23, 7), undefined, "23:07"],
  ["una zona inventada", 0, "Zona/Inventada", ""],
  ["un instante que no es", "ayer", "UTC", ""],
])("horaEnZona: %s", (_caso, instante, zona, esperada) => {
  expect(horaEnZona(instante, zona)).toBe(esperada);
});

it("la fecha de la computadora sin zona", () => {
  expect(fechaEnZona(new Date(2026, 2, 13, 23, 59))).toBe("2026-03-13");
  expect(fechaEnZona(new Date(2026, 2, 14, 0, 1))).toBe("2026-03-14");
});

// The server said 14 March at 23:58 in Tegucigalpa (UTC-6); the day turns
// at that zone's midnight, on this computer's clock, never back.
const LEIDO = Date.parse("2026-03-14T23:58:00-06:00");
it.each<[string, string, number | null, number, string]>([
  ["un minuto después", "2026-03-14", LEIDO, Date.parse("2026-03-14T23:59:00-06:00"), "2026-03-14"],
  ["32 s después de la medianoche", "2026-03-14", LEIDO, Date.parse("2026-03-15T00:00:32-06:00"), "2026-03-15"],
  ["dos medianoches después", "2026-03-14", LEIDO, Date.parse("2026-03-16T08:00:00-06:00"), "2026-03-16"],
  ["un reloj atrasado: nunca vuelve atrás", "2026-03-14", LEIDO, Date.parse("2026-03-13T10:00:00-06:00"), "2026-03-14"],
  ["una fecha del servidor que no es la de la computadora", "2026-01-02", LEIDO, Date.parse("2026-03-15T00:00:32-06:00"), "2026-01-03"],
  ["sin el instante en que se leyó", "2026-03-14", null, Date.parse("2026-03-16T08:00:00-06:00"), "2026-03-14"],
  ["sin fecha", "", LEIDO, LEIDO, ""],
])("hoyDesde: %s", (_caso, hoy, leidoEn, ahora, esperado) => {
  expect(hoyDesde(hoy, leidoEn, "America/Tegucigalpa", ahora)).toBe(esperado);
});

it.each<[string, number, number | null]>([
  ["America/Tegucigalpa", Date.parse("2026-03-14T23:58:00-06:00"), Date.parse("2026-03-15T00:00:00-06:00")],
  ["America/Costa_Rica", Date.parse("2026-03-14T08:00:00-06:00"), Date.parse("2026-03-15T00:00:00-06:00")],
  ["America/New_York", Date.parse("2026-03-07T12:00:00-05:00"), Date.parse("2026-03-08T00:00:00-05:00")],
  ["America/New_York", Date.parse("2026-03-08T12:00:00-04:00"), Date.parse("2026-03-09T00:00:00-04:00")],
  ["Zona/Inexistente", LEIDO, null],
])("proximaMedianoche en %s", (zona, ahora, esperado) => {
  expect(proximaMedianoche(zona, ahora)).toBe(esperado);
});
