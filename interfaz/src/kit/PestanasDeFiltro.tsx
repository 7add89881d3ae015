import { useRef, type KeyboardEvent } from "react";

export interface PestanaDeFiltro<C extends string> {
  clave: C;
  texto: string;
  // The tab's own class after "filtro" (its colour), if any.
  clase: string;
  // The coloured dot before the text.
  punto: boolean;
  cantidad?: number;
  // What the tab shows, where the label alone does not say it.
  titulo?: string;
}

interface Props<C extends string> {
  nombre: string;
  pestanas: readonly PestanaDeFiltro<C>[];
  elegido: C;
  alElegir: (clave: C) => void;
}

// A list's filter tabs: one in the tab order, the arrows choose and go round.
export function PestanasDeFiltro<C extends string>({ nombre, pestanas, elegido, alElegir }: Props<C>) {
  const botones = useRef(new Map<C, HTMLButtonElement>());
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
    <div className="filtros" role="tablist" aria-label={nombre} onKeyDown={alTecla}>
      {pestanas.map(({ clave, texto, clase, punto, cantidad, titulo }) => {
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
            className={["filtro", clase, es ? "elegido" : ""].filter((c) => c !== "").join(" ")}
            title={titulo}
            onClick={() => alElegir(clave)}
          >
            {punto && <span className="filtro-punto" aria-hidden="true" />}
            {texto}
            {cantidad !== undefined && <span className="filtro-conteo">{cantidad}</span>}
          </button>
        );
      })}
    </div>
  );
}
