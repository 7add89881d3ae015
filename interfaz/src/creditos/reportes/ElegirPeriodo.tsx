import { CampoFecha } from "../../kit/CampoFecha";
import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { periodoPredefinido, predefinidoDe, PREDEFINIDOS, type Periodo } from "./periodos";

interface Props {
  etiqueta: string;
  periodo: Periodo;
  hoy: string;
  problema: string | null;
  claseProblema?: string;
  alCambiar: (periodo: Periodo) => void;
}

// A period by its presets or by its two dates, neither after today.
export function ElegirPeriodo({ etiqueta, periodo, hoy, problema, claseProblema, alCambiar }: Props) {
  return (
    <div className="periodo">
      <ControlSegmentado
        etiqueta={etiqueta}
        opciones={PREDEFINIDOS}
        valor={predefinidoDe(periodo, hoy)}
        alCambiar={(cual) => alCambiar(periodoPredefinido(cual, hoy))}
      />
      <div className="periodo-fechas">
        <CampoFecha etiqueta="Desde" valor={periodo.desde} max={hoy} alCambiar={(desde) => alCambiar({ ...periodo, desde })} />
        <CampoFecha etiqueta="Hasta" valor={periodo.hasta} max={hoy} alCambiar={(hasta) => alCambiar({ ...periodo, hasta })} />
      </div>
      {problema !== null && (
        <p className={claseProblema ? `periodo-problema ${claseProblema}` : "periodo-problema"} role="alert">
          {problema}
        </p>
      )}
    </div>
  );
}
