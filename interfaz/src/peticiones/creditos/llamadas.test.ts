// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { vi } from "vitest";
import { ErrorApi } from "../errores";
import { instalarServidorFalso, respuestaJson, type PedidoRecibido } from "../../pruebas/servidor-falso";
import {
  anularCredito,
  anularPago,
  bloquearPorMora,
  cambiarCredito,
  crearCredito,
  creditosSinEquipo,
  desbloquearCredito,
  liquidarCredito,
  listarCreditos,
  reestructurarCredito,
  registrarAjuste,
  registrarGestion,
  registrarPago,
  simularPlan,
  traerCredito,
  traerDocumento,
  traerLiquidacion,
  traerRecibo,
} from "./llamadas";
import type { PlanDeCredito } from "./planes";

afterEach(() => {
  vi.unstubAllGlobals();
});

const CLAVE = "0f8fad5b-d9cb-469f-a165-70867728950e";
const PLAN: PlanDeCredito = {
  precio: 600000,
  prima: 100000,
  numeroCuotas: 10,
  frecuencia: "MENSUAL",
  primerVencimiento: "2026-04-05",
  tasaBp: 500,
};
const ACCIONES = { desbloqueo: { commandIds: ["k1"], codigos: [{ deviceId: "e1", equipo: "Moto G", codigo: "12345678" }] } };

// What each call sends: method, route with its query, and body.
describe("cada llamada manda su ruta y su cuerpo", () => {
  it.each<[string, () => Promise<unknown>, Omit<PedidoRecibido, "ruta"> & { ruta: string }]>([
    ["listar con búsqueda", () => listarCreditos({ q: "  ana ", estado: "EN_MORA", cursor: null }), { metodo: "GET", ruta: "/api/creditos?estado=EN_MORA&q=ana", cuerpo: undefined }],
    ["listar sin filtros", () => listarCreditos(), { metodo: "GET", ruta: "/api/creditos", cuerpo: undefined }],
    ["listar con búsqueda en blanco", () => listarCreditos({ q: "   ", clienteId: "k/1" }), { metodo: "GET", ruta: "/api/creditos?clienteId=k%2F1", cuerpo: undefined }],
    ["simular", () => simularPlan(PLAN, "2026-03-05"), { metodo: "POST", ruta: "/api/creditos/simular", cuerpo: { ...PLAN, fechaVenta: "2026-03-05" } }],
    ["simular sin fecha de venta", () => simularPlan(PLAN), { metodo: "POST", ruta: "/api/creditos/simular", cuerpo: PLAN }],
    ["liquidación de hoy", () => traerLiquidacion("c 1", "2026-03-05"), { metodo: "GET", ruta: "/api/creditos/c%201/liquidacion?fecha=2026-03-05", cuerpo: undefined }],
    ["recibo", () => traerRecibo("p1"), { metodo: "GET", ruta: "/api/pagos/p1/recibo", cuerpo: undefined }],
    ["documento", () => traerDocumento("c1"), { metodo: "GET", ruta: "/api/creditos/c1/documento", cuerpo: undefined }],
    ["cambiar solo las notas", () => cambiarCredito("c1", { notas: null }), { metodo: "PATCH", ruta: "/api/creditos/c1", cuerpo: { notas: null } }],
    ["anular", () => anularCredito("c1", "venta cancelada"), { metodo: "POST", ruta: "/api/creditos/c1/anular", cuerpo: { motivo: "venta cancelada" } }],
    ["anular un pago", () => anularPago("p1", "duplicado"), { metodo: "POST", ruta: "/api/pagos/p1/anular", cuerpo: { motivo: "duplicado" } }],
    ["bloquear sin motivo", () => bloquearPorMora("c1"), { metodo: "POST", ruta: "/api/creditos/c1/bloquear", cuerpo: {} }],
    ["bloquear con motivo", () => bloquearPorMora("c1", "no paga"), { metodo: "POST", ruta: "/api/creditos/c1/bloquear", cuerpo: { motivo: "no paga" } }],
    ["desbloquear", () => desbloquearCredito("c1", "pagó"), { metodo: "POST", ruta: "/api/creditos/c1/desbloquear", cuerpo: { motivo: "pagó" } }],
    ["desbloquear con pausa", () => desbloquearCredito("c1", "pagó", "2026-03-08"), { metodo: "POST", ruta: "/api/creditos/c1/desbloquear", cuerpo: { motivo: "pagó", pausaHasta: "2026-03-08" } }],
    ["crear", () => crearCredito({ ...PLAN, clienteId: "k1", articulo: "Moto G", fechaVenta: "2026-03-05", primaMetodo: "EFECTIVO", diasGracia: 2, mora: { tipo: "NINGUNO", valor: 0 }, bloqueoAutomatico: true }, CLAVE), { metodo: "POST", ruta: "/api/creditos", cuerpo: { ...PLAN, clienteId: "k1", articulo: "Moto G", fechaVenta: "2026-03-05", primaMetodo: "EFECTIVO", diasGracia: 2, mora: { tipo: "NINGUNO", valor: 0 }, bloqueoAutomatico: true, idempotencia: CLAVE } }],
    ["reestructurar", () => reestructurarCredito("c1", PLAN, "no le alcanza", CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/reestructurar", cuerpo: { ...PLAN, motivo: "no le alcanza", idempotencia: CLAVE } }],
    ["pagar", () => registrarPago("c1", { monto: 25000, metodo: "EFECTIVO", fecha: "2026-03-05", nota: "en caja" }, CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/pagos", cuerpo: { monto: 25000, metodo: "EFECTIVO", fecha: "2026-03-05", nota: "en caja", idempotencia: CLAVE } }],
    ["pagar sin fecha", () => registrarPago("c1", { monto: 25000, metodo: "EFECTIVO" }, CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/pagos", cuerpo: { monto: 25000, metodo: "EFECTIVO", idempotencia: CLAVE } }],
    ["ajustar", () => registrarAjuste("c1", { tipo: "CONDONACION", monto: 3000, motivo: "buen cliente" }, CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/ajustes", cuerpo: { tipo: "CONDONACION", monto: 3000, motivo: "buen cliente", idempotencia: CLAVE } }],
    ["liquidar", () => liquidarCredito("c1", { monto: 90000, metodo: "TARJETA", referencia: "A-77" }, CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/liquidar", cuerpo: { monto: 90000, metodo: "TARJETA", referencia: "A-77", idempotencia: CLAVE } }],
    ["gestión con promesa", () => registrarGestion("c1", { tipo: "LLAMADA", resultado: "PROMESA", promesaFecha: "2026-03-07", promesaMonto: 5000 }, CLAVE), { metodo: "POST", ruta: "/api/creditos/c1/gestiones", cuerpo: { tipo: "LLAMADA", resultado: "PROMESA", promesaFecha: "2026-03-07", promesaMonto: 5000, idempotencia: CLAVE } }],
  ])("%s", async (_caso, llamar, esperado) => {
    const servidor = instalarServidorFalso();
    const ruta = esperado.ruta.split("?")[0]!;
    servidor.contestar(esperado.metodo, ruta, () => ({ id: "c1" }));
    await llamar();
    expect(servidor.pedidos).toStrictEqual([esperado]);
  });
});

describe("lo que contestan", () => {
  it("listar lee los ítems, el cursor y los totales; sin totales, todo en cero", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/creditos", () => ({ items: [{ id: "c1" }, "basura"], siguiente: "k2" }));
    const pagina = await listarCreditos();
    expect(pagina.items.map((c) => c.id)).toStrictEqual(["c1"]);
    expect(pagina.siguiente).toBe("k2");
    expect(pagina.totales).toStrictEqual({ cantidad: 0, porCobrar: 0, vencido: 0, cobradoHoy: 0, cobradoMes: 0 });
  });

  it("creditosSinEquipo deja las ventas abiertas sin equipo puesto", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/creditos", () => ({
      items: [
        { id: "sin-equipos", estadoCobro: "AL_DIA" },
        { id: "todos-liberados", estadoCobro: "POR_VENCER", equipos: [{ id: "e1", liberado: true }] },
        { id: "con-equipo", estadoCobro: "EN_MORA", equipos: [{ id: "e2", liberado: false }, { id: "e3", liberado: true }] },
        { id: "pagado", estadoCobro: "PAGADO" },
        { id: "anulado", estadoCobro: "ANULADO" },
      ],
    }));
    expect((await creditosSinEquipo("ana")).map((c) => c.id)).toStrictEqual(["sin-equipos", "todos-liberados"]);
    expect(servidor.pedidos[0]!.ruta).toBe("/api/creditos?q=ana");
  });

  it("creditosSinEquipo recorre todas las páginas, y un cursor que vuelve no la deja dando vueltas", async () => {
    const servidor = instalarServidorFalso();
    const paginas: Record<string, unknown> = {
      "": { items: [{ id: "c1", estadoCobro: "AL_DIA" }], siguiente: "p2" },
      p2: { items: [{ id: "c2", estadoCobro: "PAGADO" }], siguiente: "p3" },
      p3: { items: [{ id: "c3", estadoCobro: "EN_MORA" }], siguiente: "p2" },
    };
    servidor.contestar("GET", "/api/creditos", ({ ruta }) => paginas[new URL(ruta, "http://x").searchParams.get("cursor") ?? ""]);
    expect((await creditosSinEquipo()).map((c) => c.id)).toStrictEqual(["c1", "c3"]);
    expect(servidor.pedidos.map((p) => p.ruta)).toStrictEqual(["/api/creditos", "/api/creditos?cursor=p2", "/api/creditos?cursor=p3"]);
  });

  it("pagar lee el pago, el crédito y lo que se hizo con los equipos", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/pagos", () => ({
      pago: { id: "p9", recibo: "000009", monto: 25000 },
      credito: { id: "c1", estadoCobro: "AL_DIA", saldo: 0 },
      acciones: ACCIONES,
    }));
    const resultado = await registrarPago("c1", { monto: 25000, metodo: "EFECTIVO" }, CLAVE);
    expect(resultado.pago).toMatchObject({ id: "p9", recibo: "000009", monto: 25000 });
    expect(resultado.credito).toMatchObject({ id: "c1", estadoCobro: "AL_DIA" });
    expect(resultado.acciones.desbloqueo?.codigos[0]?.formateado).toBe("1234 5678");
  });

  it("liquidar sin cobro no tiene pago; sin acciones no se hizo nada", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/liquidar", () => ({ pago: null, credito: { id: "c1" } }));
    const resultado = await liquidarCredito("c1", { monto: 0, metodo: "EFECTIVO" }, CLAVE);
    expect(resultado.pago).toBeNull();
    expect(resultado.acciones.desbloqueo).toBeNull();
  });

  it("bloquear y desbloquear devuelven las órdenes", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/bloquear", () => ({ commandIds: ["k1", "k2"] }));
    servidor.contestar("POST", "/api/creditos/c1/desbloquear", () => undefined);
    expect(await bloquearPorMora("c1")).toStrictEqual(["k1", "k2"]);
    expect(await desbloquearCredito("c1", "pagó")).toStrictEqual([]);
  });

  it("un crédito que llega sin id es una falla del servidor", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/creditos/c1", () => ({ codigo: "C-1" }));
    await expect(traerCredito("c1")).rejects.toMatchObject({ tipo: "servidor" });
  });

  it("un rechazo del servidor llega con su código y su detalle", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/ajustes", () =>
      respuestaJson({ error: "excede_saldo", mensaje: "Es más de lo que se puede.", maximo: 2500 }, 422),
    );
    const falla = await registrarAjuste("c1", { tipo: "DESCUENTO", monto: 9000, motivo: "promo" }, CLAVE).catch((e) => e);
    expect(falla).toBeInstanceOf(ErrorApi);
    expect(falla).toMatchObject({ tipo: "rechazado", codigo: "excede_saldo", mensaje: "Es más de lo que se puede.", detalle: { maximo: 2500 } });
  });
});

describe("lo que nunca sale", () => {
  it.each<[string, () => Promise<unknown>]>([
    ["un pago sin clave", () => registrarPago("c1", { monto: 100, metodo: "EFECTIVO" }, "")],
    ["una venta sin clave", () => crearCredito({ ...PLAN } as never, "  ")],
    ["un ajuste sin clave", () => registrarAjuste("c1", { tipo: "DESCUENTO", monto: 1, motivo: "xyz" }, "")],
    ["una liquidación sin clave", () => liquidarCredito("c1", { monto: 1, metodo: "EFECTIVO" }, "")],
    ["una reestructura sin clave", () => reestructurarCredito("c1", PLAN, "motivo", "")],
    ["un id vacío", () => traerCredito("")],
    ["un id que sube de carpeta", () => registrarPago("..", { monto: 100, metodo: "EFECTIVO" }, CLAVE)],
    ["un id que es un punto", () => anularPago(".", "duplicado")],
  ])("%s: se rechaza sin pedir nada", async (_caso, llamar) => {
    const servidor = instalarServidorFalso();
    await expect(llamar()).rejects.toMatchObject({ tipo: "rechazado" });
    expect(servidor.pedidos).toStrictEqual([]);
  });
});
