import { describe, expect, it } from "vitest";
import { leerAcciones } from "./acciones";
import { leerDatosContrato, leerDatosRecibo } from "./documentos";
import { leerCredito, leerCreditoDetalle, leerCreditos } from "./registros";

describe("leerCredito", () => {
  it("un ítem sin cliente ni equipos hace una fila igual", () => {
    const credito = leerCredito({ id: "c1", codigo: "C-0001", estadoCobro: "EN_MORA", saldo: 1500 });
    expect(credito.cliente).toStrictEqual({ id: "", nombre: "", telefono: null });
    expect(credito.equipos).toStrictEqual([]);
    expect(credito).toMatchObject({ codigo: "C-0001", saldo: 1500, vencido: 0, proximoVence: null, promesa: null });
  });

  it.each<[string, unknown]>([
    ["nada", undefined],
    ["un texto", "C-0001"],
    ["una lista", [1, 2]],
    ["cliente y equipos rotos", { id: "c1", cliente: "Ana", equipos: "dos", promesa: 5 }],
  ])("no se rompe con %s", (_caso, valor) => {
    const credito = leerCredito(valor);
    expect(credito.cliente.nombre).toBe("");
    expect(credito.equipos).toStrictEqual([]);
    expect(credito.promesa).toBeNull();
  });

  it("lee los equipos con su estado, y un estado desconocido como activo", () => {
    const { equipos } = leerCredito({
      equipos: [
        { id: "e1", nombre: "Moto G", estado: "restringido", liberado: false, bloqueadoPorMora: true },
        { id: "e2", nombre: "  ", estado: "explotado", liberado: "sí" },
        "basura",
      ],
    });
    expect(equipos).toStrictEqual([
      { id: "e1", nombre: "Moto G", estado: "restringido", liberado: false, bloqueadoPorMora: true },
      { id: "e2", nombre: "Equipo", estado: "activo", liberado: false },
    ]);
  });

  it("guarda los miembros del detalle solo cuando vinieron", () => {
    const item = leerCredito({ id: "c1" });
    expect("pagos" in item).toBe(false);
    expect("totales" in item).toBe(false);
    const conPagos = leerCredito({ id: "c1", pagos: [{ id: "p1", monto: 100, anulado: null }], totales: { recargosPendientes: 30 } });
    expect(conPagos.pagos).toHaveLength(1);
    expect(conPagos.totales?.recargosPendientes).toBe(30);
  });

  it("el detalle llena lo que falta: financiado es precio menos prima", () => {
    const detalle = leerCreditoDetalle({ id: "c1", precio: 10000, prima: 2500 });
    expect(detalle).toMatchObject({
      financiado: 7500,
      cuotas: [],
      pagos: [],
      mora: { tipo: "NINGUNO", valor: 0 },
      notas: null,
      anulado: null,
      origen: null,
      totales: { pagado: 0, recargosPendientes: 0 },
    });
  });

  it("lee pagos con su anulación y sin los textos en blanco", () => {
    const [pago] = leerCreditoDetalle({
      pagos: [
        {
          id: "p1",
          recibo: "000012",
          monto: 12.7,
          referencia: " ",
          nota: "tarde",
          registradoPor: { id: "u1", nombre: "Ana" },
          anulado: { en: "2026-03-01T10:00:00Z", motivo: "duplicado" },
        },
      ],
    }).pagos;
    expect(pago).toMatchObject({ monto: 12, nota: "tarde", anulado: { en: "2026-03-01T10:00:00Z", motivo: "duplicado" } });
    expect(pago).not.toHaveProperty("referencia");
  });

  it("una lista deja afuera lo que no es un crédito con id", () => {
    const creditos = leerCreditos([{ id: "c1" }, { id: "" }, { codigo: "C-2" }, null, "c3", { id: "c4" }]);
    expect(creditos.map((c) => c.id)).toStrictEqual(["c1", "c4"]);
    expect(leerCreditos({ items: [] })).toStrictEqual([]);
  });
});

describe("leerAcciones", () => {
  const NADA = { desbloqueo: null, bloqueo: null, sugerirDesbloquear: false, sugerirBloquear: false, sugerirLiberar: false };

  it.each<[string, unknown]>([
    ["nada", undefined],
    ["null", null],
    ["un texto", "desbloquear"],
    ["una lista", [{ sugerirLiberar: true }]],
    ["banderas que no son true", { sugerirLiberar: "true", sugerirBloquear: 1, sugerirDesbloquear: "sí" }],
    ["desbloqueo y bloqueo que no son objetos", { desbloqueo: "sí", bloqueo: true }],
  ])("%s es nada hecho ni sugerido", (_caso, valor) => {
    expect(leerAcciones(valor)).toStrictEqual(NADA);
  });

  it("lee los códigos de cada equipo, deja los que no tienen 8 dígitos y nombra al equipo sin nombre", () => {
    const acciones = leerAcciones({
      desbloqueo: {
        commandIds: ["k1", 2, "k3"],
        codigos: [
          { deviceId: "e1", equipo: "Moto G", codigo: "12345678" },
          { deviceId: "e2", equipo: " ", codigo: "87654321", formateado: "8765-4321" },
          { deviceId: "e3", codigo: "1234567" },
          { deviceId: "e4", codigo: "123456789" },
          { deviceId: "e5", codigo: 12345678 },
          { codigo: "11112222" },
        ],
      },
      sugerirLiberar: true,
    });
    expect(acciones.desbloqueo).toStrictEqual({
      commandIds: ["k1", "k3"],
      codigo: null,
      formateado: null,
      codigos: [
        { deviceId: "e1", equipo: "Moto G", codigo: "12345678", formateado: "1234 5678" },
        { deviceId: "e2", equipo: "Equipo", codigo: "87654321", formateado: "8765-4321" },
        { deviceId: "", equipo: "Equipo", codigo: "11112222", formateado: "1111 2222" },
      ],
    });
    expect(acciones.sugerirLiberar).toBe(true);
  });

  it("un solo código sin dispositivo, y un código que no es de 8 dígitos no cuenta", () => {
    expect(leerAcciones({ desbloqueo: { codigo: "12345678", formateado: "1234 5678" } }).desbloqueo).toStrictEqual({
      commandIds: [],
      codigo: "12345678",
      formateado: "1234 5678",
      codigos: [],
    });
    expect(leerAcciones({ desbloqueo: { codigo: "1234" } }).desbloqueo?.codigo).toBeNull();
    expect(leerAcciones({ bloqueo: {} }).bloqueo).toStrictEqual({ commandIds: [] });
  });
});

describe("los datos de los documentos", () => {
  it("un recibo vacío se imprime entero, con la leyenda de siempre", () => {
    const recibo = leerDatosRecibo({});
    expect(recibo.leyenda).toBe("Comprobante de pago. No es factura.");
    expect(recibo.negocio).toMatchObject({ pais: "HN", logo: null, direccion: null });
    expect(recibo.foto).toMatchObject({ aplicado: [], proximoVence: null, proximoMonto: null });
    expect(recibo.pago).toMatchObject({ registradoPor: null, anulado: null, referencia: null });
  });

  it("el contrato toma la primera fecha del plan y el título de la cláusula por defecto", () => {
    const contrato = leerDatosContrato({
      credito: { precio: 10000, prima: 0 },
      cuotas: [
        { numero: 1, vence: "2026-02-05", monto: 5000 },
        { numero: 2, monto: 5000 },
        { numero: 3, vence: "2026-04-05", monto: 5000 },
      ],
      clausula: { texto: "Uno.\n\nDos.", version: "2026-09-27" },
    });
    expect(contrato.credito).toMatchObject({ primerVencimiento: "2026-02-05", financiado: 10000, diasGracia: 0 });
    expect(contrato.cuotas.map((c) => c.numero)).toStrictEqual([1, 3]);
    expect(contrato.clausula.titulo).toBe("Autorización de administración del equipo financiado");
  });
});
