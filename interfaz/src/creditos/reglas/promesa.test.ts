import { describe, expect, it } from "vitest";
import { maximoDeAjuste, revisarAjuste, revisarMotivo } from "./motivos";
import { rangoDePromesa, revisarPromesa, textoPromesa } from "./promesa";

const HOY = "2026-03-05";

describe("promesas", () => {
  it.each<[string, string, string, number, Record<string, string>]>([
    ["hoy con política de cero días", HOY, "50", 0, {}],
    ["mañana con política de cero días", "2026-03-06", "50", 0, { promesaFecha: "La promesa tiene que ser para hoy." }],
    ["el último día permitido", "2026-03-12", "50", 7, {}],
    ["un día después", "2026-03-13", "50", 7, { promesaFecha: "La promesa puede ser hasta el 12 mar 2026." }],
    ["ayer", "2026-03-04", "50", 7, { promesaFecha: "La promesa puede ser hasta el 12 mar 2026." }],
    ["sin fecha ni monto", "", "", 7, { promesaFecha: "Elegí el día en que prometió pagar.", promesaMonto: "Escribí cuánto prometió pagar." }],
    ["monto cero", HOY, "0", 7, { promesaMonto: "Escribí cuánto prometió pagar." }],
    ["política negativa: como cero", HOY, "50", -3, {}],
    ["política negativa: mañana no", "2026-03-06", "50", -3, { promesaFecha: "La promesa tiene que ser para hoy." }],
    ["política ilegible: como cero", "2026-03-06", "50", Number.NaN, { promesaFecha: "La promesa tiene que ser para hoy." }],
  ])("%s", (_caso, fecha, monto, maxDias, errores) => {
    const r = revisarPromesa(fecha, monto, { clave: "HN", hoy: HOY, maxDiasPromesa: maxDias });
    expect(r.errores).toStrictEqual(errores);
    expect(r.promesa).toStrictEqual(Object.keys(errores).length === 0 ? { promesaFecha: fecha, promesaMonto: 5000 } : null);
  });

  it("el rango cruza fin de mes", () => {
    expect(rangoDePromesa("2026-02-26", 5)).toStrictEqual({ desde: "2026-02-26", hasta: "2026-03-03" });
  });

  it.each<[string, { monto: number; fecha: string } | null, { texto: string; vencida: boolean } | null]>([
    ["hoy", { monto: 5000, fecha: HOY }, { texto: "Prometió pagar L\u00a050.00 hoy", vencida: false }],
    ["pasada", { monto: 5000, fecha: "2026-03-01" }, { texto: "Prometió pagar L\u00a050.00 el 1 mar 2026 y no llegó el pago", vencida: true }],
    ["futura", { monto: 5000, fecha: "2026-03-09" }, { texto: "Prometió pagar L\u00a050.00 el 9 mar 2026", vencida: false }],
    ["sin promesa", null, null],
  ])("textoPromesa %s", (_caso, promesa, esperado) => {
    expect(textoPromesa(promesa, HOY, "HN")).toStrictEqual(esperado);
  });
});

it.each<[string, string | null]>([
  ["", "Contá en pocas palabras por qué."],
  ["  ab  ", "Contá en pocas palabras por qué."],
  ["abc", null],
  ["x".repeat(200), null],
  [` ${"x".repeat(200)} `, null],
  ["x".repeat(201), "Hasta 200 letras."],
])("revisarMotivo(%j)", (motivo, esperado) => {
  expect(revisarMotivo(motivo)).toBe(esperado);
});

describe("ajustes", () => {
  const CON_TOTALES = { saldo: 50000, totales: { pagado: 0, saldoInicial: 0, descontado: 0, recargos: 3000, recargosPendientes: 2000, condonado: 1000 } };

  it.each<[string, "CONDONACION" | "DESCUENTO", { saldo: number; totales?: typeof CON_TOTALES.totales }, number | null]>([
    ["condonar: los recargos pendientes", "CONDONACION", CON_TOTALES, 2000],
    ["descontar: el saldo sin recargos", "DESCUENTO", CON_TOTALES, 48000],
    ["descontar nunca es negativo", "DESCUENTO", { saldo: 1000, totales: CON_TOTALES.totales }, 0],
    ["sin totales no hay máximo", "CONDONACION", { saldo: 50000 }, null],
  ])("maximoDeAjuste %s", (_caso, tipo, credito, esperado) => {
    expect(maximoDeAjuste(tipo, credito)).toBe(esperado);
  });

  it.each<[string, "CONDONACION" | "DESCUENTO", string, string, { saldo: number; totales?: typeof CON_TOTALES.totales }, Record<string, string>]>([
    ["dentro del máximo", "CONDONACION", "20", " buen cliente ", CON_TOTALES, {}],
    ["sobre el máximo", "CONDONACION", "20.01", "buen cliente", CON_TOTALES, { monto: "Hasta L\u00a020.00." }],
    ["sin máximo conocido", "DESCUENTO", "9999", "promoción", { saldo: 1 }, {}],
    ["monto y motivo que faltan", "DESCUENTO", "", "no", CON_TOTALES, { monto: "Escribí el monto.", motivo: "Contá en pocas palabras por qué." }],
  ])("revisarAjuste %s", (_caso, tipo, monto, motivo, credito, errores) => {
    const r = revisarAjuste(tipo, monto, motivo, credito, "HN");
    expect(r.errores).toStrictEqual(errores);
    if (Object.keys(errores).length === 0) expect(r.cuerpo).toMatchObject({ tipo, motivo: motivo.trim() });
    else expect(r.cuerpo).toBeNull();
  });
});
