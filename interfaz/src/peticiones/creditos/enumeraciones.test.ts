import { expect, it } from "vitest";
import {
  enMora,
  esCreditoAbierto,
  fraseEstadoCobro,
  textoCanal,
  textoDias,
  textoEstadoCobro,
  textoMetodo,
  textoResultado,
  tonoEstadoCobro,
} from "./enumeraciones";

it.each<[string, boolean, boolean, string]>([
  ["AL_DIA", true, false, "al-dia"],
  ["POR_VENCER", true, false, "por-vencer"],
  ["ATRASADO", true, true, "atrasado"],
  ["EN_MORA", true, true, "atrasado"],
  ["PAGADO", false, false, "cerrado"],
  ["ANULADO", false, false, "cerrado"],
  ["REESTRUCTURADO", false, false, "cerrado"],
  ["CONGELADO", true, false, ""],
  ["", true, false, ""],
])("%s: abierto %s, en mora %s, tono %s", (estado, abierto, mora, tono) => {
  expect(esCreditoAbierto(estado)).toBe(abierto);
  expect(enMora(estado)).toBe(mora);
  expect(tonoEstadoCobro(estado)).toBe(tono);
});

it.each([
  ["un estado nuevo se muestra tal cual", () => [textoEstadoCobro("CONGELADO"), fraseEstadoCobro("CONGELADO")], ["CONGELADO", "CONGELADO"]],
  ["sin estado no se dice nada", () => [textoEstadoCobro(""), fraseEstadoCobro("")], ["", ""]],
  ["un método nuevo se muestra tal cual", () => [textoMetodo("CRIPTO"), textoMetodo("DEPOSITO")], ["CRIPTO", "Depósito"]],
  ["un canal nuevo es una gestión", () => [textoCanal("CORREO"), textoCanal("SMS")], ["Gestión", "Mensaje de texto"]],
  ["un resultado nuevo es otro", () => [textoResultado("FALLECIO"), textoResultado("NO_CONTESTA")], ["Otro", "No contestó"]],
  ["días", () => [textoDias(0), textoDias(1), textoDias(2)], ["0 días", "1 día", "2 días"]],
])("%s", (_caso, calcular, esperado) => {
  expect(calcular()).toStrictEqual(esperado);
});
