// The two enrolment records kept in the browser's storage per business: a
// guide left half-way, and an enrolment whose phone has the lock but has not
// yet registered. Neither holds the ticket. Storage that fails is ignored:
// the enrolment works without them.
import type { DatosDeAlta } from "../../peticiones/altas";
import { esObjeto } from "../../peticiones/errores";
import type { Telefono } from "../../peticiones/telefonos";

export interface AltaPendiente {
  telefono: Telefono;
  etiqueta: string;
  paso: number;
  cuando: number;
  alta?: DatosDeAlta;
}

export interface AltaEnCamino {
  altaId: string;
  etiqueta: string;
  serial: string;
  cuando: number;
  vencida?: boolean;
  rechazo?: string;
}

export const VIDA_PENDIENTE_MS = 129_600_000;
export const VIDA_EN_CAMINO_MS = 172_800_000;

const PREFIJO_PENDIENTE = "morvasta.alta-pendiente.";
const PREFIJO_EN_CAMINO = "morvasta.alta-en-camino.";

const clave = (prefijo: string, negocioId: string | null) => prefijo + (negocioId || "sin-negocio");

function leer<T>(llave: string, valido: (v: Record<string, unknown>) => boolean, vida: number, ahora: number): T | null {
  try {
    const texto = localStorage.getItem(llave);
    if (texto === null) return null;
    const valor: unknown = JSON.parse(texto);
    if (!esObjeto(valor) || !valido(valor)) return null;
    const cuando = typeof valor.cuando === "number" ? valor.cuando : 0;
    return ahora - cuando > vida ? null : (valor as T);
  } catch {
    return null;
  }
}

function escribir(llave: string, valor: object | null): void {
  try {
    if (valor === null) localStorage.removeItem(llave);
    else localStorage.setItem(llave, JSON.stringify(valor));
  } catch {
    // A full or forbidden storage only loses the reminder.
  }
}

export function leerPendiente(negocioId: string | null, ahora = Date.now()): AltaPendiente | null {
  return leer<AltaPendiente>(
    clave(PREFIJO_PENDIENTE, negocioId),
    (v) => esObjeto(v.telefono) && typeof v.paso === "number",
    VIDA_PENDIENTE_MS,
    ahora,
  );
}

export function guardarPendienteEn(negocioId: string | null, registro: AltaPendiente | null): void {
  escribir(clave(PREFIJO_PENDIENTE, negocioId), registro);
}

export function leerEnCamino(negocioId: string | null, ahora = Date.now()): AltaEnCamino | null {
  return leer<AltaEnCamino>(clave(PREFIJO_EN_CAMINO, negocioId), (v) => typeof v.altaId === "string", VIDA_EN_CAMINO_MS, ahora);
}

export function guardarEnCaminoEn(negocioId: string | null, registro: AltaEnCamino | null): void {
  escribir(clave(PREFIJO_EN_CAMINO, negocioId), registro);
}
