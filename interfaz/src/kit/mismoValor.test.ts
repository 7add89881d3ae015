import { expect, it } from "vitest";
import { conservarIguales, mismoValor } from "./mismoValor";

it.each<[string, unknown, unknown, boolean]>([
  ["el mismo texto", "a", "a", true],
  ["números distintos", 1, 2, false],
  ["NaN con NaN", Number.NaN, Number.NaN, true],
  ["null con objeto vacío", null, {}, false],
  ["null con null", null, null, true],
  ["número con su texto", 1, "1", false],
  ["objetos iguales en otro orden", { a: 1, b: { c: [1, 2] } }, { b: { c: [1, 2] }, a: 1 }, true],
  ["un valor hondo distinto", { a: { b: { c: 1 } } }, { a: { b: { c: 2 } } }, false],
  ["una clave de más", { a: 1 }, { a: 1, b: 2 }, false],
  ["clave indefinida contra clave ausente", { a: 1, b: undefined }, { a: 1, c: undefined }, false],
  ["listas de distinto largo", [1, 2], [1, 2, 3], false],
  ["lista contra objeto con las mismas claves", [1], { 0: 1 }, false],
  ["el mismo orden importa en una lista", [1, 2], [2, 1], false],
])("%s", (_caso, a, b, igual) => {
  expect(mismoValor(a, b)).toBe(igual);
  expect(mismoValor(b, a)).toBe(igual);
});

const a = { id: "a", n: 1 };
const b = { id: "b", n: 2 };

it("sin cambios devuelve la lista de antes", () => {
  const antes = [a, b];
  expect(conservarIguales(antes, [{ ...a }, { ...b }])).toBe(antes);
});

it.each<[string, { id: string; n: number }[], boolean[]]>([
  ["uno cambiado", [{ ...a }, { id: "b", n: 3 }], [true, false]],
  ["uno de más al final", [{ ...a }, { ...b }, { id: "c", n: 0 }], [true, true, false]],
  ["uno de menos", [{ ...a }], [true]],
  ["otro orden", [{ ...b }, { ...a }], [false, false]],
])("con %s, lista nueva que conserva lo igual en su lugar", (_caso, nuevos, conservados) => {
  const antes = [a, b];
  const lista = conservarIguales(antes, nuevos);
  expect(lista).not.toBe(antes);
  expect(lista).toStrictEqual(nuevos);
  expect(lista.map((item, i) => item === antes[i])).toStrictEqual(conservados);
});
