// The click-to-chat link that opens a message to the client in the messaging
// service, through the host's link opener (its host is among the allowed sites).
import { perfilMonetario } from "../../peticiones/paises";

const SERVICIO_DE_CHAT = "https://wa.me/";

const CODIGOS_DE_PAIS: Readonly<Record<string, string>> = { HN: "504", SV: "503", GT: "502", NI: "505", CR: "506" };

// A local 8-digit number gets the business country's code; 10 to 15 digits are
// taken as an international number; anything else has no chat number.
export function numeroParaChat(telefono: string | null | undefined, clave: string): string | null {
  if (telefono === null || telefono === undefined) return null;
  let digitos = telefono.replace(/\D/g, "");
  if (telefono.trim().startsWith("00")) digitos = digitos.slice(2);
  if (digitos.length === 8) return CODIGOS_DE_PAIS[perfilMonetario(clave).codigo]! + digitos;
  if (digitos.length >= 10 && digitos.length <= 15) return digitos;
  return null;
}

export function enlaceDeChat(telefono: string | null | undefined, mensaje: string, clave: string): string {
  return `${SERVICIO_DE_CHAT}${numeroParaChat(telefono, clave) ?? ""}?text=${encodeURIComponent(mensaje)}`;
}
