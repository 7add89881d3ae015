import type { ReactNode } from "react";

interface Cifra {
  etiqueta: string;
  valor: ReactNode;
  detalle?: ReactNode;
  tono?: "atencion";
}

interface Props {
  cifras: readonly Cifra[];
  cargando?: boolean;
  etiqueta?: string;
}

// The summary strip above a list: each figure with its label and a detail line.
export function FranjaDeCifras({ cifras, cargando = false, etiqueta = "Resumen" }: Props) {
  return (
    <dl className="franja-cifras" aria-label={etiqueta} aria-busy={cargando || undefined}>
      {cifras.map((c) => (
        <div key={c.etiqueta} className={c.tono === "atencion" ? "cifra atencion" : "cifra"}>
          <dt className="cifra-etiqueta">{c.etiqueta}</dt>
          <dd className="cifra-valor">{cargando ? <span className="hueso cifra-hueso-grande" aria-hidden="true" /> : c.valor}</dd>
          {!cargando && c.detalle !== undefined && c.detalle !== null && <dd className="cifra-detalle">{c.detalle}</dd>}
        </div>
      ))}
    </dl>
  );
}
