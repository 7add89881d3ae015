import { describe, expect, it } from "vitest";
import { ALFABETO_DE_CLAVES, claveAlAzar, revisarClave } from "./claves";

// A byte source that hands out the given bytes in order, as many as asked.
function fuente(...bytes: number[]) {
  const pedidos: number[] = [];
  let i = 0;
  const azar = (cuantos: number) => {
    pedidos.push(cuantos);
    return Uint8Array.from({ length: cuantos }, () => bytes[i++ % bytes.length]!);
  };
  return { azar, pedidos };
}

describe("claveAlAzar", () => {
  it.each([
    ["los bytes 248 a 255 se saltean", [248, 0, 255, 1, 250, 30], 3, "ab9"],
    ["el byte 247 todavía vale: 247 % 31 = 30", [247, 31, 62], 3, "9aa"],
    ["cada byte por módulo 31", [0, 1, 2, 30, 31, 32], 6, "abc9ab"],
  ])("%s", (_caso, bytes, largo, esperada) => {
    expect(claveAlAzar(largo, fuente(...bytes).azar)).toBe(esperada);
  });

  it("pide el doble del largo por vuelta y vuelve a pedir si los bytes no alcanzan", () => {
    const { azar, pedidos } = fuente(255, 255, 255, 255, 255, 5);
    expect(claveAlAzar(2, azar)).toBe("ff");
    expect(pedidos).toStrictEqual([4, 4, 4]);
  });

  it("con la fuente del sistema: diez letras del alfabeto, y no se repite", () => {
    const primera = claveAlAzar();
    expect(primera).toMatch(new RegExp(`^[${ALFABETO_DE_CLAVES}]{10}$`));
    expect(claveAlAzar()).not.toBe(primera);
  });

  it.each([1, 8, 10, 33])("el largo es exacto: %i", (largo) => {
    expect(claveAlAzar(largo, fuente(7, 249, 100).azar)).toHaveLength(largo);
  });

  it("el alfabeto tiene 31 letras y ninguna que se confunda", () => {
    expect(ALFABETO_DE_CLAVES).toHaveLength(31);
    expect(ALFABETO_DE_CLAVES).not.toMatch(/[ilo01]/);
  });
});

it.each([
  ["1234567", "La clave necesita al menos 8 caracteres."],
  ["12345678", null],
  ["ñandú😀😀😀", null],
  ["", "La clave necesita al menos 8 caracteres."],
])("revisarClave(%s)", (clave, error) => {
  expect(revisarClave(clave)).toBe(error);
});
