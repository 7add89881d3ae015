import { expect, it } from "vitest";
import type { EquipoDelCredito } from "../../peticiones/creditos/registros";
import { creditoDePrueba } from "../../pruebas/datosDePrueba";
import { cifrasDelCliente, equiposDelCliente, ordenarCreditos } from "./ficha";

const eq = (id: string, liberado = false): EquipoDelCredito => ({ id, nombre: id, estado: "activo", liberado });

const PAGADO = creditoDePrueba({ id: "pagado", estadoCobro: "PAGADO", diasAtraso: 0, saldo: 0, vencido: 0, fechaVenta: "2026-03-01", equipos: [eq("viejo", true)] });
const ANULADO = creditoDePrueba({ id: "anulado", estado: "ANULADO", estadoCobro: "ANULADO", diasAtraso: 0, saldo: 0, vencido: 0, fechaVenta: "2026-02-01", equipos: [eq("moto")] });
const EN_MORA = creditoDePrueba({ id: "mora", estadoCobro: "EN_MORA", diasAtraso: 12, saldo: 150000, vencido: 30000, fechaVenta: "2025-11-01", equipos: [eq("moto"), eq("galaxy")] });
const AL_DIA_NUEVO = creditoDePrueba({ id: "nuevo", estadoCobro: "AL_DIA", diasAtraso: 0, saldo: 80000, vencido: 0, fechaVenta: "2026-03-05", equipos: [eq("redmi")] });
const AL_DIA_VIEJO = creditoDePrueba({ id: "viejo", estadoCobro: "POR_VENCER", diasAtraso: 0, saldo: 20000, vencido: 0, fechaVenta: "2025-06-01", equipos: [] });

it("abiertos primero, luego más días de atraso, luego la venta más nueva", () => {
  const orden = ordenarCreditos([PAGADO, AL_DIA_VIEJO, ANULADO, AL_DIA_NUEVO, EN_MORA]).map((c) => c.id);
  expect(orden).toStrictEqual(["mora", "nuevo", "viejo", "pagado", "anulado"]);
});

it("las cifras cuentan solo los créditos que se cobran", () => {
  expect(cifrasDelCliente([PAGADO, EN_MORA, ANULADO, AL_DIA_NUEVO])).toStrictEqual({ debe: 230000, vencido: 30000, cobrandose: 2 });
  expect(cifrasDelCliente([PAGADO])).toStrictEqual({ debe: 0, vencido: 0, cobrandose: 0 });
});

it("cada equipo una vez, con el primer crédito del orden, y los liberados al final", () => {
  const equipos = equiposDelCliente(ordenarCreditos([PAGADO, ANULADO, AL_DIA_NUEVO, EN_MORA]));
  expect(equipos.map((e) => [e.equipo.id, e.codigo === "C-0012" ? e.creditoId : e.codigo])).toStrictEqual([
    ["moto", "mora"],
    ["galaxy", "mora"],
    ["redmi", "nuevo"],
    ["viejo", "pagado"],
  ]);
});
