// The idempotency key of a dialog's or form's write: made once when it opens
// and sent unchanged with every attempt, whatever the body. After an answer
// that may have been lost, the back end either replays what the first
// attempt did (same body) or refuses the key ("idempotencia_usada", other
// body): money is never recorded twice. A refusal by a rule of the back end
// stored nothing, so the key stays good for the corrected body.
import { useState } from "react";
import { nuevaClaveIdempotencia } from "../../peticiones/creditos/idempotencia";
import { ErrorApi } from "../../peticiones/errores";

export function useClaveDeEnvio(): string {
  const [clave] = useState(nuevaClaveIdempotencia);
  return clave;
}

// The key's first attempt was recorded, with other data: the screen shows
// the back end's message and reloads what it shows, so the record is in view.
export function esClaveUsada(falla: unknown): boolean {
  return falla instanceof ErrorApi && falla.codigo === "idempotencia_usada";
}

// A write's failure handler: tells `alYaRegistrado` when the key was used,
// then fails as before.
export function siYaSeRegistro(alYaRegistrado: (() => void) | undefined) {
  return (falla: unknown): never => {
    if (esClaveUsada(falla)) alYaRegistrado?.();
    throw falla;
  };
}
