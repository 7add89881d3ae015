// The sentences of the credit action dialogs that depend on the credit: whom
// a lock or unlock reaches, the arrears notice, how a locked phone comes back,
// the motive a lock is recorded with, and what an annulment does.
import { enMora, textoDias } from "../../peticiones/creditos/enumeraciones";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";

type ConEquipos = Pick<Credito, "equipos">;

export function fraseDeEquipos(cantidad: number): string {
  return cantidad > 1 ? `los ${cantidad} equipos` : "el equipo";
}

// The devices a lock would reach: not released and not already locked (at least one).
export function equiposPorBloquear(credito: ConEquipos): number {
  return Math.max(1, credito.equipos.filter((e) => !e.liberado && e.estado !== "restringido").length);
}

// The devices an unlock would reach: not released and locked (at least one).
export function equiposPorDesbloquear(credito: ConEquipos): number {
  return Math.max(1, credito.equipos.filter((e) => !e.liberado && e.estado === "restringido").length);
}

function equiposSinLiberar(credito: ConEquipos): number {
  return credito.equipos.filter((e) => !e.liberado).length;
}

// "En mora hace 5 días, con L 100.00 vencidos." for a credit late or in mora; else null.
export function avisoDeAtraso(credito: Pick<Credito, "estadoCobro" | "diasAtraso" | "vencido">, clave: string): string | null {
  if (!enMora(credito.estadoCobro)) return null;
  const estado = credito.estadoCobro === "EN_MORA" ? "En mora" : "Atrasado";
  const hace = credito.diasAtraso > 0 ? ` hace ${textoDias(credito.diasAtraso)}` : "";
  const cierre = credito.vencido > 0 ? `, con ${formatearMonto(credito.vencido, clave)} vencidos.` : ".";
  return `${estado}${hace}${cierre}`;
}

// How a phone locked for arrears comes back, by the business's collection policy.
export function comoSeDesbloquea(estadoCobro: string, desbloquearAlPagar: boolean): string {
  if (!desbloquearAlPagar) return "Cuando se ponga al día, lo desbloqueás desde el crédito o desde la lista de equipos.";
  if (estadoCobro === "EN_MORA") return "Cuando un pago lo saque de la mora, se desbloquea solo al registrar el pago.";
  if (estadoCobro === "ATRASADO") return "Cuando se ponga al día, se desbloquea solo al registrar el pago.";
  return "Como no tiene cuotas vencidas, cobrar la cuota siguiente no lo desbloquea: lo desbloqueás vos desde el crédito o desde la lista de equipos.";
}

// The motive a lock for arrears is recorded with (the word stays "días" for one).
export function motivoDeBloqueo(credito: Pick<Credito, "diasAtraso" | "codigo">): string {
  return credito.diasAtraso > 0 ? `Mora de ${credito.diasAtraso} días (${credito.codigo})` : `Bloqueo por cobro (${credito.codigo})`;
}

export function notaDePromesa(fecha: string, ultimoDia: string, maxDiasPromesa: number, valida: boolean): string {
  const hasta = formatearFecha(valida ? fecha : ultimoDia);
  return `Hasta el ${hasta} inclusive, el bloqueo automático no toca el equipo. Las promesas pueden ser de hasta ${maxDiasPromesa} ${maxDiasPromesa === 1 ? "día" : "días"}.`;
}

export function consecuenciasDeAnular(credito: Pick<Credito, "total" | "equipos">, clave: string): string[] {
  const lista = [
    `El crédito de ${formatearMonto(credito.total, clave)} deja de cobrarse y sale de lo que te deben.`,
    "Queda en el historial como anulado, con el motivo y quién lo hizo.",
  ];
  const equipos = equiposSinLiberar(credito);
  if (equipos > 0) {
    const quien = equipos === 1 ? "El equipo sigue" : `Los ${equipos} equipos siguen`;
    lista.push(`${quien} en tu lista. Si ya no corresponde administrarlo, liberalo desde Equipos.`);
  }
  lista.push("Si el cliente ya pagó algo, primero se anulan esos pagos.");
  return lista;
}
