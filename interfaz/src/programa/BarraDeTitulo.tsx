import { useState, type MouseEvent } from "react";
import { ControlSegmentado } from "../kit/ControlSegmentado";
import { esEscritorio, operarVentana } from "../peticiones/host";
import { alternarMaximizado, cerrarVentana, minimizarVentana } from "../peticiones/programa";
import type { NegocioDeSesion } from "../peticiones/sesion/sesion";
import { SECCIONES, type Seccion } from "./navegacion";
import { SelectorDeNegocio } from "./SelectorDeNegocio";

interface Props {
  negocio?: string;
  negocios?: NegocioDeSesion[];
  alCambiarNegocio?: (negocioId: string) => void;
  secciones?: Seccion[];
  seccion?: Seccion | null;
  alSeccion?: (seccion: Seccion) => void;
  alAjustes?: () => void;
}

// Marks the parts of the bar that move the window; the buttons on it never do.
const ARRASTRE = { "data-arrastre-ventana": "" };

function alPulsar(e: MouseEvent<HTMLElement>) {
  if (e.button === 0 && e.target instanceof Element && e.target.hasAttribute("data-arrastre-ventana")) {
    void operarVentana("arrastrar").catch(() => {});
  }
}

const icono = (trazo: string) => (
  <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
    <path d={trazo} fill="none" stroke="currentColor" strokeWidth="1" />
  </svg>
);

const BOTONES_DE_VENTANA = [
  { texto: "Minimizar", clase: "boton-ventana", trazo: "M0 5.5h10", hacer: minimizarVentana },
  { texto: "Maximizar", clase: "boton-ventana", trazo: "M.5.5h9v9h-9z", hacer: alternarMaximizado },
  { texto: "Cerrar", clase: "boton-ventana cerrar", trazo: "M0 0l10 10M10 0L0 10", hacer: cerrarVentana },
];

const ENGRANAJE =
  "M8 5.2a2.8 2.8 0 1 0 0 5.6 2.8 2.8 0 0 0 0-5.6zm6.3 3.6-1.4.2a5 5 0 0 1-.5 1.2l.9 1.1-1.2 1.2-1.1-.9a5 5 0 0 1-1.2.5l-.2 1.4H7.4l-.2-1.4a5 5 0 0 1-1.2-.5l-1.1.9-1.2-1.2.9-1.1a5 5 0 0 1-.5-1.2l-1.4-.2V7.2l1.4-.2a5 5 0 0 1 .5-1.2l-.9-1.1 1.2-1.2 1.1.9a5 5 0 0 1 1.2-.5l.2-1.4h1.7l.2 1.4a5 5 0 0 1 1.2.5l1.1-.9 1.2 1.2-.9 1.1a5 5 0 0 1 .5 1.2l1.4.2z";

export function BarraDeTitulo({ negocio, negocios = [], alCambiarNegocio, secciones = [], seccion = null, alSeccion, alAjustes }: Props) {
  const [escritorio] = useState(esEscritorio);
  const opciones = SECCIONES.filter((s) => secciones.includes(s.valor));
  return (
    <header className="barra-titulo" onMouseDown={alPulsar} {...ARRASTRE}>
      <div className="marca" {...ARRASTRE}>
        <span className="marca-icono" aria-hidden="true" {...ARRASTRE} />
        <span {...ARRASTRE}>Morvasta</span>
        {negocio !== undefined && (
          <>
            <span className="marca-sep" aria-hidden="true" {...ARRASTRE}>
              ·
            </span>
            {alCambiarNegocio !== undefined && negocios.length > 1 ? (
              <SelectorDeNegocio nombre={negocio} negocios={negocios} alElegir={alCambiarNegocio} />
            ) : (
              <span className="marca-negocio" title={negocio} {...ARRASTRE}>
                {negocio}
              </span>
            )}
          </>
        )}
      </div>
      <div className="barra-centro" {...ARRASTRE}>
        {alSeccion !== undefined && opciones.length > 1 && (
          <ControlSegmentado
            opciones={opciones}
            valor={seccion}
            alCambiar={alSeccion}
            etiqueta="Secciones"
            papel="navegacion"
            tamano="barra"
          />
        )}
      </div>
      <div className="botones-ventana">
        {alAjustes !== undefined && (
          <button type="button" className="boton-ventana ajuste" aria-label="Ajustes" title="Ajustes" onClick={alAjustes}>
            <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true">
              <path d={ENGRANAJE} fill="none" stroke="currentColor" strokeWidth="1.1" strokeLinejoin="round" />
            </svg>
          </button>
        )}
        {escritorio &&
          BOTONES_DE_VENTANA.map((b) => (
            <button
              key={b.texto}
              type="button"
              className={b.clase}
              aria-label={b.texto}
              title={b.texto}
              onClick={() => void b.hacer().catch(() => {})}
            >
              {icono(b.trazo)}
            </button>
          ))}
      </div>
    </header>
  );
}
