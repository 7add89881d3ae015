// A drawing of the phone: its frame, the screen of its skin inside, and a
// halo where the operator has to touch (with the finger badge when the
// step asks for several taps).
import type { CSSProperties } from "react";
import { RAIZ_DE_MARCOS, RAIZ_DE_PANTALLAS, type CatalogosDeMaquetas, type Objetivo } from "../peticiones/maquetas";
import { useCatalogos, useSvg } from "./useMaquetas";

const MARCO_DE_RESERVA = "generico-agujero";

interface Props {
  marco: string;
  capa: string;
  pantalla: string;
  repeticiones?: number;
  pie?: string;
}

// Four decimals of a percent: far below a pixel, and no float noise in the style.
const porciento = (v: number) => `${Math.round(v * 1e6) / 1e4}%`;

export function elegirDibujos(catalogos: CatalogosDeMaquetas, marco: string, capa: string, pantalla: string) {
  const elMarco = catalogos.marcos.find((m) => m.id === marco) ?? catalogos.marcos.find((m) => m.id === MARCO_DE_RESERVA) ?? null;
  const laPantalla =
    catalogos.pantallas.find((p) => p.capa === capa && p.pantalla === pantalla) ??
    catalogos.pantallas.find((p) => p.capa === "android" && p.pantalla === pantalla) ??
    null;
  return { elMarco, laPantalla };
}

function Halo({ objetivo, repeticiones }: { objetivo: Objetivo; repeticiones?: number }) {
  const estilo: CSSProperties = {
    left: porciento(objetivo.x),
    top: porciento(objetivo.y),
    width: porciento(objetivo.ancho),
    height: porciento(objetivo.alto),
  };
  return (
    <span className="halo" style={estilo}>
      {repeticiones !== undefined && (
        <span className="dedo">
          <span className="dedo-numero">{repeticiones}</span>
          <span className="dedo-por">×</span>
        </span>
      )}
    </span>
  );
}

export function MaquetaDeTelefono({ marco, capa, pantalla, repeticiones, pie }: Props) {
  const catalogos = useCatalogos(`${marco}/${capa}/${pantalla}`);
  const { elMarco, laPantalla } = catalogos === null ? { elMarco: null, laPantalla: null } : elegirDibujos(catalogos, marco, capa, pantalla);
  const esSvg = laPantalla !== null && laPantalla.archivo.endsWith(".svg");
  const svg = useSvg(esSvg ? laPantalla.archivo : null);
  if (elMarco === null) return <div className="telefono-hueco" aria-hidden="true" />;

  const { marco: m, pantalla: p } = elMarco;
  const ventana: CSSProperties = {
    left: porciento(p.x / m.ancho),
    top: porciento(p.y / m.alto),
    width: porciento(p.ancho / m.ancho),
    height: porciento(p.alto / m.alto),
    // The display's corner radius, as a share of the window's own sides.
    borderRadius: `${porciento(p.radio / p.ancho)} / ${porciento(p.radio / p.alto)}`,
  };
  return (
    <figure className="telefono">
      <div className="telefono-lienzo" style={{ aspectRatio: `${m.ancho} / ${m.alto}` }}>
        <img className="telefono-marco" src={`${RAIZ_DE_MARCOS}${elMarco.archivo}`} alt="" draggable={false} />
        <div className="telefono-ventana" style={ventana} aria-hidden="true">
          {laPantalla !== null && esSvg && svg !== null && (
            // Our own drawings, checked to carry presentation attributes only.
            <div className="pantalla-svg" dangerouslySetInnerHTML={{ __html: svg }} />
          )}
          {laPantalla !== null && !esSvg && <img className="telefono-imagen" src={`${RAIZ_DE_PANTALLAS}${laPantalla.archivo}`} alt="" />}
          {laPantalla?.objetivos.map((o, i) => (
            <Halo key={i} objetivo={o} repeticiones={i === 0 ? repeticiones : undefined} />
          ))}
        </div>
      </div>
      {pie !== undefined && <figcaption>{pie}</figcaption>}
    </figure>
  );
}
