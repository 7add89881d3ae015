import { useRef, type KeyboardEvent } from "react";
import { MARCAS } from "./marcas";

interface Props {
  elegida: string | null;
  alElegir: (clave: string) => void;
}

const SIGUIENTE: Record<string, number> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

// One radio group of the brands: arrows move and choose, wrapping round.
export function ElegirMarca({ elegida, alElegir }: Props) {
  const grupo = useRef<HTMLDivElement>(null);
  const alTecla = (e: KeyboardEvent<HTMLButtonElement>, indice: number) => {
    const paso = SIGUIENTE[e.key];
    if (paso === undefined) return;
    e.preventDefault();
    const destino = (indice + paso + MARCAS.length) % MARCAS.length;
    alElegir(MARCAS[destino]!.clave);
    grupo.current?.querySelectorAll<HTMLButtonElement>("button")[destino]?.focus();
  };
  const enOrden = elegida === null ? MARCAS[0]!.clave : elegida;
  return (
    <div ref={grupo} className="marcas" role="radiogroup" aria-label="Marca del teléfono">
      {MARCAS.map((m, i) => (
        <button
          key={m.clave}
          type="button"
          role="radio"
          aria-checked={m.clave === elegida}
          tabIndex={m.clave === enOrden ? 0 : -1}
          className={m.clave === elegida ? "marca-opcion elegida" : "marca-opcion"}
          onClick={() => alElegir(m.clave)}
          onKeyDown={(e) => alTecla(e, i)}
        >
          {m.nombre}
        </button>
      ))}
    </div>
  );
}
