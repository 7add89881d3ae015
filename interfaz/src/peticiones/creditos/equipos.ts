// Which devices of the business's fleet can be tied to a credit, and where a
// device comes from when it last belonged to another one. The device's own
// `credito` is the back end's object as it came.
import { objeto, texto } from "../lectura";

export interface EquipoConCredito {
  liberado: boolean;
  credito: unknown;
}

// Closed for a reason other than being paid: the phone was never paid for.
const CERRADOS_SIN_PAGO: Readonly<Record<string, string>> = { ANULADO: "anulado", REESTRUCTURADO: "reestructurado" };

function creditoDe(equipo: EquipoConCredito): { id: string; codigo: string; estadoCobro: string } | null {
  if (equipo.credito === null || equipo.credito === undefined) return null;
  const c = objeto(equipo.credito);
  return { id: texto(c.id), codigo: texto(c.codigo), estadoCobro: texto(c.estadoCobro) };
}

export function creditosParaEquipo<T extends EquipoConCredito>(equipos: readonly T[], creditoId: string | null): T[] {
  return equipos.filter((equipo) => {
    if (equipo.liberado) return false;
    const credito = creditoDe(equipo);
    if (credito === null || credito.id === "") return true;
    return credito.id === creditoId || Object.hasOwn(CERRADOS_SIN_PAGO, credito.estadoCobro);
  });
}

export function procedenciaDeEquipo(equipo: EquipoConCredito, creditoId: string | null): string | null {
  const credito = creditoDe(equipo);
  if (credito === null || credito.id === "" || credito.id === creditoId) return null;
  const como = CERRADOS_SIN_PAGO[credito.estadoCobro] ?? "cerrado";
  return `Estaba en el crédito ${credito.codigo}, ${como}`;
}
