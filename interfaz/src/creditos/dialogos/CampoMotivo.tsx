import { useState, type Ref } from "react";
import { CampoTexto } from "../../kit/CampoTexto";
import { revisarMotivo } from "../reglas/motivos";

// The motive a dialog asks for: its text, its error once checked, and the
// check, which answers the trimmed motive or null.
export function useMotivo() {
  const [motivo, setMotivo] = useState("");
  const [error, setError] = useState<string | null>(null);
  return {
    motivo,
    error,
    cambiar: (texto: string) => {
      setMotivo(texto);
      setError(null);
    },
    revisar: (): string | null => {
      const falta = revisarMotivo(motivo);
      setError(falta);
      return falta === null ? motivo.trim() : null;
    },
  };
}

interface Props {
  etiqueta: string;
  placeholder: string;
  estado: ReturnType<typeof useMotivo>;
  ref?: Ref<HTMLInputElement & HTMLTextAreaElement>;
}

export function CampoMotivo({ etiqueta, placeholder, estado, ref }: Props) {
  return (
    <CampoTexto
      ref={ref}
      etiqueta={etiqueta}
      placeholder={placeholder}
      maximo={200}
      valor={estado.motivo}
      alCambiar={estado.cambiar}
      error={estado.error}
    />
  );
}
