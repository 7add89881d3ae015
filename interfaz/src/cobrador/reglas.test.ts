import { describe, expect, it } from "vitest";
import { leerCredito } from "../peticiones/creditos/registros";
import { cuentaDePagos, lineaDeCobro, seccionesDeAgenda } from "./agenda";
import { revisarGestionCobrador, type FormularioDeGestion } from "./gestion";
import { revisarMontoCobrado } from "./montoCobrado";

const HN = "HN";
// Amounts carry a no-break space after the symbol; the tables are written with a plain one.
const llano = <T,>(valor: T): T => JSON.parse(JSON.stringify(valor).replaceAll("\u00a0", " ")) as T;

describe("el monto cobrado", () => {
  it.each([
    ["", null, "Escribí cuánto te pagó.", false],
    ["   ", null, "Escribí cuánto te pagó.", false],
    ["abc", null, "Ese monto no se entiende. Escribilo como 1500 o 1,500.00.", false],
    ["-20", null, "Ese monto no se entiende. Escribilo como 1500 o 1,500.00.", false],
    ["0", 0, "El monto tiene que ser mayor que cero.", false],
    ["1,500.01", 150_001, "Es más que lo que debe. El saldo es L 1,500.00.", true],
    ["1,500.00", 150_000, null, false],
    ["25", 2_500, null, false],
  ])("«%s» → %s, %s", (texto, monto, problema, alEscribir) => {
    expect(llano(revisarMontoCobrado(texto, 150_000, HN))).toStrictEqual({ monto, problema, alEscribir });
  });
});

describe("la gestión del cobrador", () => {
  const ctx = { hoy: "2026-05-20", maxDiasPromesa: 7, clave: HN };
  const form = (cambios: Partial<FormularioDeGestion>): FormularioDeGestion => ({
    tipo: "VISITA",
    resultado: "PROMESA",
    fecha: "2026-05-22",
    monto: "500",
    nota: "",
    ...cambios,
  });

  it.each<[string, Partial<FormularioDeGestion>, number, string]>([
    ["sin resultado", { resultado: null }, 7, "Elegí qué pasó."],
    ["fecha vacía", { fecha: "" }, 7, "Elegí la fecha en que prometió pagar."],
    ["ayer", { fecha: "2026-05-19" }, 7, "La promesa no puede ser para un día que ya pasó."],
    ["un día después del límite", { fecha: "2026-05-28" }, 7, "La promesa puede ser como mucho hasta el 27 may 2026."],
    ["mañana con política de 0 días", { fecha: "2026-05-21" }, 0, "La promesa puede ser como mucho hasta el 20 may 2026."],
    ["monto cero", { monto: "0" }, 7, "Escribí cuánto prometió pagar."],
    ["monto ilegible", { monto: "mil" }, 7, "Escribí cuánto prometió pagar."],
  ])("%s", (_caso, cambios, maxDiasPromesa, problema) => {
    expect(revisarGestionCobrador(form(cambios), { ...ctx, maxDiasPromesa })).toStrictEqual({ problema, cuerpo: null });
  });

  it("una promesa del último día permitido lleva su fecha y su monto; la nota va recortada", () => {
    expect(revisarGestionCobrador(form({ fecha: "2026-05-27", nota: "  vuelve el viernes " }), ctx)).toStrictEqual({
      problema: null,
      cuerpo: { tipo: "VISITA", resultado: "PROMESA", nota: "vuelve el viernes", promesaFecha: "2026-05-27", promesaMonto: 50_000 },
    });
  });

  it("otro resultado no lleva promesa aunque el formulario tenga una fecha vieja, ni nota vacía", () => {
    expect(revisarGestionCobrador(form({ resultado: "NO_CONTESTA", fecha: "2020-01-01", nota: "  " }), ctx)).toStrictEqual({
      problema: null,
      cuerpo: { tipo: "VISITA", resultado: "NO_CONTESTA" },
    });
  });
});

describe("la agenda", () => {
  const c = (id: string, extra: Record<string, unknown> = {}) => leerCredito({ id, cliente: { nombre: id }, ...extra });
  const agenda = {
    fecha: "2026-05-20",
    promesasHoy: [c("a")],
    vencenHoy: [c("b"), c("a")],
    atrasados: [c("a"), c("c", { diasAtraso: 3, vencido: 100 }), c("d", { diasAtraso: 9, vencido: 50 }), c("e", { diasAtraso: 3, vencido: 900 })],
    porLiberar: [],
  };

  it("cada crédito en la primera sección que lo tiene; los atrasados por días y después por monto; sin secciones vacías", () => {
    const secciones = seccionesDeAgenda(agenda, true);
    expect(secciones.map((s) => [s.titulo, s.creditos.map((x) => x.id)])).toStrictEqual([
      ["Prometieron pagar hoy", ["a"]],
      ["Vencen hoy", ["b"]],
      ["Atrasados", ["d", "e", "c"]],
    ]);
  });

  it.each([
    [true, "Pagaron todo y el equipo sigue administrado. Se libera desde Morvasta para Windows o la web en computadora."],
    [false, "Pagaron todo y el equipo sigue administrado. Lo libera el dueño o un administrador."],
  ])("terminaron de pagar, para quien puede liberar: %s", (puede, texto) => {
    const [seccion] = seccionesDeAgenda({ ...agenda, promesasHoy: [], vencenHoy: [], atrasados: [], porLiberar: [c("z")] }, puede);
    expect(seccion?.explicacion).toBe(texto);
  });

  const hoy = "2026-05-20";
  it.each<[string, Record<string, unknown>, string, string]>([
    ["promesa de hoy aunque tenga vencido", { promesa: { monto: 30_000, fecha: hoy }, vencido: 99_000 }, "Prometió L 300.00 para hoy", "atencion"],
    ["promesa de otro día", { promesa: { monto: 30_000, fecha: "2026-05-22" }, vencido: 99_000 }, "Vencido L 990.00", "atencion"],
    ["vence hoy", { proximoVence: hoy, proximoMonto: 45_000, saldo: 90_000 }, "Vence hoy L 450.00", "normal"],
    ["cuota más adelante", { proximoVence: "2026-06-01", proximoMonto: 45_000, saldo: 90_000 }, "Cuota de L 450.00 el 1 jun 2026", "normal"],
    ["próxima sin monto", { proximoVence: "2026-06-01", saldo: 90_000 }, "Saldo L 900.00", "normal"],
    ["saldo cero", { saldo: 0 }, "Pagó todo", "normal"],
  ])("la línea de una tarjeta: %s", (_caso, datos, texto, tono) => {
    expect(llano(lineaDeCobro(c("x", datos), hoy, HN))).toStrictEqual({ texto, tono });
  });

  it.each([
    [[], ""],
    [[{ anulado: true }], ""],
    [[{ anulado: false }, { anulado: true }], " en 1 pago"],
    [[{ anulado: false }, { anulado: false }], " en 2 pagos"],
  ])("la cuenta de pagos del día %#", (pagos, texto) => {
    expect(cuentaDePagos(pagos)).toBe(texto);
  });
});
