import { useRef, type KeyboardEvent } from "react";
import type { Filtro, Pestana } from "./filtros";

interface Props {
  pestanas: readonly Pestana[];
  elegido: Filtro;
  alElegir: (filtro: Filtro) => void;
}

// The state tabs: one in the tab order, the arrows choose and go round.
export function FiltrosDeEquipos({ pestanas, elegido, alElegir }: Props) {
  const botones = useRef(new Map<Filtro, HTMLButtonElement>());
  const alTecla = (e: KeyboardEvent) => {
    if (e.key !== "ArrowRight" && e.key !== "ArrowLeft") return;
    e.preventDefault();
    const i = pestanas.findIndex((p) => p.clave === elegido);
    const paso = e.key === "ArrowRight" ? 1 : -1;
    const siguiente = pestanas[(i + paso + pestanas.length) % pestanas.length]!.clave;
    alElegir(siguiente);
    botones.current.get(siguiente)?.focus();
  };
  return (
    <div className="filtros" role="tablist" aria-label="Filtrar por estado" onKeyDown={alTecla}>
      {pestanas.map(({ clave, texto, cantidad, titulo }) => {
        const es = clave === elegido;
        return (
          <button
            key={clave}
            ref={(el) => {
              if (el === null) botones.current.delete(clave);
              else botones.current.set(clave, el);
            }}
            type="button"
            role="tab"
            aria-selected={es}
            tabIndex={es ? 0 : -1}
            className={`filtro ${clave}${es ? " elegido" : ""}`}
            title={titulo}
            onClick={() => alElegir(clave)}
          >
            {clave !== "todos" && <span className="filtro-punto" aria-hidden="true" />}
            {texto}
            <span className="filtro-conteo">{cantidad}</span>
          </button>
        );
      })}
    </div>
  );
}
