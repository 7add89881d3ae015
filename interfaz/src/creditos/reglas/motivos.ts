// The motive every annulment, adjustment, restructure, lock and unlock asks
// for, and the check of an adjustment against what it may forgive or discount.
import type { CuerpoAjuste } from "../../peticiones/creditos/llamadas";
import type { TipoDeAjuste } from "../../peticiones/creditos/enumeraciones";
import type { TotalesDelCredito } from "../../peticiones/creditos/registros";
import { formatearMonto, leerMonto } from "../../peticiones/dinero";

export function revisarMotivo(motivo: string): string | null {
  const limpio = motivo.trim();
  if (limpio.length < 3) return "Contá en pocas palabras por qué.";
  if (limpio.length > 200) return "Hasta 200 letras.";
  return null;
}

// A waiver forgives pending late fees only; a discount takes off the rest of the balance.
export function maximoDeAjuste(tipo: TipoDeAjuste, credito: { saldo: number; totales?: TotalesDelCredito }): number | null {
  if (credito.totales === undefined) return null;
  const pendientes = credito.totales.recargosPendientes;
  return tipo === "CONDONACION" ? pendientes : Math.max(0, credito.saldo - pendientes);
}

type ErroresDeAjuste = Partial<Record<"monto" | "motivo", string>>;

export function revisarAjuste(
  tipo: TipoDeAjuste,
  montoTexto: string,
  motivo: string,
  credito: { saldo: number; totales?: TotalesDelCredito },
  clave: string,
): { errores: ErroresDeAjuste; cuerpo: CuerpoAjuste | null } {
  const errores: ErroresDeAjuste = {};
  const monto = leerMonto(montoTexto, clave);
  const maximo = maximoDeAjuste(tipo, credito);
  if (monto === null || monto <= 0) errores.monto = "Escribí el monto.";
  else if (maximo !== null && monto > maximo) errores.monto = `Hasta ${formatearMonto(maximo, clave)}.`;
  const faltaMotivo = revisarMotivo(motivo);
  if (faltaMotivo !== null) errores.motivo = faltaMotivo;
  if (Object.keys(errores).length > 0 || monto === null) return { errores, cuerpo: null };
  return { errores, cuerpo: { tipo, monto, motivo: motivo.trim() } };
}
