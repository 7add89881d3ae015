// The back end's credit and payment routes: each call builds its route and
// body here and reads the answer with its record's reader. Every money write
// takes its idempotency key as an argument, so none can be sent without one.
import { pedirApi } from "../api";
import { ErrorApi } from "../errores";
import { objeto, textoLleno, textos } from "../lectura";
import { conConsulta, segmento } from "../rutas";
import { leerAcciones, type AccionesDelCobro } from "./acciones";
import { leerDatosContrato, leerDatosRecibo, type DatosContrato, type DatosRecibo } from "./documentos";
import { esCreditoAbierto, type MetodoDePago, type TipoDeAjuste } from "./enumeraciones";
import { leerLiquidacion, leerPlanSimulado, type Liquidacion, type PlanDeCredito, type PlanSimulado } from "./planes";
import {
  leerCredito,
  leerCreditoDetalle,
  leerCreditos,
  leerGestion,
  leerPago,
  leerTotalesDeCreditos,
  type Credito,
  type CreditoDetalle,
  type Gestion,
  type Pago,
  type TotalesDeCreditos,
} from "./registros";

interface FiltroDeCreditos {
  estado?: string;
  q?: string;
  clienteId?: string;
  cursor?: string | null;
}

interface PaginaDeCreditos {
  items: Credito[];
  siguiente: string | null;
  totales: TotalesDeCreditos;
}

export interface CuerpoNuevoCredito extends PlanDeCredito {
  clienteId: string;
  articulo: string;
  fechaVenta: string;
  primaMetodo: MetodoDePago;
  diasGracia: number;
  mora: { tipo: "NINGUNO" | "FIJO" | "PORCENTAJE"; valor: number };
  bloqueoAutomatico: boolean;
  deviceIds?: string[];
  notas?: string;
  migracion?: { fechaCorte: string; pagadoAntes: number };
}

// Only the members that changed; `notas` null clears the notes.
export interface CambiosDeCredito {
  articulo?: string;
  notas?: string | null;
  bloqueoAutomatico?: boolean;
  deviceIds?: string[];
}

// Without `fecha` the back end takes its own today (the mobile collector).
export interface CuerpoPago {
  monto: number;
  metodo: string;
  fecha?: string;
  referencia?: string;
  nota?: string;
}

export interface CuerpoAjuste {
  tipo: TipoDeAjuste;
  monto: number;
  motivo: string;
}

interface CuerpoLiquidacion {
  monto: number;
  metodo: string;
  referencia?: string;
}

export interface CuerpoGestion {
  tipo: string;
  resultado: string;
  nota?: string;
  promesaFecha?: string;
  promesaMonto?: number;
}

export interface MovimientoDeCobro {
  credito: Credito;
  acciones: AccionesDelCobro;
}

export interface ResultadoDePago extends MovimientoDeCobro {
  pago: Pago;
}

export interface ResultadoDeLiquidacion extends MovimientoDeCobro {
  pago: Pago | null;
}

const rutaDeCredito = (id: string, resto = "") => `/api/creditos/${segmento(id)}${resto}`;

function exigirClave(idempotencia: string): void {
  if (idempotencia.trim() === "") throw new ErrorApi({ tipo: "rechazado", codigo: "sin_idempotencia" });
}

function movimiento(respuesta: unknown): MovimientoDeCobro {
  const r = objeto(respuesta);
  return { credito: leerCredito(r.credito), acciones: leerAcciones(r.acciones) };
}

const pagoDe = (valor: unknown): Pago => leerPago(valor) ?? leerPago({})!;

export async function listarCreditos(filtro: FiltroDeCreditos = {}): Promise<PaginaDeCreditos> {
  const { estado, q, clienteId, cursor } = filtro;
  const r = objeto(await pedirApi(conConsulta("/api/creditos", { estado, q: q?.trim(), clienteId, cursor })));
  return { items: leerCreditos(r.items), siguiente: textoLleno(r.siguiente), totales: leerTotalesDeCreditos(r.totales) };
}

// Enough pages for any shop; a server that kept answering a next page would
// otherwise hold the enrolment's sale list for ever.
const PAGINAS_SIN_EQUIPO = 200;

// The open sales whose devices are all released or that never had one: the
// ones a newly enrolled phone can be tied to. Every page is read, since the
// sale of a phone enrolled today may be an old one.
export async function creditosSinEquipo(q?: string): Promise<Credito[]> {
  const todos: Credito[] = [];
  const vistos = new Set<string>();
  let cursor: string | undefined;
  for (let pagina = 0; pagina < PAGINAS_SIN_EQUIPO; pagina++) {
    const { items, siguiente } = await listarCreditos({ q, cursor });
    todos.push(...items);
    if (siguiente === null || vistos.has(siguiente)) break;
    vistos.add(siguiente);
    cursor = siguiente;
  }
  return todos.filter((c) => esCreditoAbierto(c.estadoCobro) && c.equipos.every((e) => e.liberado));
}

export async function traerCredito(id: string): Promise<CreditoDetalle> {
  const credito = leerCreditoDetalle(await pedirApi(rutaDeCredito(id)));
  if (credito.id === "") throw new ErrorApi({ tipo: "servidor" });
  return credito;
}

export async function simularPlan(plan: PlanDeCredito, fechaVenta?: string): Promise<PlanSimulado> {
  const cuerpo = fechaVenta === undefined ? plan : { ...plan, fechaVenta };
  return leerPlanSimulado(await pedirApi("/api/creditos/simular", "POST", cuerpo));
}

export async function traerLiquidacion(id: string, hoy: string): Promise<Liquidacion> {
  return leerLiquidacion(await pedirApi(conConsulta(rutaDeCredito(id, "/liquidacion"), { fecha: hoy })));
}

export async function traerRecibo(pagoId: string): Promise<DatosRecibo> {
  return leerDatosRecibo(await pedirApi(`/api/pagos/${segmento(pagoId)}/recibo`));
}

export async function traerDocumento(creditoId: string): Promise<DatosContrato> {
  return leerDatosContrato(await pedirApi(rutaDeCredito(creditoId, "/documento")));
}

export async function crearCredito(cuerpo: CuerpoNuevoCredito, idempotencia: string): Promise<Credito> {
  exigirClave(idempotencia);
  return leerCredito(await pedirApi("/api/creditos", "POST", { ...cuerpo, idempotencia }));
}

export async function cambiarCredito(id: string, cambios: CambiosDeCredito): Promise<Credito> {
  return leerCredito(await pedirApi(rutaDeCredito(id), "PATCH", cambios));
}

export async function anularCredito(id: string, motivo: string): Promise<Credito> {
  return leerCredito(await pedirApi(rutaDeCredito(id, "/anular"), "POST", { motivo }));
}

export async function reestructurarCredito(
  id: string,
  plan: PlanDeCredito,
  motivo: string,
  idempotencia: string,
): Promise<Credito> {
  exigirClave(idempotencia);
  return leerCredito(await pedirApi(rutaDeCredito(id, "/reestructurar"), "POST", { ...plan, motivo, idempotencia }));
}

export async function registrarPago(id: string, cuerpo: CuerpoPago, idempotencia: string): Promise<ResultadoDePago> {
  exigirClave(idempotencia);
  const respuesta = await pedirApi(rutaDeCredito(id, "/pagos"), "POST", { ...cuerpo, idempotencia });
  return { pago: pagoDe(objeto(respuesta).pago), ...movimiento(respuesta) };
}

export async function anularPago(pagoId: string, motivo: string): Promise<MovimientoDeCobro> {
  return movimiento(await pedirApi(`/api/pagos/${segmento(pagoId)}/anular`, "POST", { motivo }));
}

export async function registrarAjuste(id: string, cuerpo: CuerpoAjuste, idempotencia: string): Promise<MovimientoDeCobro> {
  exigirClave(idempotencia);
  return movimiento(await pedirApi(rutaDeCredito(id, "/ajustes"), "POST", { ...cuerpo, idempotencia }));
}

export async function liquidarCredito(
  id: string,
  cuerpo: CuerpoLiquidacion,
  idempotencia: string,
): Promise<ResultadoDeLiquidacion> {
  exigirClave(idempotencia);
  const respuesta = await pedirApi(rutaDeCredito(id, "/liquidar"), "POST", { ...cuerpo, idempotencia });
  return { pago: leerPago(objeto(respuesta).pago), ...movimiento(respuesta) };
}

// A collection action is not money, but its promise pauses automatic locking:
// it carries a key too, so a retry after a lost answer records it once.
export async function registrarGestion(id: string, cuerpo: CuerpoGestion, idempotencia: string): Promise<Gestion> {
  exigirClave(idempotencia);
  const respuesta = await pedirApi(rutaDeCredito(id, "/gestiones"), "POST", { ...cuerpo, idempotencia });
  return leerGestion(respuesta) ?? leerGestion({})!;
}

export async function bloquearPorMora(id: string, motivo?: string): Promise<string[]> {
  const cuerpo = motivo === undefined ? {} : { motivo };
  return textos(objeto(await pedirApi(rutaDeCredito(id, "/bloquear"), "POST", cuerpo)).commandIds);
}

export async function desbloquearCredito(id: string, motivo: string, pausaHasta?: string): Promise<string[]> {
  const cuerpo = pausaHasta === undefined ? { motivo } : { motivo, pausaHasta };
  return textos(objeto(await pedirApi(rutaDeCredito(id, "/desbloquear"), "POST", cuerpo)).commandIds);
}
