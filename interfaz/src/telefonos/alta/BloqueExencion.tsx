import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { TextoEnviando } from "../../kit/TextoEnviando";

type Estado = "pendiente" | "probando" | "listo" | "fallo";

const RECHAZO =
  "El teléfono volvió a rechazarlo. Esperá unos segundos y probá otra vez: suele fallar cuando el equipo todavía está terminando de acomodarse después del alta.";

// The one thing that cannot be fixed later: offered while the cable is still in.
export function BloqueExencion({ alReintentar }: { alReintentar: () => Promise<boolean> }) {
  const [estado, setEstado] = useState<Estado>("pendiente");
  const [error, setError] = useState<string | null>(null);
  if (estado === "listo") {
    return (
      <div className="exencion lograda" role="status" aria-label="Resuelto">
        <strong>Resuelto</strong>
        <p>El teléfono confirmó que la aplicación quedó fuera del ahorro de energía. Ya podés desconectar el cable.</p>
      </div>
    );
  }
  const probar = () => {
    setEstado("probando");
    setError(null);
    alReintentar().then(
      (exento) => setEstado(exento ? "listo" : "fallo"),
      (falla: unknown) => {
        setEstado("fallo");
        setError(falla instanceof Error ? falla.message : String(falla));
      },
    );
  };
  const probando = estado === "probando";
  return (
    <div className="exencion" role="note" aria-label="Hacelo ahora, con el cable puesto">
      <strong>Hacelo ahora, con el cable puesto</strong>
      <p>
        A este equipo le falta salir del ahorro de energía de Android. Así, cuando pase horas guardado sin usarse, una orden de
        bloqueo puede tardar horas en llegar en vez de segundos, y eso <strong>no se ve</strong> en la lista: el teléfono igual
        reporta cada vez que su dueño lo usa.
      </p>
      <p className="exencion-porque">
        <strong>Esto es lo único que no se puede arreglar después.</strong> Se concede por cable, así que si el cliente se lleva el
        teléfono así, la única salida es restablecerlo de fábrica y volver a darlo de alta.
      </p>
      {estado === "fallo" && (
        <p className="exencion-fallo" role="alert">
          {error ?? RECHAZO}
        </p>
      )}
      <Boton variante="primario" disabled={probando} onClick={probar}>
        <TextoEnviando enviando={probando} texto={estado === "fallo" ? "Probar otra vez" : "Reintentar ahora"} enviandoTexto="Probando…" />
      </Boton>
    </div>
  );
}
