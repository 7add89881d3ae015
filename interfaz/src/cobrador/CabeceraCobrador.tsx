import type { NegocioDeSesion } from "../peticiones/sesion/sesion";
import { formatearFecha } from "../peticiones/fechas";

interface Props {
  en: "agenda" | "ficha" | "otro";
  negocio: string;
  negocios: readonly NegocioDeSesion[];
  hoy: string;
  nombre: string;
  alCambiarNegocio?: (negocioId: string) => void;
  alVolver: () => void;
  alSalir: () => void;
}

function Chevron() {
  return (
    <svg width="9" height="14" viewBox="0 0 9 14" aria-hidden="true">
      <path d="M7.5 1.5 2 7l5.5 5.5" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

// The business and who is working at the agenda; the way back everywhere else.
export function CabeceraCobrador({ en, negocio, negocios, hoy, nombre, alCambiarNegocio, alVolver, alSalir }: Props) {
  const actual = negocios.find((n) => n.actual)?.id ?? "";
  return (
    <header className="movil-cabecera">
      {en === "agenda" ? (
        <div className="movil-quien">
          {alCambiarNegocio !== undefined && negocios.length > 1 ? (
            <select
              className="movil-negocio"
              aria-label="Negocio"
              value={actual}
              onChange={(e) => alCambiarNegocio(e.target.value)}
            >
              {negocios.map((n) => (
                <option key={n.id} value={n.id}>
                  {n.nombre}
                </option>
              ))}
            </select>
          ) : (
            <strong className="movil-negocio">{negocio}</strong>
          )}
          <span className="movil-fecha">
            {formatearFecha(hoy)} · {nombre}
          </span>
        </div>
      ) : (
        <button type="button" className="movil-atras" onClick={alVolver}>
          <Chevron />
          {en === "ficha" ? "Agenda" : "Ficha"}
        </button>
      )}
      <button type="button" className="movil-salir" onClick={alSalir}>
        Salir
      </button>
    </header>
  );
}
