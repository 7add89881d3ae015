import { describe, expect, it } from "vitest";
import { formatearMonto } from "../../peticiones/dinero";
import { HOY } from "../../pruebas/datosDePrueba";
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
    // How far back or ahead a date may go beyond these is the back end's to say.
    ["administrador, una venta del año 1000", { fechaVenta: "1000-12-01", primerVencimiento: "1000-12-08" }, true, {}],
    ["una primera cuota del año 9999", { primerVencimiento: "9999-12-01" }, true, {}],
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

  it("el crédito que ya existía manda su corte y lo pagado", () => {
    expect(revisar({ migracion: true, pagadoAntes: "0", fechaCorte: HOY }).cuerpo?.migracion).toStrictEqual({ fechaCorte: HOY, pagadoAntes: 0 });
  });

  it("sin plan no hay vista previa: de contado no se simula", () => {
    expect(revisarVenta({ ...base(), precio: "300", prima: "300" }, clave).plan).toBeNull();
    expect(revisarVenta(base(), clave).plan).not.toBeNull();
  });
});
