import { describe, expect, it } from "vitest";
import type { TramoDeAntiguedad } from "../../peticiones/reportes";
import { barrasDeAntiguedad, textoPorcentajeDecimal } from "./antiguedad";

const t = (tramo: string, creditos: number, monto: number): TramoDeAntiguedad => ({ tramo, creditos, monto });
const resumen = (tramos: TramoDeAntiguedad[]) => barrasDeAntiguedad(tramos).map((b) => [b.nombre, b.creditos, b.monto, b.ancho, b.parte]);

describe("las barras de antigüedad", () => {
  it("falta un tramo: va con cero; los pesos sobre el mayor y sobre la suma", () => {
    expect(resumen([t("1-7", 2, 30000), t("31-60", 1, 10000), t("91+", 3, 60000)])).toStrictEqual([
      ["1 a 7 días", 2, 30000, 50, 30],
      ["8 a 30 días", 0, 0, 0, 0],
      ["31 a 60 días", 1, 10000, 16.7, 10],
      ["61 a 90 días", 0, 0, 0, 0],
      ["Más de 90 días", 3, 60000, 100, 60],
    ]);
  });

  it("solo recargos va primero cuando suma algo; con cero no se dibuja", () => {
    expect(resumen([t("0", 1, 500), t("1-7", 1, 1000)]).map((b) => b[0])).toStrictEqual([
      "Solo recargos",
      "1 a 7 días",
      "8 a 30 días",
      "31 a 60 días",
      "61 a 90 días",
      "Más de 90 días",
    ]);
    expect(resumen([t("0", 2, 0), t("1-7", 1, 1000)]).map((b) => b[0])).not.toContain("Solo recargos");
  });

  it("un tramo desconocido va al final con su texto", () => {
    const barras = barrasDeAntiguedad([t("181-365", 1, 2000), t("1-7", 1, 2000)]);
    expect(barras.at(-1)).toMatchObject({ nombre: "181-365 días", ancho: 100, parte: 50, clase: "barra-relleno tramo-181-365" });
  });

  it("sin nada vencido todas en cero, sin dividir por cero", () => {
    expect(barrasDeAntiguedad([]).every((b) => b.ancho === 0 && b.parte === 0 && b.monto === 0)).toBe(true);
  });

  it("la clase del relleno nombra el tramo, con «mas» por el «+»", () => {
    expect(barrasDeAntiguedad([]).map((b) => b.clase)).toStrictEqual([
      "barra-relleno tramo-1-7",
      "barra-relleno tramo-8-30",
      "barra-relleno tramo-31-60",
      "barra-relleno tramo-61-90",
      "barra-relleno tramo-91mas",
    ]);
  });

  it("los pesos redondean a un decimal", () => {
    const [a, b, c] = barrasDeAntiguedad([t("1-7", 1, 1), t("8-30", 1, 1), t("31-60", 1, 1)]);
    expect([a!.parte, b!.parte, c!.parte]).toStrictEqual([33.3, 33.3, 33.3]);
  });
});

it.each<[number, string, string]>([
  [12.34, "HN", "12.3 %"],
  [12.35, "CR", "12,4 %"],
  [40, "HN", "40 %"],
  [39.96, "HN", "40 %"],
  [0, "HN", "0 %"],
  [Number.NaN, "HN", "0 %"],
  [Number.POSITIVE_INFINITY, "HN", "0 %"],
])("%s en %s se escribe %s", (valor, clave, texto) => {
  expect(textoPorcentajeDecimal(valor, clave)).toBe(texto);
});
