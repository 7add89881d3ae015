// The client form as typed, its check before anything is sent, and the body
// it sends: names with single spaces, e-mail in lower case, empty as null,
// blank reference rows neither checked nor sent.
import { MAXIMO_REFERENCIAS, type Cliente, type CuerpoCliente } from "../../peticiones/clientes";

export interface ReferenciaEscrita {
  nombre: string;
  telefono: string;
  relacion: string;
}

export interface FormularioDeCliente {
  nombre: string;
  documento: string;
  correo: string;
  telefono: string;
  telefono2: string;
  direccion: string;
  notas: string;
  referencias: ReferenciaEscrita[];
}

interface ErroresDeCliente {
  nombre?: string;
  correo?: string;
  telefono?: string;
  telefono2?: string;
  // By row, for the rows that have one.
  referencias?: Record<number, string>;
  cantidad?: string;
}

export const REFERENCIA_VACIA: ReferenciaEscrita = { nombre: "", telefono: "", relacion: "" };

export function formularioDeCliente(cliente?: Cliente): FormularioDeCliente {
  return {
    nombre: cliente?.nombre ?? "",
    documento: cliente?.documento ?? "",
    correo: cliente?.correo ?? "",
    telefono: cliente?.telefono ?? "",
    telefono2: cliente?.telefono2 ?? "",
    direccion: cliente?.direccion ?? "",
    notas: cliente?.notas ?? "",
    referencias: (cliente?.referencias ?? []).map((r) => ({ nombre: r.nombre, telefono: r.telefono, relacion: r.relacion ?? "" })),
  };
}

// 7 to 15 digits, written only with digits, spaces, parentheses, "+", "." and "-".
export function telefonoValido(texto: string): boolean {
  const limpio = texto.trim();
  if (!/^[0-9 ()+.-]+$/.test(limpio)) return false;
  const digitos = limpio.replace(/\D/g, "").length;
  return digitos >= 7 && digitos <= 15;
}

// One at sign between a local part and a domain whose last label has two letters or more; no spaces.
export function correoValido(texto: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@.]{2,}$/.test(texto.trim());
}

const enBlanco = (r: ReferenciaEscrita) => r.nombre.trim() === "" && r.telefono.trim() === "" && r.relacion.trim() === "";

const TELEFONO_MAL = "Revisá el número: le faltan o le sobran dígitos.";

function revisarReferencia(r: ReferenciaEscrita): string | null {
  if (r.nombre.trim() === "") return "A la referencia le falta el nombre.";
  if (r.telefono.trim() === "") return "A la referencia le falta el teléfono.";
  if (!telefonoValido(r.telefono)) return "Revisá el teléfono de la referencia.";
  return null;
}

export function revisarCliente(form: FormularioDeCliente): ErroresDeCliente {
  const errores: ErroresDeCliente = {};
  if (form.nombre.trim().length < 2) errores.nombre = "Escribí el nombre del cliente.";
  if (form.correo.trim() !== "" && !correoValido(form.correo)) errores.correo = "Ese correo no parece completo.";
  if (form.telefono.trim() !== "" && !telefonoValido(form.telefono)) errores.telefono = TELEFONO_MAL;
  if (form.telefono2.trim() !== "" && !telefonoValido(form.telefono2)) errores.telefono2 = TELEFONO_MAL;
  const porFila: Record<number, string> = {};
  form.referencias.forEach((r, i) => {
    const error = enBlanco(r) ? null : revisarReferencia(r);
    if (error !== null) porFila[i] = error;
  });
  if (Object.keys(porFila).length > 0) errores.referencias = porFila;
  if (form.referencias.filter((r) => !enBlanco(r)).length > MAXIMO_REFERENCIAS) {
    errores.cantidad = `Van hasta ${MAXIMO_REFERENCIAS} referencias.`;
  }
  return errores;
}

export const hayErrores = (errores: ErroresDeCliente) => Object.keys(errores).length > 0;

const oNulo = (texto: string) => (texto.trim() === "" ? null : texto.trim());

export function cuerpoDeCliente(form: FormularioDeCliente): CuerpoCliente {
  return {
    nombre: form.nombre.trim().replace(/\s+/g, " "),
    documento: oNulo(form.documento),
    telefono: oNulo(form.telefono),
    telefono2: oNulo(form.telefono2),
    correo: oNulo(form.correo.toLowerCase()),
    direccion: oNulo(form.direccion),
    referencias: form.referencias
      .filter((r) => !enBlanco(r))
      .slice(0, MAXIMO_REFERENCIAS)
      .map((r) => ({ nombre: r.nombre.trim(), telefono: r.telefono.trim(), relacion: oNulo(r.relacion) })),
    notas: oNulo(form.notas),
  };
}

// The phone's dial link: "tel:", a "+" when the number starts with one, and its digits.
export function enlaceDeLlamada(numero: string): string {
  const limpio = numero.trim();
  return `tel:${limpio.startsWith("+") ? "+" : ""}${limpio.replace(/\D/g, "")}`;
}
