import { expect, it } from "vitest";
import { leerCredito } from "../peticiones/creditos/registros";
import { entradaDe, leerEntrada, nivelDeEntrada } from "./historial";

const AGENDA = { paso: { en: "agenda" }, nivel: 0 };

it.each<[string, unknown, unknown]>([
  ["sin estado", null, AGENDA],
  ["un texto", "hola", AGENDA],
  ["de otro montaje", { cobrador: "ficha", creditoId: "c1", montaje: "otro", nivel: 1 }, AGENDA],
  ["sin paso", { creditoId: "c1", montaje: "m1", nivel: 1 }, AGENDA],
  ["sin crédito", { cobrador: "ficha", creditoId: "", montaje: "m1", nivel: 1 }, AGENDA],
  ["nivel 0", { cobrador: "ficha", creditoId: "c1", montaje: "m1", nivel: 0 }, AGENDA],
  ["nivel con decimales", { cobrador: "ficha", creditoId: "c1", montaje: "m1", nivel: 1.5 }, AGENDA],
  ["una ficha", { cobrador: "ficha", creditoId: "c1", montaje: "m1", nivel: 1 }, { paso: { en: "ficha", creditoId: "c1" }, nivel: 1 }],
  // Back or forward into a form lands on its credit's file.
  ["un pago", { cobrador: "pagar", creditoId: "c1", montaje: "m1", nivel: 2 }, { paso: { en: "ficha", creditoId: "c1" }, nivel: 2 }],
  ["un resultado", { cobrador: "pagado", creditoId: "c1", montaje: "m1", nivel: 2 }, { paso: { en: "ficha", creditoId: "c1" }, nivel: 2 }],
])("una entrada %s", (_caso, estado, esperado) => {
  expect(leerEntrada(estado, "m1")).toStrictEqual(esperado);
});

it("la entrada de un paso lleva su crédito, y su nivel se lee de vuelta solo en el mismo montaje", () => {
  const entrada = entradaDe({ en: "gestion", credito: leerCredito({ id: "c9" }) }, "m1", 3);
  expect(entrada).toStrictEqual({ cobrador: "gestion", creditoId: "c9", montaje: "m1", nivel: 3 });
  expect(nivelDeEntrada(entrada, "m1")).toBe(3);
  expect(nivelDeEntrada(entrada, "m2")).toBe(0);
  expect(nivelDeEntrada(undefined, "m1")).toBe(0);
});
