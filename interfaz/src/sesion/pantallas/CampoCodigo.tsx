import type { Ref } from "react";
import { CampoForm } from "../../kit/CampoForm";
import { formatearCodigo } from "../validacion";

interface Props {
  valor: string;
  alCambiar: (texto: string) => void;
  error: string | null;
  reenviado: boolean;
  deshabilitado: boolean;
  enfocar?: boolean;
  ref?: Ref<HTMLInputElement>;
}

export function CampoCodigo({ valor, alCambiar, error, reenviado, deshabilitado, enfocar = false, ref }: Props) {
  return (
    <CampoForm
      etiqueta="Código de 8 dígitos"
      className="campo-codigo"
      error={error}
      ayuda={reenviado ? "Te mandamos un código nuevo. El anterior ya no sirve." : undefined}
    >
      {(a) => (
        <input
          {...a}
          ref={ref}
          type="text"
          inputMode="numeric"
          autoComplete="one-time-code"
          placeholder="0000 0000"
          autoFocus={enfocar}
          disabled={deshabilitado}
          value={valor}
          onChange={(e) => alCambiar(formatearCodigo(e.target.value))}
        />
      )}
    </CampoForm>
  );
}
