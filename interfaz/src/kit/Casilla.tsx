import type { ReactNode } from "react";

interface Props {
  marcada: boolean;
  alCambiar: (marcada: boolean) => void;
  children?: ReactNode;
  deshabilitada?: boolean;
}

export function Casilla({ marcada, alCambiar, children, deshabilitada = false }: Props) {
  return (
    <label className={deshabilitada ? "casilla apagada" : "casilla"}>
      <input
        type="checkbox"
        checked={marcada}
        disabled={deshabilitada}
        onChange={(e) => alCambiar(e.target.checked)}
      />
      {children}
    </label>
  );
}
