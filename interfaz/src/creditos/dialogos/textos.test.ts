import { describe, expect, it } from "vitest";
import type { EquipoDelCredito } from "../../peticiones/creditos/registros";
import {
  avisoDeAtraso,
  comoSeDesbloquea,
  consecuenciasDeAnular,
  equiposPorBloquear,
  equiposPorDesbloquear,
  fraseDeEquipos,
  motivoDeBloqueo,
  notaDePromesa,
} from "./textos";

const eq = (estado: EquipoDelCredito["estado"], liberado = false): EquipoDelCredito => ({ id: estado, nombre: estado, estado, liberado });

describe("a cuántos equipos llega la orden", () => {
  it.each<[string, EquipoDelCredito[], string, string]>([
    ["ninguno: se habla de uno", [], "el equipo", "el equipo"],
    ["uno activo", [eq("activo")], "el equipo", "el equipo"],
    ["dos activos y uno bloqueado", [eq("activo"), eq("sin-senal"), eq("restringido")], "los 2 equipos", "el equipo"],
    ["dos bloqueados y uno liberado", [eq("restringido"), eq("restringido"), eq("restringido", true)], "el equipo", "los 2 equipos"],
  ])("%s", (_caso, equipos, bloquear, desbloquear) => {
    expect(fraseDeEquipos(equiposPorBloquear({ equipos }))).toBe(bloquear);
    expect(fraseDeEquipos(equiposPorDesbloquear({ equipos }))).toBe(desbloquear);
  });
});

it.each<[string, number, number, string | null]>([
  ["EN_MORA", 5, 30000, "En mora hace 5 días, con L\u00a0300.00 vencidos."],
  ["ATRASADO", 1, 1500, "Atrasado hace 1 día, con L\u00a015.00 vencidos."],
  ["EN_MORA", 0, 0, "En mora."],
  ["ATRASADO", 0, 2000, "Atrasado, con L\u00a020.00 vencidos."],
  ["AL_DIA", 0, 0, null],
  ["PAGADO", 3, 100, null],
])("aviso de atraso de %s, %i días, %i vencido", (estadoCobro, diasAtraso, vencido, texto) => {
  expect(avisoDeAtraso({ estadoCobro, diasAtraso, vencido }, "HN")).toBe(texto);
});

it.each<[string, boolean, string]>([
  ["EN_MORA", true, "Cuando un pago lo saque de la mora, se desbloquea solo al registrar el pago."],
  ["ATRASADO", true, "Cuando se ponga al día, se desbloquea solo al registrar el pago."],
  ["AL_DIA", true, "Como no tiene cuotas vencidas, cobrar la cuota siguiente no lo desbloquea: lo desbloqueás vos desde el crédito o desde la lista de equipos."],
  ["EN_MORA", false, "Cuando se ponga al día, lo desbloqueás desde el crédito o desde la lista de equipos."],
  ["AL_DIA", false, "Cuando se ponga al día, lo desbloqueás desde el crédito o desde la lista de equipos."],
])("cómo se desbloquea %s con desbloquearAlPagar %s", (estado, alPagar, texto) => {
  expect(comoSeDesbloquea(estado, alPagar)).toBe(texto);
});

it.each<[number, string]>([
  [0, "Bloqueo por cobro (C-0012)"],
  [1, "Mora de 1 días (C-0012)"],
  [5, "Mora de 5 días (C-0012)"],
])("motivo del bloqueo con %i días de atraso", (diasAtraso, motivo) => {
  expect(motivoDeBloqueo({ diasAtraso, codigo: "C-0012" })).toBe(motivo);
});

it.each<[string, string, number, boolean, string]>([
  ["la fecha elegida", "2026-03-13", 7, true, "Hasta el 13 mar 2026 inclusive, el bloqueo automático no toca el equipo. Las promesas pueden ser de hasta 7 días."],
  ["sin fecha válida, el último día", "", 7, false, "Hasta el 18 mar 2026 inclusive, el bloqueo automático no toca el equipo. Las promesas pueden ser de hasta 7 días."],
  ["un solo día", "2026-03-12", 1, true, "Hasta el 12 mar 2026 inclusive, el bloqueo automático no toca el equipo. Las promesas pueden ser de hasta 1 día."],
])("nota de la promesa: %s", (_caso, fecha, dias, valida, texto) => {
  expect(notaDePromesa(fecha, "2026-03-18", dias, valida)).toBe(texto);
});

describe("lo que hace anular", () => {
  const comunes = [
    "El crédito de L\u00a02,400.00 deja de cobrarse y sale de lo que te deben.",
    "Queda en el historial como anulado, con el motivo y quién lo hizo.",
  ];
  const pagos = "Si el cliente ya pagó algo, primero se anulan esos pagos.";
  it.each<[string, EquipoDelCredito[], string[]]>([
    ["sin equipos", [], [...comunes, pagos]],
    ["todos liberados", [eq("activo", true)], [...comunes, pagos]],
    ["uno", [eq("activo"), eq("activo", true)], [...comunes, "El equipo sigue en tu lista. Si ya no corresponde administrarlo, liberalo desde Equipos.", pagos]],
    ["dos", [eq("activo"), eq("restringido")], [...comunes, "Los 2 equipos siguen en tu lista. Si ya no corresponde administrarlo, liberalo desde Equipos.", pagos]],
  ])("%s", (_caso, equipos, lista) => {
    expect(consecuenciasDeAnular({ total: 240000, equipos }, "HN")).toStrictEqual(lista);
  });
});
