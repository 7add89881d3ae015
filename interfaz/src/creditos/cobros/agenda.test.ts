import { describe, expect, it } from "vitest";
import type { Agenda } from "../../peticiones/creditos/planes";
import { formatearMonto } from "../../peticiones/dinero";
import { creditoDePrueba, HOY } from "../../pruebas/datosDePrueba";
import { coincideEnAgenda, filasDeAgenda, proximaCuota, resumenDeCobros, textoDeMotivo } from "./agenda";

// The money text as the business writes it (its space is a non-breaking one).
const L = (texto: string) => texto.replace("L ", formatearMonto(0, "HN").replace("0.00", ""));

const credito = (id: string, cambios: Parameters<typeof creditoDePrueba>[0] = {}) => creditoDePrueba({ id, codigo: `C-${id}`, ...cambios });

describe("la agenda de hoy en una lista", () => {
  it("una promesa de hoy que además está atrasada sale una vez, primera, como promesa; los atrasados por días", () => {
    const agenda: Agenda = {
      fecha: HOY,
      promesasHoy: [credito("p", { diasAtraso: 4 })],
      vencenHoy: [credito("v")],
      atrasados: [credito("a3", { diasAtraso: 3 }), credito("p", { diasAtraso: 4 }), credito("a40", { diasAtraso: 40 }), credito("v")],
      porLiberar: [credito("l"), credito("a3")],
    };
    expect(filasDeAgenda(agenda).map((f) => [f.credito.id, f.motivo])).toStrictEqual([
      ["p", "promesa"],
      ["v", "vence"],
      ["a40", "atrasado"],
      ["a3", "atrasado"],
      ["l", "liberar"],
    ]);
  });

  it.each([
    ["promesa", true, "Prometió pagar hoy"],
    ["vence", true, "Vence hoy"],
    ["atrasado", true, null],
    ["liberar", true, "Terminó de pagar: liberar el equipo"],
    ["liberar", false, "Terminó de pagar: lo libera un administrador"],
    [null, true, null],
  ] as const)("motivo %s (puede liberar: %s) → %s", (motivo, puede, texto) => {
    expect(textoDeMotivo(motivo, puede)).toBe(texto);
  });
});

describe("la búsqueda en la agenda", () => {
  const c = credito("x", {
    codigo: "C-0012",
    articulo: "Cámara digital",
    cliente: { id: "k", nombre: "María Ñúñez", telefono: "7777-8888" },
  });
  it.each([
    ["", true],
    ["   ", true],
    ["8888", true], // the phone's digits
    ["7777 8888", true],
    ["77778888", true],
    ["5555", false],
    ["camara", true], // the article without its accent
    ["CÁMARA", true],
    ["maria nunez", true],
    ["c-0012", true], // a code has four digits and is still found as a code
    ["0012", true],
    ["pedro", false],
  ])("«%s» → %s", (texto, sale) => {
    expect(coincideEnAgenda(c, texto)).toBe(sale);
  });

  it("cuatro dígitos que no están en el teléfono igual encuentran el código", () => {
    expect(coincideEnAgenda(credito("y", { codigo: "C-4321", cliente: { id: "k", nombre: "Ana", telefono: null } }), "4321")).toBe(true);
  });
});

describe("la próxima cuota de una fila", () => {
  const clave = "HN";
  it.each<[string, Parameters<typeof creditoDePrueba>[0], string, [string, string | null, boolean]]>([
    ["pagado", { estadoCobro: "PAGADO" }, HOY, ["Terminó de pagar", null, false]],
    ["anulado", { estadoCobro: "ANULADO" }, HOY, ["Crédito anulado", null, false]],
    ["reestructurado", { estadoCobro: "REESTRUCTURADO" }, HOY, ["Pasó a un crédito nuevo", null, false]],
    ["vencido hace 9 días", { vencido: 30000, diasAtraso: 9 }, HOY, ["Vencido desde 2 mar 2026", L("L 300.00 · 9 días"), true]],
    ["vencido hace 1 día", { vencido: 30000, diasAtraso: 1 }, HOY, ["Vencido desde 10 mar 2026", L("L 300.00 · 1 día"), true]],
    ["vence hoy", { vencido: 0, diasAtraso: 0, proximoVence: HOY, proximoMonto: 15000 }, HOY, ["Vence hoy", L("L 150.00"), true]],
    ["vence mañana", { vencido: 0, diasAtraso: 0, proximoVence: "2026-03-12" }, HOY, ["Vence mañana", L("L 300.00"), false]],
    ["más adelante", { vencido: 0, diasAtraso: 0, proximoVence: "2026-03-20", proximoMonto: null }, HOY, ["Próxima cuota 20 mar 2026", null, false]],
    ["vencido sin un hoy válido", { vencido: 30000, diasAtraso: 9, proximoVence: "2026-03-20" }, "", ["Próxima cuota 20 mar 2026", L("L 300.00"), false]],
    ["sin cuotas pendientes", { vencido: 0, diasAtraso: 0, proximoVence: null }, HOY, ["Sin cuotas pendientes", null, false]],
  ])("%s", (_caso, cambios, hoy, [texto, detalle, urgente]) => {
    expect(proximaCuota(creditoDePrueba(cambios), hoy, clave)).toStrictEqual({ texto, detalle, urgente });
  });
});

describe("el resumen bajo el título", () => {
  it.each([
    [true, 1, 40, "11 mar 2026 · 1 crédito para atender"],
    [true, 3, 40, "11 mar 2026 · 3 créditos para atender"],
    [true, 0, 40, "11 mar 2026 · 40 créditos"],
    [false, 5, 1, "11 mar 2026 · 1 crédito"],
    [false, 5, null, "11 mar 2026"],
  ] as const)("hoy: %s, filas %s, cantidad %s", (filtroHoy, filas, cantidad, texto) => {
    expect(resumenDeCobros(HOY, filtroHoy, filas, cantidad)).toBe(texto);
  });
});
