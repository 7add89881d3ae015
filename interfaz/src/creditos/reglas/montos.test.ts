import { expect, it } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import { maximoPermitido, montoSugerido, montosRapidos, vencidoMasHoy, type SaldoDelCredito } from "./montos";

const HOY = "2026-03-05";
const credito = (saldo: number, vencido: number, proximoMonto: number | null, proximoVence: string | null = HOY): SaldoDelCredito => ({
  saldo,
  vencido,
  proximoMonto,
  proximoVence,
});

it.each<[string, SaldoDelCredito, string | undefined, number | null, number, [string, number][]]>([
  ["vencido y la de hoy, topado en el saldo", credito(400, 300, 150), HOY, 400, 400, [["Lo vencido y la de hoy", 400], ["La cuota", 150]]],
  ["vencido y la de hoy bajo el saldo", credito(1000, 300, 150), HOY, 450, 450, [["Lo vencido y la de hoy", 450], ["La cuota", 150], ["Todo el saldo", 1000]]],
  ["sin hoy no hay 'la de hoy'", credito(1000, 300, 150), undefined, null, 300, [["Lo vencido", 300], ["La cuota", 150], ["Todo el saldo", 1000]]],
  ["la próxima no vence hoy", credito(1000, 300, 150, "2026-03-12"), HOY, null, 300, [["Lo vencido", 300], ["La cuota", 150], ["Todo el saldo", 1000]]],
  ["al día: la cuota", credito(1000, 0, 150, "2026-03-12"), HOY, null, 150, [["La cuota", 150], ["Todo el saldo", 1000]]],
  ["sin próxima cuota: el saldo", credito(80, 0, null, null), HOY, null, 80, [["Todo el saldo", 80]]],
  ["la cuota más grande que el saldo", credito(100, 0, 150, "2026-03-12"), HOY, null, 100, [["Todo el saldo", 100]]],
  ["vencido más grande que el saldo", credito(200, 300, null, null), HOY, null, 200, [["Todo el saldo", 200]]],
  ["lo vencido igual al saldo", credito(300, 300, 150, "2026-03-12"), HOY, null, 300, [["Lo vencido", 300], ["La cuota", 150]]],
  ["pagado", credito(0, 0, null, null), HOY, null, 0, []],
  ["saldo negativo", credito(-50, 0, null, null), HOY, null, 0, []],
  ["cuota de hoy en cero", credito(1000, 300, 0), HOY, null, 300, [["Lo vencido", 300], ["Todo el saldo", 1000]]],
])("%s", (_caso, c, hoy, conHoy, sugerido, rapidos) => {
  expect(vencidoMasHoy(c, hoy)).toBe(conHoy);
  expect(montoSugerido(c, hoy)).toBe(sugerido);
  expect(montosRapidos(c, hoy).map((m) => [m.etiqueta, m.monto])).toStrictEqual(rapidos);
});

it.each<[string, unknown, number | null]>([
  ["excede_saldo con máximo", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo", detalle: { maximo: 2500 } }), 2500],
  ["máximo cero", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo", detalle: { maximo: 0 } }), 0],
  ["máximo negativo", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo", detalle: { maximo: -1 } }), null],
  ["máximo en texto", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo", detalle: { maximo: "2500" } }), null],
  ["máximo infinito", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo", detalle: { maximo: Infinity } }), null],
  ["sin máximo", new ErrorApi({ tipo: "rechazado", codigo: "excede_saldo" }), null],
  ["otro código", new ErrorApi({ tipo: "rechazado", codigo: "saldo_distinto", detalle: { maximo: 5 } }), null],
  ["no es un ErrorApi", { codigo: "excede_saldo", detalle: { maximo: 5 } }, null],
])("maximoPermitido: %s", (_caso, falla, esperado) => {
  expect(maximoPermitido(falla)).toBe(esperado);
});
