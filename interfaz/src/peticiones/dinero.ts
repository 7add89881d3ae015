// Money on screen and in forms: amounts are integers of minor units (cents).
import { ESPACIO_DURO, perfilMonetario } from "./paises";

export function formatearMonto(monto: number, clave: string): string {
  if (!Number.isFinite(monto)) return "";
  const perfil = perfilMonetario(clave);
  const negativo = monto < 0;
  const absoluto = Math.trunc(Math.abs(monto));
  const escala = 10 ** perfil.decimales;
  const entero = String(Math.floor(absoluto / escala)).replace(/\B(?=(\d{3})+(?!\d))/g, perfil.miles);
  const fraccion = perfil.decimales > 0 ? perfil.decimal + String(absoluto % escala).padStart(perfil.decimales, "0") : "";
  const simbolo = perfil.simbolo + (perfil.espacioSimbolo ? ESPACIO_DURO : "");
  return (negativo ? "-" : "") + simbolo + entero + fraccion;
}

export function montoSinSimbolo(monto: number, clave: string): string {
  const perfil = perfilMonetario(clave);
  return formatearMonto(monto, clave).replace(perfil.simbolo + (perfil.espacioSimbolo ? ESPACIO_DURO : ""), "");
}

export function montoParaCampo(monto: number, clave: string): string {
  return montoSinSimbolo(monto, clave).replaceAll(ESPACIO_DURO, " ");
}

const ESPACIOS = /[\s\u00a0\u202f]+/g;
const escapar = (texto: string) => texto.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// A letter between digits is a slip such as "1O0" or "1e3": dropping it
// would record another amount.
const LETRA_ENTRE_CIFRAS = /\d.*[A-Za-z].*\d/su;

// The symbol, letters (a currency's code or name), "$" and "₡" around the
// number are dropped.
export function leerMonto(texto: string, clave: string): number | null {
  const perfil = perfilMonetario(clave);
  if (LETRA_ENTRE_CIFRAS.test(texto)) return null;
  let limpio = texto
    .replaceAll(perfil.simbolo, "")
    .replace(/[A-Za-z$₡]/g, "");

  let grupos: RegExp;
  if (perfil.miles === ESPACIO_DURO) {
    limpio = limpio.trim().replace(ESPACIOS, " ");
    grupos = /[ .]/;
  } else {
    limpio = limpio.replace(ESPACIOS, "");
    grupos = new RegExp(escapar(perfil.miles));
  }
  if (limpio === "" || limpio.includes("-")) return null;

  let entero = limpio;
  let fraccion = "";
  const partes = limpio.split(perfil.decimal);
  if (partes.length > 2) return null;
  if (partes.length === 2) {
    [entero, fraccion] = partes as [string, string];
  } else {
    const otro = perfil.decimal === "." ? "," : ".";
    const m = new RegExp(`^(.*)${escapar(otro)}(\\d{1,2})$`).exec(limpio);
    if (m !== null && !m[1]!.includes(otro)) {
      entero = m[1]!;
      fraccion = m[2]!;
    }
  }

  const piezas = entero.split(grupos);
  if (piezas.length > 1 && !(/^\d{1,3}$/.test(piezas[0]!) && piezas.slice(1).every((p) => /^\d{3}$/.test(p)))) {
    return null;
  }
  const digitos = piezas.join("");
  if (!/^\d*$/.test(digitos) || !/^\d*$/.test(fraccion)) return null;
  if (digitos === "" && fraccion === "") return null;
  if (fraccion.length > perfil.decimales || digitos.length > 12) return null;
  const valor = Number(digitos || "0") * 10 ** perfil.decimales + Number(fraccion.padEnd(perfil.decimales, "0") || "0");
  return Number.isSafeInteger(valor) ? valor : null;
}
