import { useRef, type KeyboardEvent } from "react";

interface Props<T extends string> {
  etiqueta: string;
  opciones: readonly { valor: T; texto: string }[];
  valor: T | null;
  alCambiar: (valor: T) => void;
  error?: string;
  deshabilitado?: boolean;
}

const PASO: Record<string, 1 | -1> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

// A choice among option buttons that reads as a radio group; none is chosen
// at first, and the arrows move the choice as in any radio group.
export function GrupoDeOpciones<T extends string>({ etiqueta, opciones, valor, alCambiar, error, deshabilitado }: Props<T>) {
  const botones = useRef<(HTMLButtonElement | null)[]>([]);
  const elegida = opciones.findIndex((o) => o.valor === valor);
  const alTecla = (e: KeyboardEvent, desde: number) => {
    const paso = PASO[e.key];
    if (paso === undefined) return;
    e.preventDefault();
    const destino = (desde + paso + opciones.length) % opciones.length;
    alCambiar(opciones[destino]!.valor);
    botones.current[destino]?.focus();
  };
  return (
    <div className={error ? "campo-form con-error" : "campo-form"}>
      <div className="rotulo-campo">{etiqueta}</div>
      <div className="grupo-opciones" role="radiogroup" aria-label={etiqueta}>
        {opciones.map((o, i) => (
          <button
            key={o.valor}
            ref={(b) => {
              botones.current[i] = b;
            }}
            type="button"
            role="radio"
            aria-checked={o.valor === valor}
            className={o.valor === valor ? "opcion elegida" : "opcion"}
            tabIndex={i === (elegida < 0 ? 0 : elegida) ? 0 : -1}
            disabled={deshabilitado}
            onClick={() => alCambiar(o.valor)}
            onKeyDown={(e) => alTecla(e, i)}
          >
            {o.texto}
          </button>
        ))}
      </div>
      {error && (
        <div className="nota-campo error" role="alert">
          {error}
        </div>
      )}
    </div>
  );
}
