import type { Ref } from "react";
import { Boton } from "../kit/Boton";
import { CampoForm } from "../kit/CampoForm";
import { claveAlAzar } from "./claves";

interface Props {
  etiqueta: string;
  valor: string;
  alCambiar: (clave: string) => void;
  ayuda: string;
  error: string | null;
  deshabilitado: boolean;
  refEntrada?: Ref<HTMLInputElement>;
}

// A password someone else will type: shown, never spell-checked, with a
// button that draws another.
export function CampoClaveNueva({ etiqueta, valor, alCambiar, ayuda, error, deshabilitado, refEntrada }: Props) {
  return (
    <CampoForm etiqueta={etiqueta} ayuda={ayuda} error={error}>
      {(a) => (
        <div className="entrada-clave">
          <input
            {...a}
            ref={refEntrada}
            type="text"
            autoComplete="off"
            spellCheck={false}
            value={valor}
            disabled={deshabilitado}
            onChange={(e) => alCambiar(e.target.value)}
          />
          <Boton disabled={deshabilitado} onClick={() => alCambiar(claveAlAzar())}>
            Otra
          </Boton>
        </div>
      )}
    </CampoForm>
  );
}
