// What the screens call to print: each fetches its data, finds a safe logo and
// prints. A failing data request stops before printing and fails to the caller;
// a logo failure never stops anything.
import { traerDocumento, traerRecibo } from "../../peticiones/creditos/llamadas";
import type { DatosContrato, DatosRecibo } from "../../peticiones/creditos/documentos";
import { clausulaDeConsentimiento } from "../../peticiones/consentimiento";
import { paginaAutorizacion } from "./autorizacion";
import { paginaContrato } from "./contrato";
import { imprimirHtml, quienTieneElFoco } from "./imprimirHtml";
import { resolverLogo } from "./logo";
import { paginaRecibo } from "./recibo";

// Each remembers who had the keyboard when asked: the button that asked is
// disabled while the data comes, and so drops the focus before printing.
export async function imprimirRecibo(pagoId: string, tieneLogo: boolean): Promise<DatosRecibo> {
  const foco = quienTieneElFoco();
  const datos = await traerRecibo(pagoId);
  imprimirHtml(paginaRecibo(datos, await resolverLogo(datos.negocio.logo, tieneLogo)), foco);
  return datos;
}

export async function imprimirContrato(creditoId: string, tieneLogo: boolean): Promise<DatosContrato> {
  const foco = quienTieneElFoco();
  const datos = await traerDocumento(creditoId);
  imprimirHtml(paginaContrato(datos, await resolverLogo(datos.negocio.logo, tieneLogo)), foco);
  return datos;
}

export function imprimirAutorizacion(nombre: string, documentoFiscal: string | null, telefono: string | null): void {
  imprimirHtml(paginaAutorizacion({ nombre, documentoFiscal, telefono }, clausulaDeConsentimiento));
}
