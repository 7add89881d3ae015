// A compact table of instalments: number, due date and amount, then the
// caller's own columns. Plan previews and a credit's plan both draw it.
import type { ReactNode } from "react";
import type { CuotaDelPlan } from "../../peticiones/creditos/planes";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";

export interface ColumnaDeCuota<C> {
  titulo: string;
  // Money, right-aligned as the amount is.
  cifra?: boolean;
  celda: (cuota: C) => ReactNode;
  pista?: (cuota: C) => string | undefined;
}

interface Props<C> {
  cuotas: readonly C[];
  clave: string;
  columnas?: readonly ColumnaDeCuota<C>[];
}

export function TablaDeCuotas<C extends CuotaDelPlan>({ cuotas, clave, columnas = [] }: Props<C>) {
  const alineada = (c: { cifra?: boolean }) => (c.cifra ? "cifra-col" : undefined);
  return (
    <table className="tabla-compacta">
      <thead>
        <tr>
          <th scope="col">Cuota</th>
          <th scope="col">Vence</th>
          <th scope="col" className="cifra-col">
            Monto
          </th>
          {columnas.map((columna) => (
            <th key={columna.titulo} scope="col" className={alineada(columna)}>
              {columna.titulo}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {cuotas.map((cuota) => (
          <tr key={cuota.numero}>
            <td>{cuota.numero}</td>
            <td>{formatearFecha(cuota.vence)}</td>
            <td className="cifra-col">{formatearMonto(cuota.monto, clave)}</td>
            {columnas.map((columna) => (
              <td key={columna.titulo} className={alineada(columna)} title={columna.pista?.(cuota)}>
                {columna.celda(cuota)}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
