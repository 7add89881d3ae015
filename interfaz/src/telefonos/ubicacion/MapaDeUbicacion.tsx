import type { UbicacionDeEquipo } from "../../peticiones/equipos/llamadas";
import { horaEnZona } from "../../peticiones/fechas";
import { cuatroDecimales, textoDistancia } from "./textos";
import { usePlano } from "./usePlano";

interface Props {
  equipoId: string;
  ubicacion: UbicacionDeEquipo | null;
}

function Alfiler() {
  return (
    <svg width="34" height="44" viewBox="0 0 34 44" aria-hidden="true">
      <path d="M17 42C17 42 3 25 3 16a14 14 0 0 1 28 0c0 9-14 26-14 26z" fill="none" stroke="currentColor" strokeWidth="2" />
      <circle cx="17" cy="16" r="5" fill="none" stroke="currentColor" strokeWidth="2" />
    </svg>
  );
}

// The back end's street plan with the accuracy circle over it, or a sketch
// of the circle and the point when there is no plan.
export function MapaDeUbicacion({ equipoId, ubicacion }: Props) {
  const { plano, error, imagenRota } = usePlano(equipoId, ubicacion?.cuando ?? null);
  if (ubicacion === null) {
    return (
      <div className="mapa">
        <div className="mapa-vacio">
          <Alfiler />
          <p>Cuando llegue el primer reporte, el punto aparece acá.</p>
        </div>
      </div>
    );
  }
  const ancho = plano !== null && plano.ancho > 0 ? `${((plano.radioPx * 2) / plano.ancho) * 100}%` : undefined;
  return (
    <div className="mapa">
      <div className="mapa-marco">
        {plano !== null ? (
          <>
            <img
              className="mapa-imagen"
              src={plano.imagen}
              alt={`Plano de la zona de ${cuatroDecimales(ubicacion.latitud, ubicacion.longitud)}`}
              onError={imagenRota}
            />
            <span className="precision sobre-mapa" style={{ width: ancho }} aria-hidden="true" />
          </>
        ) : (
          <div className="mapa-esquema" aria-hidden="true">
            <span className="precision" />
            <span className="punto-mapa" />
          </div>
        )}
      </div>
      {error !== null ? (
        <p className="mapa-pie mapa-pie-aviso">{`${error} Las coordenadas y la hora son las de arriba.`}</p>
      ) : (
        <p className="mapa-pie">{`Reportado a las ${horaEnZona(ubicacion.cuando)} · precisión ±${textoDistancia(ubicacion.precisionM)}`}</p>
      )}
    </div>
  );
}
