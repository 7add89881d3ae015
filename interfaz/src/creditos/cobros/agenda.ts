// Today's agenda as one list, the local search over it, and the texts of a
// dashboard row: when its next instalment falls due and why it is on today's list.
import { textoDias } from "../../peticiones/creditos/enumeraciones";
import { normalizarTexto } from "../../peticiones/creditos/textos";
import type { Agenda } from "../../peticiones/creditos/planes";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { diasEntre, esFechaValida, formatearFecha, sumarDias } from "../../peticiones/fechas";

type MotivoDeAgenda = "promesa" | "vence" | "atrasado" | "liberar";

export interface FilaDeCobro {
  credito: Credito;
  // Only for rows of today's agenda.
  motivo: MotivoDeAgenda | null;
}

// Promises first, then what falls due today, then the late ones (most days
// first), then the paid ones whose phone waits for release; a credit on
// several lists keeps its first reason.
export function filasDeAgenda(agenda: Agenda): FilaDeCobro[] {
  const atrasados = [...agenda.atrasados].sort((a, b) => b.diasAtraso - a.diasAtraso);
  const grupos: [MotivoDeAgenda, readonly Credito[]][] = [
    ["promesa", agenda.promesasHoy],
    ["vence", agenda.vencenHoy],
    ["atrasado", atrasados],
    ["liberar", agenda.porLiberar],
  ];
  const vistos = new Set<string>();
  const filas: FilaDeCobro[] = [];
  for (const [motivo, creditos] of grupos) {
    for (const credito of creditos) {
      if (vistos.has(credito.id)) continue;
      vistos.add(credito.id);
      filas.push({ credito, motivo });
    }
  }
  return filas;
}

const soloDigitos = (texto: string) => texto.replace(/\D/g, "");

// The agenda is searched here, at once, as typed. Four or more digits also
// find a phone by its digits; the name, code and article are always searched,
// so a code such as C-0012 is found too.
export function coincideEnAgenda(credito: Credito, texto: string): boolean {
  const buscado = normalizarTexto(texto);
  if (buscado === "") return true;
  const digitos = soloDigitos(texto);
  if (digitos.length >= 4 && soloDigitos(credito.cliente.telefono ?? "").includes(digitos)) return true;
  return [credito.cliente.nombre, credito.codigo, credito.articulo].some((campo) => normalizarTexto(campo).includes(buscado));
}

export function textoDeMotivo(motivo: MotivoDeAgenda | null, puedeLiberar: boolean): string | null {
  switch (motivo) {
    case "promesa":
      return "Prometió pagar hoy";
    case "vence":
      return "Vence hoy";
    case "liberar":
      return puedeLiberar ? "Terminó de pagar: liberar el equipo" : "Terminó de pagar: lo libera un administrador";
    default:
      return null;
  }
}

interface ProximaCuota {
  texto: string;
  detalle: string | null;
  urgente: boolean;
}

export function proximaCuota(credito: Credito, hoy: string, clave: string): ProximaCuota {
  const { estadoCobro, vencido, diasAtraso, proximoVence, proximoMonto } = credito;
  const sinDetalle = (texto: string): ProximaCuota => ({ texto, detalle: null, urgente: false });
  if (estadoCobro === "PAGADO") return sinDetalle("Terminó de pagar");
  if (estadoCobro === "ANULADO") return sinDetalle("Crédito anulado");
  if (estadoCobro === "REESTRUCTURADO") return sinDetalle("Pasó a un crédito nuevo");
  if (vencido > 0 && diasAtraso > 0 && esFechaValida(hoy)) {
    return {
      texto: `Vencido desde ${formatearFecha(sumarDias(hoy, -diasAtraso))}`,
      detalle: `${formatearMonto(vencido, clave)} · ${textoDias(diasAtraso)}`,
      urgente: true,
    };
  }
  if (proximoVence !== null) {
    const dias = esFechaValida(hoy) ? diasEntre(hoy, proximoVence) : Number.NaN;
    const texto = dias === 0 ? "Vence hoy" : dias === 1 ? "Vence mañana" : `Próxima cuota ${formatearFecha(proximoVence)}`;
    return { texto, detalle: proximoMonto === null ? null : formatearMonto(proximoMonto, clave), urgente: dias <= 0 };
  }
  return sinDetalle("Sin cuotas pendientes");
}

const enPlural = (n: number, uno: string, varios: string) => `${n} ${n === 1 ? uno : varios}`;

// The line under the title: today's date, and how many there are to attend
// (today's agenda) or in all (with the totals).
export function resumenDeCobros(hoy: string, filtroHoy: boolean, filasHoy: number, cantidad: number | null): string {
  const fecha = formatearFecha(hoy);
  if (filtroHoy && filasHoy > 0) return `${fecha} · ${enPlural(filasHoy, "crédito para atender", "créditos para atender")}`;
  if (cantidad !== null) return `${fecha} · ${enPlural(cantidad, "crédito", "créditos")}`;
  return fecha;
}
