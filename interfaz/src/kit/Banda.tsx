import type { ReactNode } from "react";

interface PropsBanda {
  tono?: "informativa" | "atencion";
  titulo: ReactNode;
  children?: ReactNode;
  acciones?: ReactNode;
  alerta?: boolean;
}

export function Banda({ tono = "informativa", titulo, children, acciones, alerta = false }: PropsBanda) {
  return (
    <div className={`banda ${tono}`} role={alerta ? "alert" : "status"}>
      <div className="banda-texto">
        <div className="banda-titulo">{titulo}</div>
        {children !== undefined && children !== null && children !== "" && <p>{children}</p>}
      </div>
      {acciones !== undefined && acciones !== null && <div className="banda-acciones">{acciones}</div>}
    </div>
  );
}
