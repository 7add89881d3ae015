// The collector's steps: the agenda, a credit's file, the payment form, the
// payment's result and the collection-action form.
import type { Credito } from "../peticiones/creditos/registros";
import type { ResultadoDePago } from "../peticiones/creditos/llamadas";

// What the payment form held when it was last touched.
export interface BorradorDePago {
  texto: string;
  metodo: string;
  referencia: string;
}

export type PasoCobrador =
  | { en: "agenda" }
  | { en: "ficha"; creditoId: string }
  | { en: "pagar"; credito: Credito; idempotencia: string; borrador?: BorradorDePago }
  | { en: "pagado"; resultado: ResultadoDePago }
  | { en: "gestion"; credito: Credito };

export const AGENDA: PasoCobrador = { en: "agenda" };

// The credit a step works on; "" for the agenda.
export function creditoDelPaso(paso: PasoCobrador): string {
  switch (paso.en) {
    case "agenda":
      return "";
    case "ficha":
      return paso.creditoId;
    case "pagado":
      return paso.resultado.credito.id;
    default:
      return paso.credito.id;
  }
}
