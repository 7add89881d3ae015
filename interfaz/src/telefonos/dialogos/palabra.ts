// The word a release is confirmed with: the device's own name, or, without
// one, the tail of its serial, which the person reads off the phone.
import type { Equipo } from "../../peticiones/equipos/equipo";
import { normalizarTexto } from "../../peticiones/creditos/textos";

interface PalabraDeLiberacion {
  palabra: string;
  esNombre: boolean;
}

export function palabraDeLiberacion(equipo: Pick<Equipo, "nombre" | "nombrePropio" | "serial">): PalabraDeLiberacion {
  const serial = equipo.serial ?? "";
  if (equipo.nombrePropio || serial.length < 4) return { palabra: equipo.nombre, esNombre: true };
  return { palabra: serial.slice(-6), esNombre: false };
}

// Case and accents never matter: "senora nunez" confirms "Señora Núñez".
export function confirmaLiberacion(escrito: string, palabra: string): boolean {
  return escrito.trim() !== "" && normalizarTexto(escrito) === normalizarTexto(palabra);
}
