import type { ReactNode } from "react";

interface Props {
  titulo: string;
  children?: ReactNode;
  acciones?: ReactNode;
}

// What a list shows when it has nothing to show, and why.
export function ListaVacia({ titulo, children, acciones }: Props) {
  return (
    <div className="lista-vacia" role="status">
      <p className="lista-vacia-titulo">{titulo}</p>
      {children}
      {acciones !== undefined && acciones !== null && <div className="acciones-vacio">{acciones}</div>}
    </div>
  );
}
