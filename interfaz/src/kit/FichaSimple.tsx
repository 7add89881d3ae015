import type { ReactNode } from "react";

interface Props {
  titulo: string;
  detalle?: string;
  extremo?: ReactNode;
}

export function FichaSimple({ titulo, detalle, extremo }: Props) {
  return (
    <div className="ficha-equipo">
      <div className="ficha-texto">
        <div className="ficha-nombre" title={titulo}>
          {titulo}
        </div>
        {detalle !== undefined && detalle !== "" && (
          <div className="ficha-modelo" title={detalle}>
            {detalle}
          </div>
        )}
      </div>
      {extremo}
    </div>
  );
}
