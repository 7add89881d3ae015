import { useRef, type KeyboardEvent } from "react";
import { tonoEstadoCobro } from "../../peticiones/creditos/enumeraciones";
import { FILTROS_DE_COBRO, type FiltroDeCobro } from "./filtros";

interface Props {
  elegido: FiltroDeCobro;
  alElegir: (filtro: FiltroDeCobro) => void;
}

const claseDe = (clave: FiltroDeCobro) => (clave === "hoy" ? "filtro hoy" : clave === "todos" ? "filtro" : `filtro ${tonoEstadoCobro(clave)}`);

// The filter tabs: one in the tab order, the arrows choose and go round.
export function FiltrosDeCobro({ elegido, alElegir }: Props) {
  const botones = useRef(new Map<FiltroDeCobro, HTMLButtonElement>());
  const alTecla = (e: KeyboardEvent) => {
    if (e.key !== "ArrowRight" && e.key !== "ArrowLeft") return;
    e.preventDefault();
    const i = FILTROS_DE_COBRO.findIndex((f) => f.clave === elegido);
    const paso = e.key === "ArrowRight" ? 1 : -1;
    const siguiente = FILTROS_DE_COBRO[(i + paso + FILTROS_DE_COBRO.length) % FILTROS_DE_COBRO.length]!.clave;
    alElegir(siguiente);
    botones.current.get(siguiente)?.focus();
  };
  return (
    <div className="filtros" role="tablist" aria-label="Filtrar créditos" onKeyDown={alTecla}>
      {FILTROS_DE_COBRO.map(({ clave, texto }) => {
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
            className={es ? `${claseDe(clave)} elegido` : claseDe(clave)}
            onClick={() => alElegir(clave)}
          >
            {clave !== "todos" && <span className="filtro-punto" aria-hidden="true" />}
            {texto}
          </button>
        );
      })}
    </div>
  );
}
