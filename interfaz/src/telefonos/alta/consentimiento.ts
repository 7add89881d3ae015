// The consent form's value and what an enrolment takes from it.
import type { DatosDeAlta } from "../../peticiones/altas";
import { registroDeConsentimiento } from "../../peticiones/consentimiento";
import { fechaEnZona } from "../../peticiones/fechas";

export interface ValorDeConsentimiento {
  creditoId: string;
  firmado: boolean;
  localizacion: boolean;
}

export const CONSENTIMIENTO_INICIAL: ValorDeConsentimiento = { creditoId: "", firmado: false, localizacion: false };

export function datosDeAlta(valor: ValorDeConsentimiento, hoy: string): DatosDeAlta {
  const datos: DatosDeAlta = { consentimiento: registroDeConsentimiento(valor.firmado, valor.localizacion, hoy) };
  if (valor.creditoId !== "") datos.creditoId = valor.creditoId;
  return datos;
}

// The computer's own date, for a page that knows no business.
export function hoyLocal(ahora = new Date()): string {
  return fechaEnZona(ahora);
}
