import { expect, it } from "vitest";
import { creditosParaEquipo, procedenciaDeEquipo } from "./equipos";

const equipo = (id: string, credito: unknown, liberado = false) => ({ id, liberado, credito });

const FLOTA = [
  equipo("libre", null),
  equipo("de-este", { id: "c1", codigo: "C-0001", estadoCobro: "EN_MORA" }),
  equipo("de-anulado", { id: "c7", codigo: "C-0007", estadoCobro: "ANULADO" }),
  equipo("de-reestructurado", { id: "c8", codigo: "C-0008", estadoCobro: "REESTRUCTURADO" }),
  equipo("de-pagado", { id: "c9", codigo: "C-0009", estadoCobro: "PAGADO" }),
  equipo("de-otro-abierto", { id: "c5", codigo: "C-0005", estadoCobro: "AL_DIA" }),
  equipo("liberado", null, true),
  equipo("liberado-de-este", { id: "c1", estadoCobro: "EN_MORA" }, true),
  equipo("credito-roto", "C-0003"),
];

it.each<[string, string | null, string[]]>([
  ["para un crédito", "c1", ["libre", "de-este", "de-anulado", "de-reestructurado", "credito-roto"]],
  ["para una venta nueva", null, ["libre", "de-anulado", "de-reestructurado", "credito-roto"]],
  ["para el crédito que ya se pagó", "c9", ["libre", "de-anulado", "de-reestructurado", "de-pagado", "credito-roto"]],
])("creditosParaEquipo %s", (_caso, creditoId, esperado) => {
  expect(creditosParaEquipo(FLOTA, creditoId).map((e) => e.id)).toStrictEqual(esperado);
});

it.each<[string, string | null]>([
  ["libre", null],
  ["de-este", null],
  ["de-anulado", "Estaba en el crédito C-0007, anulado"],
  ["de-reestructurado", "Estaba en el crédito C-0008, reestructurado"],
  ["de-pagado", "Estaba en el crédito C-0009, cerrado"],
])("procedenciaDeEquipo de %s para c1", (id, esperado) => {
  expect(procedenciaDeEquipo(FLOTA.find((e) => e.id === id)!, "c1")).toBe(esperado);
});
