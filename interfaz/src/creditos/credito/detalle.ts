// What the credit screen says about one credit, as plain functions: its
// summary rows, its conditions, the bands of a closed credit, the lock notes,
// a collection action's line and the payments in their order.
import { esCreditoAbierto, textoFrecuencia, textoMetodo, textoResultado, textoCanal } from "../../peticiones/creditos/enumeraciones";
import type { CreditoDetalle, Gestion, Pago } from "../../peticiones/creditos/registros";
import { textoCuotas, textoPorcentaje, textoRecargo } from "../../peticiones/creditos/textos";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";

interface FilaDeResumen {
  etiqueta: string;
  valor: string;
  resaltada?: boolean;
}

export function filasDeResumen(c: CreditoDetalle, hoy: string, clave: string): FilaDeResumen[] {
  const $ = (monto: number) => formatearMonto(monto, clave);
  const t = c.totales;
  const filas: (FilaDeResumen | false)[] = [
    { etiqueta: "Total del crédito", valor: $(c.total) },
    { etiqueta: "Pagado", valor: $(t.pagado) },
    t.saldoInicial > 0 && { etiqueta: "Pagado antes de Morvasta", valor: $(t.saldoInicial) },
    t.descontado > 0 && { etiqueta: "Descuentos", valor: $(t.descontado) },
    { etiqueta: "Saldo", valor: $(c.saldo) },
    c.vencido > 0 && { etiqueta: "Vencido", valor: $(c.vencido), resaltada: true },
    t.recargos > 0 && {
      etiqueta: "Recargos",
      valor: t.recargosPendientes > 0 ? `${$(t.recargos)} (${$(t.recargosPendientes)} sin pagar)` : $(t.recargos),
    },
    t.condonado > 0 && { etiqueta: "Recargos perdonados", valor: $(t.condonado) },
    c.saldoAFavor > 0 && { etiqueta: "Saldo a favor", valor: $(c.saldoAFavor) },
    c.diasAtraso > 0 && { etiqueta: "Días de atraso", valor: String(c.diasAtraso), resaltada: true },
    c.pausaBloqueoHasta !== null &&
      c.pausaBloqueoHasta >= hoy &&
      esCreditoAbierto(c.estadoCobro) && { etiqueta: "Sin bloqueo automático hasta", valor: formatearFecha(c.pausaBloqueoHasta) },
  ];
  return filas.filter((f): f is FilaDeResumen => f !== false);
}

// The line under the title: the article, the sale and the plan.
export function lineaDelPlan(c: CreditoDetalle, clave: string): string {
  const cuota = c.montoCuota ?? c.cuotas[0]?.monto ?? null;
  const plan = `${textoCuotas(c.numeroCuotas, c.frecuencia)}${cuota === null ? "" : ` de ${formatearMonto(cuota, clave)}`}`;
  return `${c.articulo} · Vendido el ${formatearFecha(c.fechaVenta)} · ${plan}`;
}

export function condiciones(c: CreditoDetalle, clave: string, bloqueoDelNegocio: boolean): string[] {
  const $ = (monto: number) => formatearMonto(monto, clave);
  const tasa = c.tasaBp !== null && c.tasaBp > 0 ? ` (${textoPorcentaje(c.tasaBp)})` : "";
  const bloqueo = !c.bloqueoAutomatico
    ? "Sin bloqueo automático"
    : bloqueoDelNegocio
      ? "Con bloqueo automático por mora"
      : "Con bloqueo automático, apagado hoy en la política del negocio";
  return [
    `Precio ${$(c.precio)}, prima ${$(c.prima)} (${textoMetodo(c.primaMetodo).toLowerCase()})`,
    `Financiado ${$(c.financiado)} + cargo ${$(c.cargoFinanciamiento)}${tasa}`,
    `${textoFrecuencia(c.frecuencia)}, primera cuota el ${formatearFecha(c.primerVencimiento)}`,
    `${c.diasGracia} ${c.diasGracia === 1 ? "día" : "días"} de gracia · ${textoRecargo(c.mora, clave) ?? "sin recargo por atraso"}`,
    bloqueo,
  ];
}

interface BandaDePagado {
  texto: string;
  // Only while some device is still administered without a release on its way.
  ofreceLiberar: boolean;
}

// A paid credit's band. A credit that never had a device (an imported one)
// says it is paid and nothing about a release.
export function bandaDePagado(c: CreditoDetalle, pendientes: ReadonlySet<string>): BandaDePagado {
  if (c.equipos.length === 0) return { texto: "Terminó de pagar.", ofreceLiberar: false };
  const vivos = c.equipos.filter((e) => !e.liberado);
  if (vivos.length === 0) return { texto: "Terminó de pagar. El equipo ya está liberado.", ofreceLiberar: false };
  const sinPendiente = vivos.filter((e) => !pendientes.has(e.id));
  if (sinPendiente.length === 0) {
    const quien = vivos.length === 1 ? "el equipo queda libre" : "los equipos quedan libres";
    return { texto: `Terminó de pagar. La liberación va en camino: ${quien} en cuanto el teléfono la confirme.`, ofreceLiberar: false };
  }
  const quien = sinPendiente.length === 1 ? "El equipo sigue administrado" : `Los ${sinPendiente.length} equipos siguen administrados`;
  return { texto: `Terminó de pagar. ${quien} hasta que lo liberes.`, ofreceLiberar: true };
}

// The devices locked for their arrears, by their own flag when any device
// carries one (or the device list's), else all when the credit's flag says so.
function bloqueadosPorMora(c: CreditoDetalle, lista: readonly Equipo[]) {
  const vivos = c.equipos.filter((e) => !e.liberado);
  const bandera = (id: string, propia: boolean | undefined) => propia ?? lista.find((e) => e.id === id)?.bloqueadoPorMora;
  const conBandera = vivos.some((e) => bandera(e.id, e.bloqueadoPorMora) !== undefined);
  return conBandera ? vivos.filter((e) => bandera(e.id, e.bloqueadoPorMora) === true) : c.bloqueadoPorMora ? vivos : [];
}

export function notaDeBloqueo(
  c: CreditoDetalle,
  lista: readonly Equipo[],
  estadoCobro: string,
  desbloquearAlPagar: boolean,
): string | null {
  const vivos = c.equipos.filter((e) => !e.liberado);
  const bloqueados = bloqueadosPorMora(c, lista);
  if (bloqueados.length === 0) return null;
  const inicio =
    bloqueados.length < vivos.length ? `Bloqueado por mora: ${bloqueados.map((e) => e.nombre).join(", ")}.` : "Bloqueado por mora.";
  if (!desbloquearAlPagar) return `${inicio} Cuando se ponga al día, desbloquealo desde acá.`;
  if (estadoCobro === "EN_MORA") return `${inicio} Se desbloquea solo cuando el crédito salga de la mora.`;
  if (estadoCobro === "ATRASADO") return `${inicio} Se desbloquea solo cuando un pago lo ponga al día.`;
  return `${inicio} Ya no tiene cuotas vencidas: el próximo pago no lo desbloquea solo. Si ya corresponde, desbloquealo desde acá.`;
}

export function lineaDeGestion(g: Gestion, clave: string): string {
  const canal = textoCanal(g.tipo);
  if (g.resultado === "PROMESA" && g.promesaFecha !== undefined) {
    const monto = g.promesaMonto === undefined ? "" : ` ${formatearMonto(g.promesaMonto, clave)}`;
    return `${canal}: prometió pagar${monto} el ${formatearFecha(g.promesaFecha)}`;
  }
  return `${canal}: ${textoResultado(g.resultado).toLowerCase()}`;
}

// Newest first by when they were recorded; on the same instant, the higher number first.
export function pagosEnOrden(pagos: readonly Pago[]): Pago[] {
  return [...pagos].sort((a, b) => (a.registradoAt === b.registradoAt ? b.numero - a.numero : a.registradoAt < b.registradoAt ? 1 : -1));
}

