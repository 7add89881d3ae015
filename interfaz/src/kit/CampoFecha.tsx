import type { ReactNode } from "react";
import { esFechaValida, formatearFecha } from "../peticiones/fechas";
import { CampoForm } from "./CampoForm";

export function fechaEnRango(texto: string, min?: string, max?: string): boolean {
  if (!esFechaValida(texto)) return false;
  return (min === undefined || texto >= min) && (max === undefined || texto <= max);
}

interface Props {
  etiqueta: ReactNode;
  valor: string;
  alCambiar: (texto: string) => void;
  min?: string;
  max?: string;
  error?: string | null;
  ayuda?: ReactNode;
  deshabilitado?: boolean;
}

// Without a help text, a valid date is written out under the field.
export function CampoFecha({ etiqueta, valor, alCambiar, min, max, error, ayuda, deshabilitado }: Props) {
  const nota = ayuda ?? (esFechaValida(valor) ? formatearFecha(valor) : undefined);
  return (
    <CampoForm etiqueta={etiqueta} error={error} ayuda={nota}>
      {(atributos) => (
        <input
          {...atributos}
          type="date"
          className="entrada-fecha"
          value={valor}
          min={min}
          max={max}
          disabled={deshabilitado}
          onChange={(e) => alCambiar(e.target.value)}
        />
      )}
    </CampoForm>
  );
}
