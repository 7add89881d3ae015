// The credit records as the interface holds them, each built by its reader
// with defaults: a list item that lacks its client or its devices still makes
// a row, never the error screen. Money is whole minor units; dates are
// YYYY-MM-DD texts; instants are the back end's texts or milliseconds.
import { esObjeto } from "../errores";
import {
  lista,
  monto,
  montoONulo,
  numero,
  numeroONulo,
  objeto,
  texto,
  textoLleno,
  textoONulo,
  type Objeto,
} from "../lectura";

type Instante = string | number;
export type EstadoDeEquipo = "activo" | "restringido" | "sin-senal";

interface ClienteDelCredito {
  id: string;
  nombre: string;
  telefono: string | null;
}

export interface EquipoDelCredito {
  id: string;
  nombre: string;
  estado: EstadoDeEquipo;
  liberado: boolean;
  bloqueadoPorMora?: boolean;
}

interface Promesa {
  monto: number;
  fecha: string;
}

export interface TotalesDelCredito {
  pagado: number;
  saldoInicial: number;
  descontado: number;
  recargos: number;
  recargosPendientes: number;
  condonado: number;
}

interface MoraDelCredito {
  tipo: string;
  valor: number;
}

export interface Cuota {
  numero: number;
  vence: string;
  monto: number;
  pagado: number;
  descontado: number;
  recargo: number;
  recargoPagado: number;
  recargoCondonado: number;
  saldo: number;
  estado: string;
  diasAtraso: number;
  pagadaEn: string | null;
}

export interface Anulacion {
  en: Instante;
  motivo: string;
}

export interface Pago {
  id: string;
  recibo: string;
  numero: number;
  fecha: string;
  monto: number;
  metodo: string;
  referencia?: string;
  nota?: string;
  registradoPor: { id: string; nombre: string };
  registradoAt: string;
  anulado: Anulacion | null;
}

interface Ajuste {
  id: string;
  tipo: string;
  monto: number;
  fecha: string;
  motivo?: string;
  registradoPor?: { nombre: string };
  anulado: boolean;
}

export interface Gestion {
  id: string;
  tipo: string;
  resultado: string;
  promesaFecha?: string;
  promesaMonto?: number;
  nota?: string;
  createdAt: string;
  registradoPor: { nombre: string };
}

interface ReferenciaDeCredito {
  id: string;
  codigo: string;
}

// What every list, agenda and detail answer carries.
export interface CreditoBase {
  id: string;
  codigo: string;
  cliente: ClienteDelCredito;
  articulo: string;
  fechaVenta: string;
  estado?: string;
  estadoCobro: string;
  diasAtraso: number;
  saldo: number;
  total: number;
  vencido: number;
  proximoVence: string | null;
  proximoMonto: number | null;
  promesa: Promesa | null;
  equipos: EquipoDelCredito[];
  bloqueadoPorMora: boolean;
  pausaBloqueoHasta: string | null;
  saldoAFavor: number;
}

// What only the detail route carries.
interface DetalleDeCredito {
  totales: TotalesDelCredito;
  precio: number;
  prima: number;
  financiado: number;
  cargoFinanciamiento: number;
  primaMetodo: string;
  tasaBp: number | null;
  montoCuota: number | null;
  numeroCuotas: number;
  frecuencia: string;
  primerVencimiento: string;
  diasGracia: number;
  mora: MoraDelCredito;
  bloqueoAutomatico: boolean;
  notas: string | null;
  cuotas: Cuota[];
  pagos: Pago[];
  ajustes: Ajuste[];
  gestiones: Gestion[];
  anulado: Anulacion | null;
  reestructuradoEn: ReferenciaDeCredito | null;
  origen: ReferenciaDeCredito | null;
}

// A list item: detail members only when the answer had them.
export type Credito = CreditoBase & Partial<DetalleDeCredito>;
export type CreditoDetalle = CreditoBase & DetalleDeCredito;

export interface TotalesDeCreditos {
  cantidad: number;
  porCobrar: number;
  vencido: number;
  cobradoHoy: number;
  cobradoMes: number;
}

const ESTADOS_DE_EQUIPO: readonly string[] = ["activo", "restringido", "sin-senal"];

function leerEquipoDelCredito(valor: unknown): EquipoDelCredito | null {
  if (!esObjeto(valor)) return null;
  const equipo: EquipoDelCredito = {
    id: texto(valor.id),
    nombre: textoLleno(valor.nombre) ?? "Equipo",
    estado: ESTADOS_DE_EQUIPO.includes(valor.estado as string) ? (valor.estado as EstadoDeEquipo) : "activo",
    liberado: valor.liberado === true,
  };
  if (typeof valor.bloqueadoPorMora === "boolean") equipo.bloqueadoPorMora = valor.bloqueadoPorMora;
  return equipo;
}

function leerPromesa(valor: unknown): Promesa | null {
  if (!esObjeto(valor) || typeof valor.fecha !== "string") return null;
  return { monto: monto(valor.monto), fecha: valor.fecha };
}

const instante = (valor: unknown): Instante => (typeof valor === "number" && Number.isFinite(valor) ? valor : texto(valor));

export function leerAnulacion(valor: unknown): Anulacion | null {
  if (!esObjeto(valor)) return null;
  return { en: instante(valor.en), motivo: texto(valor.motivo) };
}

function leerReferencia(valor: unknown): ReferenciaDeCredito | null {
  if (!esObjeto(valor) || typeof valor.id !== "string") return null;
  return { id: valor.id, codigo: texto(valor.codigo) };
}

function leerCuota(valor: unknown): Cuota | null {
  if (!esObjeto(valor)) return null;
  return {
    numero: numero(valor.numero),
    vence: texto(valor.vence),
    monto: monto(valor.monto),
    pagado: monto(valor.pagado),
    descontado: monto(valor.descontado),
    recargo: monto(valor.recargo),
    recargoPagado: monto(valor.recargoPagado),
    recargoCondonado: monto(valor.recargoCondonado),
    saldo: monto(valor.saldo),
    estado: texto(valor.estado),
    diasAtraso: numero(valor.diasAtraso),
    pagadaEn: textoONulo(valor.pagadaEn),
  };
}

export function leerPago(valor: unknown): Pago | null {
  if (!esObjeto(valor)) return null;
  const quien = objeto(valor.registradoPor);
  const pago: Pago = {
    id: texto(valor.id),
    recibo: texto(valor.recibo),
    numero: numero(valor.numero),
    fecha: texto(valor.fecha),
    monto: monto(valor.monto),
    metodo: texto(valor.metodo),
    registradoPor: { id: texto(quien.id), nombre: texto(quien.nombre) },
    registradoAt: texto(valor.registradoAt),
    anulado: leerAnulacion(valor.anulado),
  };
  const referencia = textoLleno(valor.referencia);
  const nota = textoLleno(valor.nota);
  if (referencia !== null) pago.referencia = referencia;
  if (nota !== null) pago.nota = nota;
  return pago;
}

function leerAjuste(valor: unknown): Ajuste | null {
  if (!esObjeto(valor)) return null;
  const ajuste: Ajuste = {
    id: texto(valor.id),
    tipo: texto(valor.tipo),
    monto: monto(valor.monto),
    fecha: texto(valor.fecha),
    anulado: valor.anulado === true,
  };
  const motivo = textoLleno(valor.motivo);
  if (motivo !== null) ajuste.motivo = motivo;
  if (esObjeto(valor.registradoPor)) ajuste.registradoPor = { nombre: texto(valor.registradoPor.nombre) };
  return ajuste;
}

export function leerGestion(valor: unknown): Gestion | null {
  if (!esObjeto(valor)) return null;
  const gestion: Gestion = {
    id: texto(valor.id),
    tipo: texto(valor.tipo),
    resultado: texto(valor.resultado),
    createdAt: texto(valor.createdAt),
    registradoPor: { nombre: texto(objeto(valor.registradoPor).nombre) },
  };
  if (typeof valor.promesaFecha === "string") gestion.promesaFecha = valor.promesaFecha;
  const promesaMonto = montoONulo(valor.promesaMonto);
  if (promesaMonto !== null) gestion.promesaMonto = promesaMonto;
  const nota = textoLleno(valor.nota);
  if (nota !== null) gestion.nota = nota;
  return gestion;
}

function leerTotalesDelCredito(valor: unknown): TotalesDelCredito {
  const t = objeto(valor);
  return {
    pagado: monto(t.pagado),
    saldoInicial: monto(t.saldoInicial),
    descontado: monto(t.descontado),
    recargos: monto(t.recargos),
    recargosPendientes: monto(t.recargosPendientes),
    condonado: monto(t.condonado),
  };
}

function leerBase(c: Objeto): CreditoBase {
  const cliente = objeto(c.cliente);
  const base: CreditoBase = {
    id: texto(c.id),
    codigo: texto(c.codigo),
    cliente: { id: texto(cliente.id), nombre: texto(cliente.nombre), telefono: textoLleno(cliente.telefono) },
    articulo: texto(c.articulo),
    fechaVenta: texto(c.fechaVenta),
    estadoCobro: texto(c.estadoCobro),
    diasAtraso: numero(c.diasAtraso),
    saldo: monto(c.saldo),
    total: monto(c.total),
    vencido: monto(c.vencido),
    proximoVence: textoLleno(c.proximoVence),
    proximoMonto: montoONulo(c.proximoMonto),
    promesa: leerPromesa(c.promesa),
    equipos: lista(c.equipos, leerEquipoDelCredito),
    bloqueadoPorMora: c.bloqueadoPorMora === true,
    pausaBloqueoHasta: textoLleno(c.pausaBloqueoHasta),
    saldoAFavor: monto(c.saldoAFavor),
  };
  if (typeof c.estado === "string") base.estado = c.estado;
  return base;
}

function leerDetalle(c: Objeto): DetalleDeCredito {
  const mora = objeto(c.mora);
  const precio = monto(c.precio);
  const prima = monto(c.prima);
  return {
    totales: leerTotalesDelCredito(c.totales),
    precio,
    prima,
    financiado: monto(c.financiado, precio - prima),
    cargoFinanciamiento: monto(c.cargoFinanciamiento),
    primaMetodo: texto(c.primaMetodo),
    tasaBp: numeroONulo(c.tasaBp),
    montoCuota: montoONulo(c.montoCuota),
    numeroCuotas: numero(c.numeroCuotas),
    frecuencia: texto(c.frecuencia),
    primerVencimiento: texto(c.primerVencimiento),
    diasGracia: numero(c.diasGracia),
    mora: { tipo: texto(mora.tipo, "NINGUNO"), valor: monto(mora.valor) },
    bloqueoAutomatico: c.bloqueoAutomatico === true,
    notas: textoLleno(c.notas),
    cuotas: lista(c.cuotas, leerCuota),
    pagos: lista(c.pagos, leerPago),
    ajustes: lista(c.ajustes, leerAjuste),
    gestiones: lista(c.gestiones, leerGestion),
    anulado: leerAnulacion(c.anulado),
    reestructuradoEn: leerReferencia(c.reestructuradoEn),
    origen: leerReferencia(c.origen),
  };
}

// A list item: its detail members are kept only when the answer had them, so a
// rule that depends on one (the payments, the totals) can tell "not sent" apart.
export function leerCredito(valor: unknown): Credito {
  const c = objeto(valor);
  const credito: Credito = leerBase(c);
  const detalle = leerDetalle(c);
  for (const clave of Object.keys(detalle) as (keyof DetalleDeCredito)[]) {
    if (c[clave] !== undefined && c[clave] !== null) Object.assign(credito, { [clave]: detalle[clave] });
  }
  return credito;
}

export function leerCreditoDetalle(valor: unknown): CreditoDetalle {
  const c = objeto(valor);
  return { ...leerBase(c), ...leerDetalle(c) };
}

// Items without an id cannot be opened or keyed, so a list leaves them out.
export function leerCreditos(valor: unknown): Credito[] {
  return lista(valor, (item) => (esObjeto(item) && textoLleno(item.id) !== null ? leerCredito(item) : null));
}

export function leerTotalesDeCreditos(valor: unknown): TotalesDeCreditos {
  const t = objeto(valor);
  return {
    cantidad: numero(t.cantidad),
    porCobrar: monto(t.porCobrar),
    vencido: monto(t.vencido),
    cobradoHoy: monto(t.cobradoHoy),
    cobradoMes: monto(t.cobradoMes),
  };
}
