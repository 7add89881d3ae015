import type { ReactNode, Ref } from "react";
import { CampoForm } from "./CampoForm";

interface Props {
  etiqueta: ReactNode;
  valor: string;
  alCambiar: (texto: string) => void;
  error?: string | null;
  ayuda?: ReactNode;
  placeholder?: string;
  maximo?: number;
  deshabilitado?: boolean;
  ref?: Ref<HTMLInputElement & HTMLTextAreaElement>;
  multilinea?: boolean;
  // Rows of a multi-line field.
  filas?: number;
  tipo?: "text" | "email" | "tel";
}

export function CampoTexto(props: Props) {
  const { etiqueta, valor, alCambiar, error, ayuda, placeholder, maximo, deshabilitado, ref, multilinea = false, filas = 3, tipo = "text" } = props;
  return (
    <CampoForm etiqueta={etiqueta} error={error} ayuda={ayuda}>
      {(atributos) =>
        multilinea ? (
          <textarea
            {...atributos}
            ref={ref}
            rows={filas}
            value={valor}
            placeholder={placeholder}
            maxLength={maximo}
            disabled={deshabilitado}
            onChange={(e) => alCambiar(e.target.value)}
          />
        ) : (
          <input
            {...atributos}
            ref={ref}
            type={tipo}
            autoComplete="off"
            spellCheck={tipo === "text" ? undefined : false}
            value={valor}
            placeholder={placeholder}
            maxLength={maximo}
            disabled={deshabilitado}
            onChange={(e) => alCambiar(e.target.value)}
          />
        )
      }
    </CampoForm>
  );
}
