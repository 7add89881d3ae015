// The entry forms' checks and the texts they show.
import { ErrorApi } from "../peticiones/errores";
import { soloDigitos } from "../peticiones/sesion/sesion";

export const CLAVE_MINIMA = 8;
const LARGO_CODIGO = 8;

// Something, an at sign, something, a dot and at least two more characters;
// the dot may be any one after the at sign that leaves two behind it.
const CORREO = /^[^\s@]+@[^\s@]+\.[^\s@]{2,}$/;

export function esCorreo(texto: string): boolean {
  return CORREO.test(texto.trim());
}

export function errorDeClave(clave: string, repeticion?: string): string | null {
  if (Array.from(clave).length < CLAVE_MINIMA) return `Usá al menos ${CLAVE_MINIMA} caracteres.`;
  if (repeticion !== undefined && repeticion !== clave) return "Las dos contraseñas no coinciden.";
  return null;
}

// Digits only, at most eight, written 1234 5678.
export function formatearCodigo(texto: string): string {
  const digitos = soloDigitos(texto).slice(0, LARGO_CODIGO);
  return digitos.length > 4 ? `${digitos.slice(0, 4)} ${digitos.slice(4)}` : digitos;
}

export function errorDeCodigo(texto: string): string | null {
  return soloDigitos(texto).length === LARGO_CODIGO ? null : `El código tiene ${LARGO_CODIGO} dígitos.`;
}

export function textoDeEspera(segundos: unknown): string {
  const n = typeof segundos === "number" && Number.isFinite(segundos) ? Math.max(1, Math.ceil(segundos)) : 60;
  if (n < 60) return `Por seguridad hay que esperar ${n} segundos antes de volver a intentar.`;
  const m = Math.ceil(n / 60);
  return `Por seguridad hay que esperar ${m} ${m === 1 ? "minuto" : "minutos"} antes de volver a intentar.`;
}

// The line under a failed submit: the back end's rate limit in words, else its
// message, else the screen's own sentence.
export function textoDeFalla(falla: unknown, alternativa: string, conEspera = true): string {
  if (!(falla instanceof ErrorApi)) return alternativa;
  if (conEspera && falla.codigo === "espera") return textoDeEspera(falla.detalle.segundos);
  return falla.mensaje;
}
