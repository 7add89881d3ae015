import { CampoFecha } from "../../kit/CampoFecha";
import { ControlSegmentado, type OpcionSegmento } from "../../kit/ControlSegmentado";
import { formatearFecha, sumarDias } from "../../peticiones/fechas";
import { CampoSegmentado } from "../piezas/CampoSegmentado";
import { ultimaFechaAnterior, type EleccionDeFecha } from "../reglas/pago";

interface Props {
  hoy: string;
  eleccion: EleccionDeFecha;
  otra: string;
  puedeRetrofechar: boolean;
  error?: string;
  deshabilitado: boolean;
  alElegir: (eleccion: EleccionDeFecha) => void;
  alCambiarOtra: (fecha: string) => void;
}

// When the money came in: today, yesterday, or, for whoever may date a
// payment further back, a date before that.
export function CuandoPago({ hoy, eleccion, otra, puedeRetrofechar, error, deshabilitado, alElegir, alCambiarOtra }: Props) {
  const opciones: OpcionSegmento<EleccionDeFecha>[] = [
    { valor: "hoy", texto: "Hoy" },
    { valor: "ayer", texto: `Ayer, ${formatearFecha(sumarDias(hoy, -1))}` },
  ];
  if (puedeRetrofechar) opciones.push({ valor: "otra", texto: "Otra fecha" });
  const ayuda = puedeRetrofechar ? undefined : "Se puede anotar un pago de hoy o de ayer. Uno más viejo lo registra un administrador.";
  return (
    <>
      <CampoSegmentado etiqueta="¿Cuándo pagó?" ayuda={ayuda} error={eleccion === "otra" ? null : error}>
        <ControlSegmentado opciones={opciones} valor={eleccion} alCambiar={alElegir} etiqueta="¿Cuándo pagó?" deshabilitado={deshabilitado} />
      </CampoSegmentado>
      {eleccion === "otra" && (
        <CampoFecha
          etiqueta="Fecha del pago"
          valor={otra}
          max={ultimaFechaAnterior(hoy)}
          alCambiar={alCambiarOtra}
          error={error}
          deshabilitado={deshabilitado}
        />
      )}
    </>
  );
}
