// Today's work as the collector reads it: the agenda's sections in the order
// of the visits most worth making, each credit once, and the one line a
// credit's card says about what to collect.
import type { Credito } from "../peticiones/creditos/registros";
import type { Agenda } from "../peticiones/creditos/planes";
import { formatearMonto } from "../peticiones/dinero";
import { formatearFecha } from "../peticiones/fechas";

type ClaveDeSeccion = "promesasHoy" | "vencenHoy" | "atrasados" | "porLiberar";

interface SeccionDeAgenda {
  clave: ClaveDeSeccion;
  titulo: string;
  explicacion: string;
  creditos: Credito[];
}

const TITULOS: Record<ClaveDeSeccion, [string, string]> = {
  promesasHoy: ["Prometieron pagar hoy", "Quedaron en pagar hoy. Es la visita con más chance."],
  vencenHoy: ["Vencen hoy", "Tienen una cuota que vence hoy."],
  atrasados: ["Atrasados", "Tienen cuotas vencidas. Primero los de más días."],
  porLiberar: ["Terminaron de pagar", ""],
};

function explicacionDeLiberar(puedeLiberar: boolean): string {
  return puedeLiberar
    ? "Pagaron todo y el equipo sigue administrado. Se libera desde Morvasta para Windows o la web en computadora."
    : "Pagaron todo y el equipo sigue administrado. Lo libera el dueño o un administrador.";
}

// Longest late first, then the largest overdue amount.
function porAtraso(a: Credito, b: Credito): number {
  return b.diasAtraso - a.diasAtraso || b.vencido - a.vencido;
}

export function seccionesDeAgenda(agenda: Agenda, puedeLiberar: boolean): SeccionDeAgenda[] {
  const vistos = new Set<string>();
  const secciones: SeccionDeAgenda[] = [];
  for (const clave of ["promesasHoy", "vencenHoy", "atrasados", "porLiberar"] as const) {
    const lista = clave === "atrasados" ? [...agenda.atrasados].sort(porAtraso) : agenda[clave];
    const creditos = lista.filter((c) => {
      if (vistos.has(c.id)) return false;
      vistos.add(c.id);
      return true;
    });
    if (creditos.length === 0) continue;
    const [titulo, explicacion] = TITULOS[clave];
    secciones.push({ clave, titulo, explicacion: clave === "porLiberar" ? explicacionDeLiberar(puedeLiberar) : explicacion, creditos });
  }
  return secciones;
}

interface LineaDeCobro {
  texto: string;
  tono: "atencion" | "normal";
}

export function lineaDeCobro(credito: Credito, hoy: string, clave: string): LineaDeCobro {
  const monto = (m: number) => formatearMonto(m, clave);
  const { promesa, vencido, proximoVence, proximoMonto, saldo } = credito;
  if (promesa !== null && promesa.fecha === hoy) return { texto: `Prometió ${monto(promesa.monto)} para hoy`, tono: "atencion" };
  if (vencido > 0) return { texto: `Vencido ${monto(vencido)}`, tono: "atencion" };
  if (proximoVence !== null && proximoMonto !== null) {
    const texto =
      proximoVence === hoy ? `Vence hoy ${monto(proximoMonto)}` : `Cuota de ${monto(proximoMonto)} el ${formatearFecha(proximoVence)}`;
    return { texto, tono: "normal" };
  }
  return { texto: saldo === 0 ? "Pagó todo" : `Saldo ${monto(saldo)}`, tono: "normal" };
}

// "Cobraste hoy" with the day's total and, when any, how many payments stand.
export function cuentaDePagos(pagos: readonly { anulado: boolean }[]): string {
  const n = pagos.filter((p) => !p.anulado).length;
  if (n === 0) return "";
  return n === 1 ? " en 1 pago" : ` en ${n} pagos`;
}
