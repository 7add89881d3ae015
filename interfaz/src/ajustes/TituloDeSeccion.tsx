import type { ReactNode } from "react";

export function TituloDeSeccion({ titulo, children }: { titulo: string; children?: ReactNode }) {
  return (
    <div className="titulo-seccion">
      <h2>{titulo}</h2>
      {children !== undefined && <p>{children}</p>}
    </div>
  );
}
