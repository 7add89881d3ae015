import type { KeyboardEvent, ReactNode, Ref } from "react";
import { perfilMonetario } from "../peticiones/paises";
import { CampoForm } from "./CampoForm";

interface Props {
  etiqueta: ReactNode;
  pais: string;
  valor: string;
  alCambiar: (texto: string) => void;
  alEnter?: () => void;
  error?: string | null;
  ayuda?: ReactNode;
  deshabilitado?: boolean;
  ref?: Ref<HTMLInputElement>;
}

// Reports the typed text as it is; reading it as an amount is the caller's job.
export function CampoDinero({ etiqueta, pais, valor, alCambiar, alEnter, error, ayuda, deshabilitado, ref }: Props) {
  const alTecla = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter" && alEnter !== undefined) {
      e.preventDefault();
      alEnter();
    }
  };
  return (
    <CampoForm etiqueta={etiqueta} error={error} ayuda={ayuda}>
      {(atributos) => (
        <div className="entrada-dinero">
          <span className="simbolo-dinero" aria-hidden="true">
            {perfilMonetario(pais).simbolo}
          </span>
          <input
            {...atributos}
            ref={ref}
            type="text"
            inputMode="decimal"
            autoComplete="off"
            spellCheck={false}
            placeholder="0.00"
            value={valor}
            disabled={deshabilitado}
            onChange={(e) => alCambiar(e.target.value)}
            onKeyDown={alTecla}
          />
        </div>
      )}
    </CampoForm>
  );
}
