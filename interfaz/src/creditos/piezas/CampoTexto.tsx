import type { ReactNode, Ref } from "react";
import { CampoForm } from "../../kit/CampoForm";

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
}

export function CampoTexto(props: Props) {
  const { etiqueta, valor, alCambiar, error, ayuda, placeholder, maximo, deshabilitado, ref, multilinea = false } = props;
  return (
    <CampoForm etiqueta={etiqueta} error={error} ayuda={ayuda}>
      {(atributos) =>
        multilinea ? (
          <textarea
            {...atributos}
            ref={ref}
            rows={3}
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
            type="text"
            autoComplete="off"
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
