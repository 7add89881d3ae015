// The credit side's enumerations with their Spanish labels, and the small
// rules on a collection state that every credit and device view shares.
// A value newer than the interface is shown as itself, never dropped.

type EstadoCobro = "AL_DIA" | "POR_VENCER" | "ATRASADO" | "EN_MORA" | "PAGADO" | "ANULADO" | "REESTRUCTURADO";
export type Frecuencia = "SEMANAL" | "QUINCENAL" | "MENSUAL";
export type MetodoDePago = "EFECTIVO" | "TRANSFERENCIA" | "TARJETA" | "DEPOSITO" | "BILLETERA" | "OTRO";
export type CanalDeGestion = "LLAMADA" | "WHATSAPP" | "VISITA" | "SMS" | "OTRO";
export type ResultadoDeGestion = "PROMESA" | "NO_CONTESTA" | "PAGO_PARCIAL" | "NUMERO_EQUIVOCADO" | "SIN_INTENCION" | "OTRO";
export type TipoDeAjuste = "CONDONACION" | "DESCUENTO";
type EstadoCuota = "PAGADA" | "PARCIAL" | "PENDIENTE" | "VENCIDA";
export type FormaCargo = "ninguno" | "tasa" | "monto" | "cuota";
type TipoDeRecargo = "NINGUNO" | "FIJO" | "PORCENTAJE";
type TonoDeCobro = "al-dia" | "por-vencer" | "atrasado" | "cerrado";

interface Opcion<T extends string> {
  valor: T;
  texto: string;
}

const ESTADOS_COBRO: Record<EstadoCobro, { texto: string; frase: string; tono: TonoDeCobro }> = {
  AL_DIA: { texto: "Al día", frase: "Al día. No debe ninguna cuota.", tono: "al-dia" },
  POR_VENCER: {
    texto: "Por vencer",
    frase: "Por vencer. Tiene una cuota que vence en los próximos días.",
    tono: "por-vencer",
  },
  ATRASADO: {
    texto: "Atrasado",
    frase: "Atrasado. Tiene una cuota vencida, todavía dentro de los días de gracia.",
    tono: "atrasado",
  },
  EN_MORA: { texto: "En mora", frase: "En mora. Tiene cuotas vencidas y ya pasaron los días de gracia.", tono: "atrasado" },
  PAGADO: { texto: "Pagado", frase: "Pagado. Terminó de pagar el crédito.", tono: "cerrado" },
  ANULADO: { texto: "Anulado", frase: "Anulado. El crédito se canceló y no se cobra.", tono: "cerrado" },
  REESTRUCTURADO: {
    texto: "Reestructurado",
    frase: "Reestructurado. El saldo pasó a un crédito nuevo.",
    tono: "cerrado",
  },
};

function conocido<T extends string>(tabla: Record<T, unknown>, valor: string): valor is T {
  return Object.hasOwn(tabla, valor);
}

// A state outside the table, or none, has no label, sentence or tone of its
// own: its label and sentence are the value itself, and its tone class is
// empty.
export function textoEstadoCobro(estado: string): string {
  return conocido(ESTADOS_COBRO, estado) ? ESTADOS_COBRO[estado].texto : estado;
}

export function fraseEstadoCobro(estado: string): string {
  return conocido(ESTADOS_COBRO, estado) ? ESTADOS_COBRO[estado].frase : estado;
}

export function tonoEstadoCobro(estado: string): TonoDeCobro | "" {
  return conocido(ESTADOS_COBRO, estado) ? ESTADOS_COBRO[estado].tono : "";
}

const CERRADOS: ReadonlySet<string> = new Set(["PAGADO", "ANULADO", "REESTRUCTURADO"]);

export function esCreditoAbierto(estado: string): boolean {
  return !CERRADOS.has(estado);
}

// The states in which a device may be locked for arrears.
export function enMora(estado: string): boolean {
  return estado === "EN_MORA" || estado === "ATRASADO";
}

// Whether automatic locking would lock the credit's phone again by itself:
// only then does a pause after an unlock mean anything. The credit's own
// switch counts where the caller knows it (a list item may not carry it).
export function seBloqueaSolo(estado: string, bloqueoDelNegocio: boolean, bloqueoDelCredito?: boolean): boolean {
  return enMora(estado) && bloqueoDelNegocio && bloqueoDelCredito !== false;
}

export function textoDias(dias: number): string {
  return `${dias} ${dias === 1 ? "día" : "días"}`;
}

export const FRECUENCIAS: readonly Opcion<Frecuencia>[] = [
  { valor: "SEMANAL", texto: "Semanal" },
  { valor: "QUINCENAL", texto: "Quincenal" },
  { valor: "MENSUAL", texto: "Mensual" },
];

export const METODOS_DE_PAGO: readonly Opcion<MetodoDePago>[] = [
  { valor: "EFECTIVO", texto: "Efectivo" },
  { valor: "TRANSFERENCIA", texto: "Transferencia" },
  { valor: "TARJETA", texto: "Tarjeta" },
  { valor: "DEPOSITO", texto: "Depósito" },
  { valor: "BILLETERA", texto: "Billetera" },
  { valor: "OTRO", texto: "Otro" },
];

export const CANALES_DE_GESTION: readonly Opcion<CanalDeGestion>[] = [
  { valor: "LLAMADA", texto: "Llamada" },
  { valor: "WHATSAPP", texto: "WhatsApp" },
  { valor: "VISITA", texto: "Visita" },
  { valor: "SMS", texto: "Mensaje de texto" },
  { valor: "OTRO", texto: "Otro" },
];

export const RESULTADOS_DE_GESTION: readonly Opcion<ResultadoDeGestion>[] = [
  { valor: "PROMESA", texto: "Prometió pagar" },
  { valor: "NO_CONTESTA", texto: "No contestó" },
  { valor: "PAGO_PARCIAL", texto: "Pagó una parte" },
  { valor: "NUMERO_EQUIVOCADO", texto: "Número equivocado" },
  { valor: "SIN_INTENCION", texto: "No quiere pagar" },
  { valor: "OTRO", texto: "Otro" },
];

const TIPOS_DE_AJUSTE: readonly Opcion<TipoDeAjuste | "SALDO_INICIAL">[] = [
  { valor: "CONDONACION", texto: "Recargos perdonados" },
  { valor: "DESCUENTO", texto: "Descuento" },
  { valor: "SALDO_INICIAL", texto: "Pagado antes de Morvasta" },
];

const ESTADOS_CUOTA: readonly Opcion<EstadoCuota>[] = [
  { valor: "PAGADA", texto: "Pagada" },
  { valor: "PARCIAL", texto: "Abonada" },
  { valor: "PENDIENTE", texto: "Pendiente" },
  { valor: "VENCIDA", texto: "Vencida" },
];

export const FORMAS_CARGO: readonly Opcion<FormaCargo>[] = [
  { valor: "ninguno", texto: "Sin cargo" },
  { valor: "tasa", texto: "Tasa" },
  { valor: "monto", texto: "Monto fijo" },
  { valor: "cuota", texto: "Cuota fija" },
];

export const TIPOS_DE_RECARGO: readonly Opcion<TipoDeRecargo>[] = [
  { valor: "NINGUNO", texto: "Sin recargo" },
  { valor: "FIJO", texto: "Monto fijo" },
  { valor: "PORCENTAJE", texto: "Porcentaje" },
];

function etiqueta(lista: readonly Opcion<string>[], valor: string, otro: string): string {
  return lista.find((o) => o.valor === valor)?.texto ?? otro;
}

export const textoFrecuencia = (valor: string) => etiqueta(FRECUENCIAS, valor, valor);
export const textoMetodo = (valor: string) => etiqueta(METODOS_DE_PAGO, valor, valor);
export const textoCanal = (valor: string) => etiqueta(CANALES_DE_GESTION, valor, "Gestión");
export const textoResultado = (valor: string) => etiqueta(RESULTADOS_DE_GESTION, valor, "Otro");
export const textoTipoDeAjuste = (valor: string) => etiqueta(TIPOS_DE_AJUSTE, valor, valor);
export const textoEstadoCuota = (valor: string) => etiqueta(ESTADOS_CUOTA, valor, valor);
