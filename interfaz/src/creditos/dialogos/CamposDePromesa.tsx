import { CampoDinero } from "../../kit/CampoDinero";
import { CampoFecha, fechaEnRango } from "../../kit/CampoFecha";
import { rangoDePromesa } from "../reglas/promesa";
import { notaDePromesa } from "./textos";

interface Props {
  clave: string;
  hoy: string;
  maxDias: number;
  fecha: string;
  monto: string;
  errores: { promesaFecha?: string; promesaMonto?: string };
  alCambiarFecha: (fecha: string) => void;
  alCambiarMonto: (monto: string) => void;
}

// The day and amount of a promise to pay, within the days the policy allows.
export function CamposDePromesa({ clave, hoy, maxDias, fecha, monto, errores, alCambiarFecha, alCambiarMonto }: Props) {
  const { desde, hasta } = rangoDePromesa(hoy, maxDias);
  return (
    <div className="campos-promesa">
      <div className="fila-campos">
        <CampoFecha etiqueta="¿Para qué día?" valor={fecha} min={desde} max={hasta} alCambiar={alCambiarFecha} error={errores.promesaFecha} />
        <CampoDinero etiqueta="¿Cuánto prometió?" pais={clave} valor={monto} alCambiar={alCambiarMonto} error={errores.promesaMonto} />
      </div>
      <p className="nota-promesa">{notaDePromesa(fecha, hasta, Math.max(0, Math.floor(maxDias)), fechaEnRango(fecha, desde, hasta))}</p>
    </div>
  );
}
