// The amount a payment starts with, the quick amounts under its field, and
// the maximum the back end names when it refuses an amount.
import { ErrorApi } from "../../peticiones/errores";

export interface SaldoDelCredito {
  saldo: number;
  vencido: number;
  proximoVence: string | null;
  proximoMonto: number | null;
}

// What is overdue plus the instalment due today, never more than the balance.
export function vencidoMasHoy(credito: SaldoDelCredito, hoy?: string): number | null {
  const { vencido, proximoVence, proximoMonto, saldo } = credito;
  if (hoy === undefined || hoy === "" || !(vencido > 0) || proximoVence !== hoy) return null;
  if (proximoMonto === null || !(proximoMonto > 0)) return null;
  return Math.min(vencido + proximoMonto, saldo);
}

export function montoSugerido(credito: SaldoDelCredito, hoy?: string): number {
  const sugerido =
    vencidoMasHoy(credito, hoy) ?? (credito.vencido > 0 ? credito.vencido : (credito.proximoMonto ?? credito.saldo));
  return Math.max(0, Math.min(sugerido, credito.saldo));
}

export interface MontoRapido {
  etiqueta: string;
  monto: number;
}

export function montosRapidos(credito: SaldoDelCredito, hoy?: string): MontoRapido[] {
  const conHoy = vencidoMasHoy(credito, hoy);
  const candidatos: [string, number | null][] = [
    conHoy === null ? ["Lo vencido", credito.vencido] : ["Lo vencido y la de hoy", conHoy],
    ["La cuota", credito.proximoMonto],
    ["Todo el saldo", credito.saldo],
  ];
  const lista: MontoRapido[] = [];
  for (const [etiqueta, monto] of candidatos) {
    if (monto === null || !(monto > 0) || monto > credito.saldo) continue;
    if (lista.some((m) => m.monto === monto)) continue;
    lista.push({ etiqueta, monto });
  }
  return lista;
}

// After "excede_saldo", the most the back end would take, for a one-click fix.
export function maximoPermitido(falla: unknown): number | null {
  if (!(falla instanceof ErrorApi) || falla.codigo !== "excede_saldo") return null;
  const maximo = falla.detalle.maximo;
  if (typeof maximo !== "number" || !Number.isFinite(maximo) || maximo < 0) return null;
  return Math.trunc(maximo);
}
