// The street plan of the shown position, asked whenever its instant changes.
import { useEffect, useState } from "react";
import { traerPlano, type PlanoDeUbicacion } from "../../peticiones/equipos/planos";
import { mensajeDeError } from "../../peticiones/errores";

export function usePlano(equipoId: string, cuando: number | null) {
  const [plano, setPlano] = useState<PlanoDeUbicacion | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    if (cuando === null) return;
    let vigente = true;
    traerPlano(equipoId, cuando).then(
      (p) => {
        if (!vigente) return;
        setPlano(p);
        setError(null);
      },
      (falla: unknown) => {
        if (!vigente) return;
        setPlano(null);
        setError(mensajeDeError(falla, "El plano no se pudo cargar."));
      },
    );
    return () => {
      vigente = false;
    };
  }, [equipoId, cuando]);

  // An image the page cannot show is dropped; the coordinates stay valid.
  const imagenRota = () => {
    setPlano(null);
    setError("La imagen del plano no se pudo mostrar.");
  };
  return { plano, error, imagenRota };
}
