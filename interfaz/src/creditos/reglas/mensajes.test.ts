import { describe, expect, it } from "vitest";
import { leerDatosRecibo } from "../../peticiones/creditos/documentos";
import { leerCredito, leerPago } from "../../peticiones/creditos/registros";
import { mensajeDeRecibo, mensajeRecordatorio } from "./mensajes";

const HOY = "2026-03-05";
const NEGOCIO = { nombre: "Celulares La Esperanza", clave: "HN" };
const FIN = "Si ya pagaste, no hace falta que respondás. Gracias.";

describe("mensajeRecordatorio", () => {
  const credito = (extra: object) => leerCredito({ codigo: "C-0012", cliente: { nombre: "  Ana María López " }, ...extra });
  it.each<[string, object, string, typeof NEGOCIO & { mensajePago?: string }, string]>([
    ["con atraso", { vencido: 30000, diasAtraso: 4 }, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Tu crédito C-0012 tiene L\u00a0300.00 pendientes desde el 1 mar 2026. ${FIN}`],
    ["vencido sin días", { vencido: 30000, diasAtraso: 0 }, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Tu crédito C-0012 tiene L\u00a0300.00 pendientes. ${FIN}`],
    ["vencido sin fecha de hoy", { vencido: 30000, diasAtraso: 4 }, "", NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Tu crédito C-0012 tiene L\u00a0300.00 pendientes. ${FIN}`],
    ["vence hoy", { proximoVence: HOY, proximoMonto: 15000 }, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Te recordamos que la cuota de L\u00a0150.00 de tu crédito C-0012 vence hoy. ${FIN}`],
    ["vence mañana", { proximoVence: "2026-03-06", proximoMonto: 15000 }, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Te recordamos que la cuota de L\u00a0150.00 de tu crédito C-0012 vence mañana. ${FIN}`],
    ["vence más adelante", { proximoVence: "2026-03-20", proximoMonto: 15000 }, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Te recordamos que la cuota de L\u00a0150.00 de tu crédito C-0012 vence el 20 mar 2026. ${FIN}`],
    ["sin cuota", {}, HOY, NEGOCIO, `Hola Ana, te escribimos de Celulares La Esperanza. Te escribimos por tu crédito C-0012. ${FIN}`],
    [
      "con el mensaje de la marca",
      {},
      HOY,
      { ...NEGOCIO, mensajePago: "  Pagá por transferencia al 123.  " },
      `Hola Ana, te escribimos de Celulares La Esperanza. Te escribimos por tu crédito C-0012. Pagá por transferencia al 123. ${FIN}`,
    ],
    ["con mensaje de la marca en blanco", {}, HOY, { ...NEGOCIO, mensajePago: "   " }, `Hola Ana, te escribimos de Celulares La Esperanza. Te escribimos por tu crédito C-0012. ${FIN}`],
  ])("%s", (_caso, extra, hoy, negocio, esperado) => {
    expect(mensajeRecordatorio(credito(extra), negocio, hoy)).toBe(esperado);
  });

  it("sin nombre del cliente saluda igual", () => {
    expect(mensajeRecordatorio(leerCredito({ codigo: "C-1" }), NEGOCIO, HOY)).toMatch(/^Hola, te escribimos de /);
  });
});

describe("mensajeDeRecibo", () => {
  const RECIBO = {
    negocio: { nombre: "Celulares La Esperanza", pais: "HN" },
    pago: { recibo: "000123", fecha: "2026-03-05", monto: 15000 },
    cliente: { nombre: "Ana María" },
    credito: { codigo: "C-0012" },
    foto: { saldoDespues: 45000, proximoVence: "2026-04-05", proximoMonto: 15000 },
  };

  it("con saldo y próxima cuota", () => {
    expect(mensajeDeRecibo({ recibo: leerDatosRecibo(RECIBO) }, NEGOCIO)).toBe(
      [
        "Hola Ana, recibimos tu pago. Gracias.",
        "Recibo 000123 de Celulares La Esperanza.",
        "Pago: L\u00a0150.00 el 5 mar 2026, al crédito C-0012.",
        "Saldo pendiente: L\u00a0450.00.",
        "Próxima cuota: L\u00a0150.00 el 5 abr 2026.",
        "Comprobante de pago. No es factura.",
      ].join("\n"),
    );
  });

  it("el último pago", () => {
    const recibo = leerDatosRecibo({ ...RECIBO, foto: { saldoDespues: 0, proximoVence: "2026-04-05", proximoMonto: 15000 } });
    expect(mensajeDeRecibo({ recibo }, NEGOCIO).split("\n").slice(3)).toStrictEqual([
      "Con este pago terminaste de pagar el crédito.",
      "Comprobante de pago. No es factura.",
    ]);
  });

  it("antes del recibo, con el pago y el crédito como quedó", () => {
    const pago = leerPago({ recibo: "000124", fecha: "2026-03-05", monto: 5000 })!;
    const credito = leerCredito({ codigo: "C-0013", cliente: { nombre: "Luis" }, saldo: 7000, proximoVence: null, proximoMonto: null });
    expect(mensajeDeRecibo({ pago, credito }, NEGOCIO)).toBe(
      [
        "Hola Luis, recibimos tu pago. Gracias.",
        "Recibo 000124 de Celulares La Esperanza.",
        "Pago: L\u00a050.00 el 5 mar 2026, al crédito C-0013.",
        "Saldo pendiente: L\u00a070.00.",
        "Comprobante de pago. No es factura.",
      ].join("\n"),
    );
  });
});
