import { formatearMonto } from "../../peticiones/dinero";
import type { TramoDeAntiguedad } from "../../peticiones/reportes";
import { barrasDeAntiguedad, textoPorcentajeDecimal } from "./antiguedad";

// One row per bucket: its name, its bar, what it holds and its share.
export function BarrasDeAntiguedad({ tramos, clave }: { tramos: readonly TramoDeAntiguedad[]; clave: string }) {
  return (
    <ul className="barras">
      {barrasDeAntiguedad(tramos).map((b) => (
        <li key={b.tramo} className="barra-fila">
          <span className="barra-nombre">{b.nombre}</span>
          <span className="barra-pista" aria-hidden="true">
            <span className={b.clase} style={{ width: `${b.ancho}%` }} />
          </span>
          <span className="barra-monto">{formatearMonto(b.monto, clave)}</span>
          <span className="barra-detalle">
            {b.creditos === 0
              ? "Ninguno"
              : `${b.creditos} ${b.creditos === 1 ? "crédito" : "créditos"} · ${textoPorcentajeDecimal(b.parte, clave)}`}
          </span>
        </li>
      ))}
    </ul>
  );
}
