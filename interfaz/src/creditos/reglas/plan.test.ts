import { expect, it } from "vitest";
import { revisarPlan, type FormularioDePlan } from "./plan";

const FORM: FormularioDePlan = { numeroCuotas: "10", frecuencia: "MENSUAL", primerVencimiento: "2026-04-05", formaCargo: "ninguno", cargo: "" };
const CTX = { clave: "HN", fechaVenta: "2026-03-05" };
const PLAN = { precio: 30000, prima: 5000, numeroCuotas: 10, frecuencia: "MENSUAL", primerVencimiento: "2026-04-05" };

it.each<[string, number | null, number | null, Partial<FormularioDePlan>, Record<string, string>, object | null]>([
  ["sin cargo", 30000, 5000, {}, {}, PLAN],
  ["tasa", 30000, 5000, { formaCargo: "tasa", cargo: "1,15 %" }, {}, { ...PLAN, tasaBp: 115 }],
  ["tasa ilegible", 30000, 5000, { formaCargo: "tasa", cargo: "mucho" }, { cargo: "Escribí la tasa como porcentaje, por ejemplo 5 o 1.15." }, null],
  ["monto fijo", 30000, 5000, { formaCargo: "monto", cargo: "1,500" }, {}, { ...PLAN, cargoFinanciamiento: 150000 }],
  ["monto fijo vacío es cero", 30000, 5000, { formaCargo: "monto", cargo: " " }, {}, { ...PLAN, cargoFinanciamiento: 0 }],
  ["monto fijo ilegible", 30000, 5000, { formaCargo: "monto", cargo: "1.234.5" }, { cargo: "Revisá el cargo: no se entiende el monto." }, null],
  // 10 × 20 instalments do not cover a financed 250; 13 × 20 do.
  ["cuota que no alcanza", 25000, 0, { formaCargo: "cuota", cargo: "10", numeroCuotas: "20" }, { cargo: "Con esa cuota no alcanza a cubrir lo financiado. Subila o agregá cuotas." }, null],
  ["cuota que alcanza", 25000, 0, { formaCargo: "cuota", cargo: "20", numeroCuotas: "13" }, {}, { ...PLAN, precio: 25000, prima: 0, numeroCuotas: 13, montoCuota: 2000 }],
  ["cuota justa", 25000, 5000, { formaCargo: "cuota", cargo: "20", numeroCuotas: "10" }, {}, { ...PLAN, precio: 25000, montoCuota: 2000 }],
  ["cuota en cero", 25000, 0, { formaCargo: "cuota", cargo: "0" }, { cargo: "Escribí cuánto paga en cada cuota." }, null],
  ["cuota sin precio todavía", null, 0, { formaCargo: "cuota", cargo: "10", numeroCuotas: "2" }, {}, null],
  ["cero cuotas", 30000, 5000, { numeroCuotas: "0" }, { numeroCuotas: "Entre 1 y 120 cuotas." }, null],
  ["121 cuotas", 30000, 5000, { numeroCuotas: "121" }, { numeroCuotas: "Entre 1 y 120 cuotas." }, null],
  ["120 cuotas", 30000, 5000, { numeroCuotas: "120" }, {}, { ...PLAN, numeroCuotas: 120 }],
  ["primera cuota el día de la venta", 30000, 5000, { primerVencimiento: "2026-03-05" }, { primerVencimiento: "La primera cuota tiene que vencer después del día de la venta." }, null],
  ["primera cuota antes de la venta", 30000, 5000, { primerVencimiento: "2026-03-01" }, { primerVencimiento: "La primera cuota tiene que vencer después del día de la venta." }, null],
  ["primera cuota sin fecha", 30000, 5000, { primerVencimiento: "" }, { primerVencimiento: "Elegí la fecha de la primera cuota." }, null],
  ["sin precio", null, 5000, {}, {}, null],
  ["precio cero", 0, 0, {}, {}, null],
  ["prima igual al precio: venta de contado", 30000, 30000, {}, {}, null],
  ["sin prima todavía", 30000, null, {}, {}, null],
])("%s", (_caso, precio, prima, cambios, errores, plan) => {
  const r = revisarPlan(precio, prima, { ...FORM, ...cambios }, CTX);
  expect(r.errores).toStrictEqual(errores);
  expect(r.plan).toStrictEqual(plan);
});

it("sin fecha de venta válida, la primera cuota solo tiene que ser una fecha", () => {
  expect(revisarPlan(30000, 0, { ...FORM, primerVencimiento: "2020-01-01" }, { clave: "HN", fechaVenta: "" }).errores).toStrictEqual({});
});
