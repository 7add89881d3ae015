import { describe, expect, it } from "vitest";
import {
  leerEntero,
  leerPorcentaje,
  normalizarTexto,
  siguienteVencimiento,
  textoCuotas,
  textoPausa,
  textoPorcentaje,
  textoRecargo,
} from "./textos";

describe("leerPorcentaje", () => {
  it.each<[string, number | null]>([
    ["5", 500],
    ["1.15", 115],
    ["1.5", 150],
    ["1,5 %", 150],
    [" 12 , 5 % ", 1250],
    ["%3%", 300],
    ["0", 0],
    ["999.99", 99999],
    ["0.05", 5],
    ["100.001", null],
    ["1000", null],
    ["1,5,0", null],
    ["1.5.0", null],
    ["-5", null],
    ["5.", null],
    [".5", null],
    ["", null],
    ["%", null],
    ["cinco", null],
    ["1e2", null],
  ])("%j → %s", (texto, esperado) => {
    expect(leerPorcentaje(texto)).toBe(esperado);
  });

  it("lee lo que textoPorcentaje escribe, en todo el rango", () => {
    const fallan: number[] = [];
    for (let centesimas = 0; centesimas <= 99_999; centesimas++) {
      if (leerPorcentaje(textoPorcentaje(centesimas)) !== centesimas) fallan.push(centesimas);
    }
    expect(fallan).toStrictEqual([]);
  });
});

it.each<[number, string]>([
  [115, "1.15 %"],
  [150, "1.5 %"],
  [500, "5 %"],
  [5, "0.05 %"],
  [1010, "10.1 %"],
  [0, "0 %"],
  [99999, "999.99 %"],
])("textoPorcentaje(%i) = %s", (centesimas, esperado) => {
  expect(textoPorcentaje(centesimas)).toBe(esperado);
});

describe("siguienteVencimiento", () => {
  it.each<[string, string, string]>([
    ["2026-01-31", "MENSUAL", "2026-02-28"],
    ["2028-01-31", "MENSUAL", "2028-02-29"],
    ["2026-03-31", "MENSUAL", "2026-04-30"],
    ["2026-01-30", "MENSUAL", "2026-02-28"],
    ["2026-12-15", "MENSUAL", "2027-01-15"],
    ["2026-12-31", "MENSUAL", "2027-01-31"],
    ["2026-02-28", "MENSUAL", "2026-03-28"],
    ["2028-02-29", "MENSUAL", "2028-03-29"],
    ["2026-05-10", "DESCONOCIDA", "2026-06-10"],
    ["2026-12-28", "SEMANAL", "2027-01-04"],
    ["2028-02-25", "SEMANAL", "2028-03-03"],
    ["2026-02-20", "QUINCENAL", "2026-03-07"],
    ["2028-02-20", "QUINCENAL", "2028-03-06"],
    ["2026-02-30", "MENSUAL", ""],
    ["", "SEMANAL", ""],
    ["31/01/2026", "MENSUAL", ""],
  ])("%s %s → %j", (fecha, frecuencia, esperado) => {
    expect(siguienteVencimiento(fecha, frecuencia)).toBe(esperado);
  });
});

it.each<[string, number, number, number | null]>([
  ["12", 1, 120, 12],
  [" 120 ", 1, 120, 120],
  ["121", 1, 120, null],
  ["0", 1, 120, null],
  ["0", 0, 10, 0],
  ["0012", 1, 120, 12],
  ["12345", 1, 99999, null],
  ["1.5", 1, 120, null],
  ["-3", -10, 10, null],
  ["", 0, 10, null],
])("leerEntero(%j, %i, %i) = %s", (texto, minimo, maximo, esperado) => {
  expect(leerEntero(texto, minimo, maximo)).toBe(esperado);
});

it.each<[number, string, string]>([
  [1, "SEMANAL", "1 cuota semanal"],
  [12, "QUINCENAL", "12 cuotas quincenales"],
  [6, "MENSUAL", "6 cuotas mensuales"],
  [1, "ANUAL", "1 cuota mensual"],
  [0, "SEMANAL", "0 cuotas semanales"],
])("textoCuotas(%i, %s) = %s", (cantidad, frecuencia, esperado) => {
  expect(textoCuotas(cantidad, frecuencia)).toBe(esperado);
});

it.each<[string, { tipo: string; valor: number } | null, string | null]>([
  ["sin recargo", null, null],
  ["NINGUNO", { tipo: "NINGUNO", valor: 500 }, null],
  ["fijo en cero", { tipo: "FIJO", valor: 0 }, null],
  ["fijo", { tipo: "FIJO", valor: 5000 }, "L\u00a050.00 por cuota atrasada"],
  ["porcentaje", { tipo: "PORCENTAJE", valor: 250 }, "2.5 % de la cuota atrasada"],
  ["otro tipo", { tipo: "DIARIO", valor: 100 }, null],
])("textoRecargo: %s", (_caso, mora, esperado) => {
  expect(textoRecargo(mora, "HN")).toBe(esperado);
});

it.each([
  ["ATRASADO", "El bloqueo automático no lo toca hasta el 5 ene 2026 inclusive. Después, si para entonces está en mora, se bloquea solo."],
  ["EN_MORA", "El bloqueo automático no lo toca hasta el 5 ene 2026 inclusive. Después, si sigue en mora, se bloquea solo."],
])("textoPausa con %s", (estado, esperado) => {
  expect(textoPausa("2026-01-05", estado)).toBe(esperado);
});

it.each([
  ["  Cámara Digital ", "camara digital"],
  ["PEÑA", "pena"],
  ["José Ángel", "jose angel"],
  ["c-0012", "c-0012"],
])("normalizarTexto(%j) = %j", (texto, esperado) => {
  expect(normalizarTexto(texto)).toBe(esperado);
});
