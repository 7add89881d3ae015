import type { ReactNode } from "react";
import { ErrorApi } from "../../peticiones/errores";
import { textoDeFalla } from "../../kit/textoDeFalla";

// A dialog's failure: a rule of the back end that refused (its own words), or
// a failure to reach it. `children` adds a fix, such as "Usar <máximo>".
export function AvisoDeFalla({ falla, children }: { falla: unknown; children?: ReactNode }) {
  if (falla === null || falla === undefined) return null;
  const regla = falla instanceof ErrorApi && falla.tipo === "rechazado";
  return (
    <div className={regla ? "aviso-cobro regla" : "aviso-cobro falla"} role="alert">
      {!regla && <span className="punto-falla" aria-hidden="true" />}
      <span className="aviso-cobro-texto">{textoDeFalla(falla)}</span>
      {children}
    </div>
  );
}
