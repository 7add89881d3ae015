import { useId, type MouseEvent } from "react";
import { PAGINA_DE_PRIVACIDAD, PAGINA_DE_TERMINOS } from "../../peticiones/configuracion";
import { abrirEnlace } from "../../peticiones/programa";

interface Props {
  marcada: boolean;
  alCambiar: (marcada: boolean) => void;
  error?: string;
}

// The pages open outside the program's window, never inside it.
function abrirAfuera(e: MouseEvent<HTMLAnchorElement>) {
  e.preventDefault();
  void abrirEnlace(e.currentTarget.href).catch(() => {});
}

export function AceptoTerminos({ marcada, alCambiar, error }: Props) {
  const id = useId();
  return (
    <div className="sesion-acepto">
      <label className="sesion-terminos">
        <input
          type="checkbox"
          checked={marcada}
          aria-invalid={error !== undefined ? true : undefined}
          aria-describedby={error !== undefined ? id : undefined}
          onChange={(e) => alCambiar(e.target.checked)}
        />
        <span>
          Acepto los{" "}
          <a href={PAGINA_DE_TERMINOS} onClick={abrirAfuera}>
            términos del servicio
          </a>{" "}
          y la{" "}
          <a href={PAGINA_DE_PRIVACIDAD} onClick={abrirAfuera}>
            política de privacidad
          </a>
          .
        </span>
      </label>
      {error !== undefined && (
        <div id={id} className="nota-campo error">
          {error}
        </div>
      )}
    </div>
  );
}
