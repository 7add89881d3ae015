// What a client's file computes from their credits: the order they are
// listed in, what they owe across the open ones, and their phones, each once.
import { esCreditoAbierto } from "../../peticiones/creditos/enumeraciones";
import type { Credito, EquipoDelCredito } from "../../peticiones/creditos/registros";

// Open first, then the most days late, then the newest sale.
export function ordenarCreditos(creditos: readonly Credito[]): Credito[] {
  return [...creditos].sort((a, b) => {
    const abiertos = Number(esCreditoAbierto(b.estadoCobro)) - Number(esCreditoAbierto(a.estadoCobro));
    if (abiertos !== 0) return abiertos;
    if (a.diasAtraso !== b.diasAtraso) return b.diasAtraso - a.diasAtraso;
    return b.fechaVenta.localeCompare(a.fechaVenta);
  });
}

interface CifrasDelCliente {
  debe: number;
  vencido: number;
  cobrandose: number;
}

export function cifrasDelCliente(creditos: readonly Credito[]): CifrasDelCliente {
  const abiertos = creditos.filter((c) => esCreditoAbierto(c.estadoCobro));
  return {
    debe: abiertos.reduce((suma, c) => suma + c.saldo, 0),
    vencido: abiertos.reduce((suma, c) => suma + c.vencido, 0),
    cobrandose: abiertos.length,
  };
}

interface EquipoDelCliente {
  equipo: EquipoDelCredito;
  creditoId: string;
  codigo: string;
}

// Each phone once, under the first credit of the file's order; released ones last.
export function equiposDelCliente(ordenados: readonly Credito[]): EquipoDelCliente[] {
  const vistos = new Set<string>();
  const lista: EquipoDelCliente[] = [];
  for (const credito of ordenados) {
    for (const equipo of credito.equipos) {
      if (vistos.has(equipo.id)) continue;
      vistos.add(equipo.id);
      lista.push({ equipo, creditoId: credito.id, codigo: credito.codigo });
    }
  }
  return [...lista.filter((e) => !e.equipo.liberado), ...lista.filter((e) => e.equipo.liberado)];
}
