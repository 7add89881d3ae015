import { describe, expect, it } from "vitest";
import { fechaDelPago, revisarPago, ultimaFechaAnterior, type ContextoDePago, type FormularioDePago } from "./pago";

const HOY = "2026-03-05";
const FORM: FormularioDePago = { monto: "150", metodo: "EFECTIVO", fecha: HOY, referencia: "", nota: "" };
const CTX: ContextoDePago = { clave: "HN", hoy: HOY, puedeRetrofechar: false, saldo: 40000 };

describe("revisarPago", () => {
  it.each<[string, Partial<FormularioDePago>, Partial<ContextoDePago>, Record<string, string>]>([
    ["hoy", {}, {}, {}],
    ["ayer sin permiso", { fecha: "2026-03-04" }, {}, {}],
    ["hace dos días sin permiso: la fecha", { fecha: "2026-03-03" }, {}, { fecha: "Solo se puede anotar un pago de hoy o de ayer." }],
    ["hace dos días con permiso y sin nota: solo la nota", { fecha: "2026-03-03" }, { puedeRetrofechar: true }, { nota: "Para un pago de hace más de un día, contá en una nota por qué se anota tarde." }],
    ["hace dos días con permiso y nota en blanco", { fecha: "2026-03-03", nota: "   " }, { puedeRetrofechar: true }, { nota: "Para un pago de hace más de un día, contá en una nota por qué se anota tarde." }],
    ["hace dos días con permiso y nota", { fecha: "2026-03-03", nota: "se olvidó" }, { puedeRetrofechar: true }, {}],
    ["mañana", { fecha: "2026-03-06" }, { puedeRetrofechar: true }, { fecha: "El pago no puede ser de una fecha que todavía no llegó." }],
    ["fecha inválida", { fecha: "2026-02-30" }, {}, { fecha: "Elegí la fecha del pago." }],
    ["sin fecha", { fecha: "" }, {}, { fecha: "Elegí la fecha del pago." }],
    ["sin monto", { monto: "" }, {}, { monto: "Escribí cuánto pagó." }],
    ["monto cero", { monto: "0.00" }, {}, { monto: "Escribí cuánto pagó." }],
    ["monto ilegible", { monto: "1O0" }, {}, { monto: "Escribí cuánto pagó." }],
    ["más que el saldo", { monto: "400.01" }, {}, { monto: "Es más de lo que debe. El saldo es L\u00a0400.00." }],
    ["todo el saldo", { monto: "400" }, {}, {}],
    ["saldo en cero no topa", { monto: "999" }, { saldo: 0 }, {}],
    ["referencia larga", { referencia: ` ${"x".repeat(81)} ` }, {}, { referencia: "Hasta 80 letras." }],
    ["referencia de 80 con espacios", { referencia: `  ${"x".repeat(80)}  ` }, {}, {}],
    ["nota larga", { nota: "y".repeat(301) }, {}, { nota: "Hasta 300 letras." }],
  ])("%s", (_caso, cambios, ctx, errores) => {
    const { errores: obtenidos, cuerpo } = revisarPago({ ...FORM, ...cambios }, { ...CTX, ...ctx });
    expect(obtenidos).toStrictEqual(errores);
    expect(cuerpo === null).toBe(Object.keys(errores).length > 0);
  });

  it("el cuerpo lleva el monto en centavos y solo los textos no vacíos, recortados", () => {
    expect(revisarPago({ ...FORM, monto: "L 1,234.5", referencia: "  A-77 ", nota: " " }, { ...CTX, saldo: 200000 }).cuerpo).toStrictEqual({
      monto: 123450,
      metodo: "EFECTIVO",
      fecha: HOY,
      referencia: "A-77",
    });
  });
});

it.each<["hoy" | "ayer" | "otra", string]>([
  ["hoy", HOY],
  ["ayer", "2026-03-04"],
  ["otra", "2026-02-20"],
])("fechaDelPago %s", (eleccion, esperada) => {
  expect(fechaDelPago(eleccion, "2026-02-20", HOY)).toBe(esperada);
});

it("la otra fecha llega hasta hoy menos dos días, también al cambiar de mes", () => {
  expect(ultimaFechaAnterior("2026-03-01")).toBe("2026-02-27");
});
