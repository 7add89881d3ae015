// What the back end did, or suggests doing, with a credit's devices after a
// payment, a payment's annulment, an adjustment or a settlement. Anything it
// did not say clearly counts as nothing done and nothing suggested.
import { esObjeto } from "../errores";
import { lista, textoLleno, textos } from "../lectura";

export interface CodigoDesbloqueo {
  deviceId: string;
  equipo: string;
  codigo: string;
  formateado: string;
}

interface DesbloqueoOrdenado {
  commandIds: string[];
  codigo: string | null;
  formateado: string | null;
  codigos: CodigoDesbloqueo[];
}

export interface AccionesDelCobro {
  desbloqueo: DesbloqueoOrdenado | null;
  bloqueo: { commandIds: string[] } | null;
  sugerirDesbloquear: boolean;
  sugerirBloquear: boolean;
  sugerirLiberar: boolean;
}

const OCHO_DIGITOS = /^\d{8}$/;

export function formatearCodigo(codigo: string): string {
  return `${codigo.slice(0, 4)} ${codigo.slice(4)}`;
}

function leerCodigo(valor: unknown): CodigoDesbloqueo | null {
  if (!esObjeto(valor) || typeof valor.codigo !== "string" || !OCHO_DIGITOS.test(valor.codigo)) return null;
  return {
    deviceId: typeof valor.deviceId === "string" ? valor.deviceId : "",
    equipo: textoLleno(valor.equipo) ?? "Equipo",
    codigo: valor.codigo,
    formateado: typeof valor.formateado === "string" ? valor.formateado : formatearCodigo(valor.codigo),
  };
}

function leerDesbloqueo(valor: unknown): DesbloqueoOrdenado | null {
  if (!esObjeto(valor)) return null;
  const codigo = typeof valor.codigo === "string" && OCHO_DIGITOS.test(valor.codigo) ? valor.codigo : null;
  return {
    commandIds: textos(valor.commandIds),
    codigo,
    formateado: typeof valor.formateado === "string" ? valor.formateado : null,
    codigos: lista(valor.codigos, leerCodigo),
  };
}

export function leerAcciones(valor: unknown): AccionesDelCobro {
  if (!esObjeto(valor)) {
    return { desbloqueo: null, bloqueo: null, sugerirDesbloquear: false, sugerirBloquear: false, sugerirLiberar: false };
  }
  return {
    desbloqueo: leerDesbloqueo(valor.desbloqueo),
    bloqueo: esObjeto(valor.bloqueo) ? { commandIds: textos(valor.bloqueo.commandIds) } : null,
    sugerirDesbloquear: valor.sugerirDesbloquear === true,
    sugerirBloquear: valor.sugerirBloquear === true,
    sugerirLiberar: valor.sugerirLiberar === true,
  };
}
