import { describe, expect, it } from "vitest";
import { formatearMonto, leerMonto, montoParaCampo, montoSinSimbolo } from "./dinero";
import { clavePerfil, perfilMonetario } from "./paises";

const NB = "\u00a0";
const MIL_DOSCIENTOS = 123_450;

describe("formatearMonto", () => {
  it.each([
    [MIL_DOSCIENTOS, "HN", `L${NB}1,234.50`],
    [MIL_DOSCIENTOS, "SV", "$1,234.50"],
    [MIL_DOSCIENTOS, "CR", `₡1${NB}234,50`],
    [MIL_DOSCIENTOS, "HN:USD", "$1,234.50"],
    [MIL_DOSCIENTOS, "NI", "C$1,234.50"],
    [-5, "SV", "-$0.05"],
    [12.7, "SV", "$0.12"],
    [0, "GT", `Q${NB}0.00`],
    [123_456_789_012_34, "SV", "$123,456,789,012.34"],
    [MIL_DOSCIENTOS, "XX", `L${NB}1,234.50`],
    [Number.NaN, "HN", ""],
    [Number.POSITIVE_INFINITY, "HN", ""],
  ])("%s con %s da %j", (monto, clave, esperado) => {
    expect(formatearMonto(monto, clave)).toBe(esperado);
  });

  it("sin símbolo y para campo", () => {
    expect(montoSinSimbolo(-MIL_DOSCIENTOS, "HN")).toBe("-1,234.50");
    expect(montoSinSimbolo(MIL_DOSCIENTOS, "CR")).toBe(`1${NB}234,50`);
    expect(montoParaCampo(MIL_DOSCIENTOS, "CR")).toBe("1 234,50");
  });
});

describe("leerMonto", () => {
  it.each<[string, string, number | null]>([
    ["HN", `L${NB}1,234.50`, MIL_DOSCIENTOS],
    ["HN", "L 1,234.50", MIL_DOSCIENTOS],
    ["HN", "1234,5", MIL_DOSCIENTOS],
    ["HN", "1,234", 123_400],
    ["HN", "1.234", null],
    ["HN", "12,34,567", null],
    ["HN", "-5", null],
    ["HN", ".5", 50],
    ["HN", "", null],
    ["HN", "   ", null],
    ["HN", "HNL 20", 2000],
    ["HN", "20 hnl", 2000],
    ["HN", "1,234.5.6", null],
    ["HN", "1234567890123", null],
    ["HN", "123456789012.99", 12_345_678_901_299],
    ["HN", ",", null],
    ["CR", `₡1${NB}234,50`, MIL_DOSCIENTOS],
    ["CR", "₡1\u202f234,50", MIL_DOSCIENTOS],
    ["CR", "1234.5", MIL_DOSCIENTOS],
    ["CR", "1.234", 123_400],
    ["CR", "1 234 567", 123_456_700],
    ["CR", "1  234", 123_400],
    ["CR", "12 34", null],
    ["SV", "$ 1,000", 100_000],
    ["HN:USD", "$5.25", 525],
    // Letters around the number go, whatever currency they name.
    ["HN", "Lps 1,234", 123_400],
    ["HN", "USD 50", 5000],
    ["HN", "10 lps", 1000],
    ["SV", "USD 12abc", 1200],
    ["NI", "C$ 1,000 NIO", 100_000],
    ["CR", "CRC ₡1 234,50", MIL_DOSCIENTOS],
    // A letter between digits is a slip, never dropped to read another amount.
    ["HN", "1O0", null],
    ["HN", "1e3", null],
    ["HN", "1L0", null],
    ["HN", "1,2O0.50", null],
    ["CR", "1O0", null],
    ["SV", "12 USD 5", null],
  ])("%s: %j → %s", (clave, texto, esperado) => {
    expect(leerMonto(texto, clave)).toBe(esperado);
  });

  it.each(["HN", "SV", "GT", "NI", "CR", "HN:USD", "CR:USD"])("lee lo que formatea (%s)", (clave) => {
    for (const monto of [0, 5, 99, 100, 123_456, 100_000_000_001]) {
      expect(leerMonto(formatearMonto(monto, clave), clave)).toBe(monto);
      expect(leerMonto(montoParaCampo(monto, clave), clave)).toBe(monto);
    }
  });
});

describe("perfiles", () => {
  it("un perfil derivado toma moneda, símbolo y decimales de la moneda y lo demás del país, una sola vez", () => {
    const p = perfilMonetario("CR:USD");
    expect(p).toMatchObject({ codigo: "CR", moneda: "USD", simbolo: "$", miles: NB, decimal: ",", zonaHoraria: "America/Costa_Rica" });
    expect(perfilMonetario("CR:USD")).toBe(p);
    expect(perfilMonetario("CR:CRC")).toBe(perfilMonetario("CR"));
    expect(perfilMonetario("CR:XXX")).toBe(perfilMonetario("CR"));
  });

  it.each([
    [{ pais: "HN", moneda: "HNL" }, "HN"],
    [{ pais: "HN", moneda: "USD" }, "HN:USD"],
    [{ pais: "SV", moneda: "USD" }, "SV"],
  ])("clavePerfil(%o) = %s", (negocio, clave) => {
    expect(clavePerfil(negocio)).toBe(clave);
  });
});
