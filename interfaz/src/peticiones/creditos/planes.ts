// The plan of a new credit or a restructure, the back end's simulation of it,
// the settlement quote and today's agenda.
import { lista, monto, numero, objeto, texto } from "../lectura";
import { leerCreditos, type Credito } from "./registros";
import type { Frecuencia } from "./enumeraciones";

// At most one charge member: a rate on the financed amount, a fixed charge or
// an agreed instalment.
export interface PlanDeCredito {
  precio: number;
  prima: number;
  numeroCuotas: number;
  frecuencia: Frecuencia;
  primerVencimiento: string;
  tasaBp?: number;
  cargoFinanciamiento?: number;
  montoCuota?: number;
}

export interface CuotaDelPlan {
  numero: number;
  vence: string;
  monto: number;
}

export interface PlanSimulado {
  financiado: number;
  cargoFinanciamiento: number;
  total: number;
  montoCuota: number;
  cuotas: CuotaDelPlan[];
}

export interface Liquidacion {
  saldo: number;
  cargoNoDevengado: number;
  montoParaLiquidar: number;
}

export interface Agenda {
  fecha: string;
  promesasHoy: Credito[];
  vencenHoy: Credito[];
  atrasados: Credito[];
  porLiberar: Credito[];
}

export function leerCuotaDelPlan(valor: unknown): CuotaDelPlan | null {
  const c = objeto(valor);
  if (typeof c.vence !== "string") return null;
  return { numero: numero(c.numero), vence: c.vence, monto: monto(c.monto) };
}

export function leerPlanSimulado(valor: unknown): PlanSimulado {
  const p = objeto(valor);
  return {
    financiado: monto(p.financiado),
    cargoFinanciamiento: monto(p.cargoFinanciamiento),
    total: monto(p.total),
    montoCuota: monto(p.montoCuota),
    cuotas: lista(p.cuotas, leerCuotaDelPlan),
  };
}

export function leerLiquidacion(valor: unknown): Liquidacion {
  const l = objeto(valor);
  return { saldo: monto(l.saldo), cargoNoDevengado: monto(l.cargoNoDevengado), montoParaLiquidar: monto(l.montoParaLiquidar) };
}

export function leerAgenda(valor: unknown): Agenda {
  const a = objeto(valor);
  return {
    fecha: texto(a.fecha),
    promesasHoy: leerCreditos(a.promesasHoy),
    vencenHoy: leerCreditos(a.vencenHoy),
    atrasados: leerCreditos(a.atrasados),
    porLiberar: leerCreditos(a.porLiberar),
  };
}
