import type { ReactNode } from "react";
import type { PasoAsistente } from "./pasos/tipos";

interface Props {
  paso: PasoAsistente;
  paridad: "par" | "impar";
  detectado: boolean;
  children?: ReactNode;
}

// The texts of one step; `children` is its help.
export function ContenidoDePaso({ paso, paridad, detectado, children }: Props) {
  return (
    <div className="paso-contenido" data-paridad={paridad}>
      {detectado && (
        <p className="paso-detectado" role="status">
          <span aria-hidden="true">✓</span> Listo, lo detectamos desde el cable. Pasando al siguiente paso…
        </p>
      )}
      <h2 className="paso-titulo">{paso.titulo}</h2>
      <p className="instruccion">{paso.instruccion}</p>
      {paso.variantes !== undefined && (
        <div className="paso-bloque">
          <h3>También puede llamarse</h3>
          <p>{paso.variantes}</p>
        </div>
      )}
      {paso.queVaAPasar !== undefined && (
        <div className="paso-bloque">
          <h3>Qué va a pasar</h3>
          <p>{paso.queVaAPasar}</p>
        </div>
      )}
      {paso.aviso !== undefined && (
        <div className="bloque-marca">
          <strong>{paso.aviso.titulo}</strong>
          <p>{paso.aviso.texto}</p>
        </div>
      )}
      {children}
    </div>
  );
}
