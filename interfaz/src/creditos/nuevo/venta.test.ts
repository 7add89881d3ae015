import { describe, expect, it } from "vitest";
import { formatearMonto } from "../../peticiones/dinero";
import { HOY } from "../datosDePrueba";
import { revisarNuevoCredito, revisarVenta, ventaInicial, type FormularioDeVenta } from "./venta";

const clave = "HN";
const base = (): FormularioDeVenta => ({
  ...ventaInicial(HOY, clave, { diasGracia: 3, mora: { tipo: "PORCENTAJE", valor: 500 }, bloqueoAutomatico: { activo: true } }, "k1", []),
  articulo: "Samsung A15",
  precio: "3000",
  prima: "500",
  numeroCuotas: "10",
});
const revisar = (cambios: Partial<FormularioDeVenta>, editor = true) =>
  revisarNuevoCredito({ ...base(), ...cambios }, { clave, hoy: HOY, puedeEditarCreditos: editor });

it("empieza con la política del negocio: gracia, recargo como porcentaje, bloqueo, y la primera cuota a una semana", () => {
  const f = ventaInicial(HOY, clave, { diasGracia: 3, mora: { tipo: "PORCENTAJE", valor: 550 }, bloqueoAutomatico: { activo: true } }, null, []);
  expect([f.diasGracia, f.moraTipo, f.moraValor, f.bloqueoAutomatico, f.primerVencimiento]).toStrictEqual(["3", "PORCENTAJE", "5.5", true, "2026-03-18"]);
  expect(ventaInicial(HOY, clave, {}, null, []).diasGracia).toBe("2");
});

it("una venta en orden da el pedido entero", () => {
  const { errores, cuerpo } = revisar({ notas: "  paga los viernes ", deviceIds: ["e1"] });
  expect(errores).toStrictEqual({});
  expect(cuerpo).toStrictEqual({
    precio: 300000,
    prima: 50000,
    numeroCuotas: 10,
    frecuencia: "SEMANAL",
    primerVencimiento: "2026-03-18",
    clienteId: "k1",
    articulo: "Samsung A15",
    fechaVenta: HOY,
    primaMetodo: "EFECTIVO",
    diasGracia: 3,
    mora: { tipo: "PORCENTAJE", valor: 500 },
    bloqueoAutomatico: true,
    deviceIds: ["e1"],
    notas: "paga los viernes",
  });
});

describe("los errores por campo", () => {
  it.each<[string, Partial<FormularioDeVenta>, boolean, Record<string, string>]>([
    ["precio y prima iguales: es de contado", { precio: "300", prima: "300" }, true, { prima: "La prima tiene que ser menor que el precio. Si paga todo, es una venta de contado." }],
    ["sin precio", { precio: "" }, true, { precio: "Escribí el precio de venta." }],
    ["sin cliente", { clienteId: null }, true, { clienteId: "Elegí el cliente o creá uno nuevo." }],
    ["vendedor, cuatro días atrás", { fechaVenta: "2026-03-07", primerVencimiento: "2026-03-14" }, false, { fechaVenta: "Podés registrar ventas de hasta tres días atrás. Para una más vieja pedile a un administrador." }],
    ["vendedor, tres días atrás pasa", { fechaVenta: "2026-03-08", primerVencimiento: "2026-03-14" }, false, {}],
    ["venta de mañana", { fechaVenta: "2026-03-12", primerVencimiento: "2026-03-19" }, true, { fechaVenta: "La venta no puede ser en una fecha que todavía no llegó." }],
    ["gracia fuera de rango", { diasGracia: "31" }, true, { diasGracia: "Entre 0 y 30 días." }],
    ["recargo de más de 100 %", { moraValor: "100.5" }, true, { moraValor: "Hasta 100 %." }],
    ["recargo fijo vacío", { moraTipo: "FIJO", moraValor: "" }, true, { moraValor: "Escribí el monto del recargo." }],
    ["vendedor con crédito que ya existía", { migracion: true, pagadoAntes: "100" }, false, { migracion: "Pasar un crédito que ya existía lo hace un administrador." }],
    ["ya existía, sin lo pagado", { migracion: true }, true, { pagadoAntes: "Escribí cuánto había pagado hasta esa fecha (0 si nada)." }],
    ["ya existía, pagó más que el total", { migracion: true, pagadoAntes: "2600" }, true, { pagadoAntes: `Es más que el total del crédito (${formatearMonto(250000, clave)}).` }],
    ["ya existía, corte antes de la venta", { migracion: true, pagadoAntes: "0", fechaVenta: "2026-03-01", primerVencimiento: "2026-03-08", fechaCorte: "2026-02-27" }, true, { fechaCorte: "No puede ser antes de la venta." }],
    ["notas largas", { notas: "n".repeat(501) }, true, { notas: "Hasta 500 letras." }],
  ])("%s", (_caso, cambios, editor, errores) => {
    const r = revisar(cambios, editor);
    expect(r.errores).toStrictEqual(errores);
    expect(r.cuerpo === null).toBe(Object.keys(errores).length > 0);
  });

  // Today is 11 March 2026. A sale from ten years back, its first instalment
  // at most a year after it, as the back end holds them: a date that reads
  // but is out of range says so.
  const FUERA_VENTA = "Esa fecha está fuera de rango: la venta puede ser de hasta 10 años atrás, desde el 11 mar 2016.";
  const FUERA_PRIMERA = "Esa fecha está fuera de rango: la primera cuota vence como mucho un año después de la venta.";
  it.each<[string, string, string, Record<string, string>]>([
    ["1 dic 1000 tras un Tab", "1000-12-01", "1000-12-08", { fechaVenta: FUERA_VENTA }],
    [
      "venta en el año 9999",
      "9999-12-31",
      "2026-03-18",
      { fechaVenta: "La venta no puede ser en una fecha que todavía no llegó.", primerVencimiento: "La primera cuota tiene que vencer después del día de la venta." },
    ],
    ["venta de hace diez años justos", "2016-03-11", "2016-04-11", {}],
    ["venta de hace diez años y un día", "2016-03-10", "2016-04-10", { fechaVenta: FUERA_VENTA }],
    ["primera cuota en el año 9999", HOY, "9999-12-01", { primerVencimiento: FUERA_PRIMERA }],
    ["primera cuota en el año 1000", HOY, "1000-12-08", { primerVencimiento: "La primera cuota tiene que vencer después del día de la venta." }],
    ["primera cuota a un año justo", HOY, "2027-03-11", {}],
    ["primera cuota a un año y un día", HOY, "2027-03-12", { primerVencimiento: FUERA_PRIMERA }],
    ["29 de febrero de un año bisiesto, un año después", "2024-02-29", "2025-02-28", {}],
    ["29 de febrero de un año bisiesto, un año y un día después", "2024-02-29", "2025-03-01", { primerVencimiento: FUERA_PRIMERA }],
    ["29 de febrero de un año común", "2026-02-29", "2026-03-07", { fechaVenta: "Elegí la fecha de la venta." }],
    ["fin de mes a fin de mes", "2026-01-31", "2026-02-28", {}],
  ])("fechas: %s", (_caso, fechaVenta, primerVencimiento, errores) => {
    const r = revisar({ fechaVenta, primerVencimiento, frecuencia: "MENSUAL", numeroCuotas: "120" });
    expect(r.errores).toStrictEqual(errores);
    expect(r.cuerpo?.primerVencimiento ?? null).toBe(Object.keys(errores).length > 0 ? null : primerVencimiento);
  });

  it("el crédito que ya existía manda su corte y lo pagado", () => {
    expect(revisar({ migracion: true, pagadoAntes: "0", fechaCorte: HOY }).cuerpo?.migracion).toStrictEqual({ fechaCorte: HOY, pagadoAntes: 0 });
  });

  it("sin plan no hay vista previa: de contado no se simula", () => {
    expect(revisarVenta({ ...base(), precio: "300", prima: "300" }, clave).plan).toBeNull();
    expect(revisarVenta(base(), clave).plan).not.toBeNull();
  });
});
