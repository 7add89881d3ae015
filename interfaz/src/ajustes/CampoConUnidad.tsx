import type { ReactNode } from "react";
import { CampoForm } from "../kit/CampoForm";

interface Props {
  etiqueta: string;
  valor: string;
  alCambiar: (texto: string) => void;
  deshabilitado?: boolean;
  unidad: string;
  ayuda?: ReactNode;
  decimal?: boolean;
}

// A short number followed by its unit ("3 días").
export function CampoConUnidad({ etiqueta, valor, alCambiar, deshabilitado, unidad, ayuda, decimal = false }: Props) {
  return (
    <CampoForm etiqueta={etiqueta} ayuda={ayuda}>
      {(atributos) => (
        <div className="entrada-unidad">
          <input
            {...atributos}
            type="text"
            autoComplete="off"
            inputMode={decimal ? "decimal" : "numeric"}
            maxLength={decimal ? 6 : 3}
            value={valor}
            disabled={deshabilitado}
            onChange={(e) => alCambiar(e.target.value)}
          />
          <span className="unidad">{unidad}</span>
        </div>
      )}
    </CampoForm>
  );
}
