import type { CSSProperties, ReactNode } from "react";
import { AvisoParaLectores } from "../../kit/AvisoParaLectores";
import { FilaFantasma, type TipoDeHueso } from "../../kit/FilaFantasma";
import { filasNuevas } from "../../kit/filasNuevas";
import { navegacionDeFilas } from "../../kit/navegacionDeFilas";
import { sombraDeScroll } from "../../kit/sombraDeScroll";
import { FilaDeDatos } from "./FilaDeDatos";

export interface ColumnaDeDatos<T> {
  clave: string;
  // Empty for the actions column, whose header is spoken only.
  titulo: string;
  ancho: string;
  anchoAngosto?: string;
  clase?: string;
  hueso?: TipoDeHueso;
  celda: (fila: T) => ReactNode;
}

interface Props<T> {
  filas: readonly T[];
  columnas: readonly ColumnaDeDatos<T>[];
  claveDe: (fila: T) => string;
  etiqueta: string;
  cargando: boolean;
  vacio: ReactNode;
  alAbrir?: (fila: T) => void;
  claseDeFila?: (fila: T) => string;
  anuncio: string;
}

const FILAS_FANTASMA = 8;

// A list as a keyboard grid: one row in the tab order, arrows and page keys
// between rows, Enter opens; new rows slide in; a loading list shows bones.
export function TablaDeDatos<T>(props: Props<T>) {
  const { filas, columnas, claveDe, etiqueta, cargando, vacio, alAbrir, claseDeFila, anuncio } = props;
  const claves = filas.map((f) => ({ id: claveDe(f) }));
  const { foco, filas: elementos, alTeclearEnLista, moverFoco } = navegacionDeFilas(filas.length, "[data-principal]");
  const nuevas = filasNuevas(claves, cargando);
  const { cuerpo, hayMasAbajo } = sombraDeScroll([filas.length, cargando]);
  const esperando = cargando && filas.length === 0;
  const plantillas = {
    "--columnas": columnas.map((c) => c.ancho).join(" "),
    "--columnas-angostas": columnas.map((c) => c.anchoAngosto ?? c.ancho).join(" "),
  } as CSSProperties;

  return (
    <div className={hayMasAbajo ? "tabla hay-mas" : "tabla"} style={plantillas}>
      <div
        ref={cuerpo}
        className={esperando ? "tabla-cuerpo esperando" : "tabla-cuerpo"}
        role="grid"
        aria-label={etiqueta}
        aria-rowcount={filas.length + 1}
        aria-busy={esperando || undefined}
        onKeyDown={alTeclearEnLista}
      >
        <div className="tabla-cabecera" role="row" aria-rowindex={1}>
          {columnas.map((c) => (
            <div key={c.clave} role="columnheader" className={c.clase}>
              {c.titulo === "" ? <span className="solo-lectores">Acciones</span> : c.titulo}
            </div>
          ))}
        </div>
        {esperando
          ? Array.from({ length: FILAS_FANTASMA }, (_, i) => <FilaFantasma key={i} celdas={columnas.map((c) => c.hueso ?? "texto")} />)
          : filas.map((fila, i) => {
              const clave = claves[i]!.id;
              const clases = ["fila", nuevas.has(clave) && "entrando", alAbrir && "abrible", claseDeFila?.(fila)];
              return (
                <FilaDeDatos
                  key={clave}
                  indice={i}
                  clases={clases.filter(Boolean).join(" ")}
                  enTab={i === foco}
                  celdas={columnas.map((c) => ({ clave: c.clave, clase: c.clase, contenido: c.celda(fila) }))}
                  alAbrir={alAbrir && (() => alAbrir(fila))}
                  poner={(el) => {
                    elementos.current[i] = el;
                  }}
                  alEnfocar={() => moverFoco(i, false)}
                />
              );
            })}
      </div>
      {!cargando && filas.length === 0 && vacio}
      <AvisoParaLectores>{cargando ? `Actualizando ${etiqueta.toLowerCase()}` : anuncio}</AvisoParaLectores>
    </div>
  );
}
