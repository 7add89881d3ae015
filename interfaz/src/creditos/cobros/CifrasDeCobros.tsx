import type { TotalesDeCreditos } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { FranjaDeCifras } from "../piezas/FranjaDeCifras";

interface Props {
  totales: TotalesDeCreditos | null;
  cargando: boolean;
  clave: string;
  // A user who sees only their own cash: the two collection figures are theirs.
  tuCaja: boolean;
}

export function CifrasDeCobros({ totales, cargando, clave, tuCaja }: Props) {
  const valor = (monto: number | undefined) => (monto === undefined ? "Sin datos" : formatearMonto(monto, clave));
  const detalle = tuCaja ? "Tu caja" : undefined;
  return (
    <FranjaDeCifras
      etiqueta="Resumen de cobros"
      cargando={cargando}
      cifras={[
        { etiqueta: "Por cobrar", valor: valor(totales?.porCobrar) },
        { etiqueta: "Vencido", valor: valor(totales?.vencido), tono: (totales?.vencido ?? 0) > 0 ? "atencion" : undefined },
        { etiqueta: "Cobrado hoy", valor: valor(totales?.cobradoHoy), detalle },
        { etiqueta: "Cobrado este mes", valor: valor(totales?.cobradoMes), detalle },
      ]}
    />
  );
}
