import { seBloqueaSolo } from "../peticiones/creditos/enumeraciones";
import { traerCredito } from "../peticiones/creditos/llamadas";
import { usarCarga } from "./usarCarga";

interface CreditoQueSeBloquea {
  id: string;
  estadoCobro: string;
  // The credit's own automatic-locking switch; a list item or a device
  // record does not carry it.
  bloqueoAutomatico?: boolean;
}

interface Leido {
  id: string;
  bloqueo: boolean;
}

// `seBloqueaSolo` for a dialog that may not know the credit's own switch:
// then the credit's detail is read, once, and only when the rest of the rule
// already says yes. Until it answers, or when it fails, nothing is promised.
export function useSeBloqueaSolo(credito: CreditoQueSeBloquea | null, bloqueoDelNegocio: boolean): boolean {
  const propio = credito?.bloqueoAutomatico;
  const falta = credito !== null && propio === undefined && seBloqueaSolo(credito.estadoCobro, bloqueoDelNegocio);
  const id = falta ? credito.id : null;
  const carga = usarCarga<Leido | null>(
    () => (id === null ? Promise.resolve(null) : traerCredito(id).then((c) => ({ id, bloqueo: c.bloqueoAutomatico }))),
    [id],
  );
  if (credito === null) return false;
  const leido = carga.datos !== null && carga.datos.id === credito.id ? carga.datos.bloqueo : undefined;
  const bloqueoDelCredito = propio ?? leido;
  return bloqueoDelCredito !== undefined && seBloqueaSolo(credito.estadoCobro, bloqueoDelNegocio, bloqueoDelCredito);
}
