// The texts of the rescue-accounts section that depend on numbers: slot
// titles and hints by position, what a change reached on the phones, and
// the note for two or more accounts.
import { ErrorApi, aErrorApi } from "../peticiones/errores";
import type { Propagacion } from "../peticiones/equipos/llamadas";
import { objeto, textoONulo } from "../peticiones/lectura";

export function tituloDeRanura(posicion: number): string {
  if (posicion === 1) return "Cuenta principal del negocio";
  if (posicion === 2) return "Cuenta de respaldo";
  return `Cuenta adicional ${posicion - 2}`;
}

export function pistaDeRanura(posicion: number): string {
  if (posicion === 1) return "La que usás para desbloquear un equipo en el mostrador.";
  if (posicion === 2) return "Una cuenta distinta, que no uses nunca. Existe solo para el día que se pierda la principal.";
  return "Otra cuenta más que también va a poder reactivar un equipo restablecido.";
}

export function textoDePropagacion({ encolados, sinSoporte }: Propagacion): string {
  if (encolados === 0) {
    return "Todavía no hay ningún equipo en la calle al que mandársela. Los que des de alta de ahora en más salen con esta lista.";
  }
  const inicio = encolados === 1 ? "Se le mandó al equipo que tenés en la calle" : `Se les mandó a los ${encolados} equipos que tenés en la calle`;
  let texto = `${inicio}. Los que estén apagados o sin internet la aplican en cuanto se conecten, y mientras tanto aparecen como pendientes en la lista de equipos.`;
  if (sinSoporte > 1) {
    texto += ` ${sinSoporte} equipos son anteriores a Android 11 y no admiten esta protección: quedan como estaban.`;
  } else if (sinSoporte === 1) {
    texto += " Un equipo es anterior a Android 11 y no admite esta protección: queda como estaba.";
  }
  return texto;
}

export function textoDeVariasCuentas(cantidad: number, aceptadoEl: string): string {
  const inicio = cantidad === 2 ? "Las dos cuentas están puestas, que es lo que recomendamos. " : `Hay ${cantidad} cuentas puestas. `;
  const fin = cantidad > 2 ? " Cada cuenta de más es otra puerta que cuidar: cualquiera de ellas abre un equipo restablecido de la flota." : "";
  return `${inicio}Queda registrado que se aceptó el ${aceptadoEl}.${fin}`;
}

export function textoYaPuesta(correo: string): string {
  return `Esa cuenta (${correo}) ya está puesta. La segunda tiene que ser una cuenta distinta: si son la misma, no hay repuesto.`;
}

// When the acknowledgement was recorded, or null while it was not.
export function confirmadoEl(confirmacion: unknown): string | null {
  return textoONulo(objeto(confirmacion).confirmadoEl);
}

// The browser sign-in fails with the host's own sentence, or with an error
// record; either way its message is what the operator reads.
export function mensajeDeConexion(falla: unknown): string {
  if (falla instanceof ErrorApi) return falla.mensaje;
  if (typeof falla === "string" && !falla.trim().startsWith("{") && falla.trim() !== "") return falla.trim();
  return aErrorApi(falla).mensaje;
}

export const NO_SE_GUARDO =
  "No se pudo guardar en el servidor. Como la cuenta es del negocio y no de esta computadora, hace falta internet para cambiarla. Probá de nuevo en un momento.";

// A refusal says why in its own words; anything else is a lost connection.
export function mensajeDeGuardado(falla: unknown): string {
  return falla instanceof ErrorApi && falla.tipo === "rechazado" ? falla.mensaje : NO_SE_GUARDO;
}
