// The amount a collector types: its check against the balance, and the quick
// amounts offered under the field.
import { formatearMonto, leerMonto } from "../peticiones/dinero";

interface RevisionDeMonto {
  monto: number | null;
  problema: string | null;
  // Shown while typing, not only after the first attempt.
  alEscribir: boolean;
}

export function revisarMontoCobrado(texto: string, saldo: number, clave: string): RevisionDeMonto {
  if (texto.trim() === "") return { monto: null, problema: "Escribí cuánto te pagó.", alEscribir: false };
  const monto = leerMonto(texto, clave);
  if (monto === null) {
    return { monto: null, problema: "Ese monto no se entiende. Escribilo como 1500 o 1,500.00.", alEscribir: false };
  }
  if (monto <= 0) return { monto, problema: "El monto tiene que ser mayor que cero.", alEscribir: false };
  if (monto > saldo) {
    return { monto, problema: `Es más que lo que debe. El saldo es ${formatearMonto(saldo, clave)}.`, alEscribir: true };
  }
  return { monto, problema: null, alEscribir: false };
}
