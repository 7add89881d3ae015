// The status line under the last step: whether the phone answers by cable
// and how many accounts it still holds.
export interface EstadoDelPie {
  texto: string;
  listo: boolean;
}

const REVISAR =
  "Revisá el paso de la Depuración USB y el permiso en la pantalla del teléfono. En cuanto conteste, este botón se enciende solo.";

// `cuentas` is null when the count is unknown.
export function estadoDelPie(responde: boolean, cuentas: number | null, problema: string): EstadoDelPie {
  if (!responde) {
    return { texto: `${problema.trim() || "El teléfono todavía no contesta por cable."} ${REVISAR}`, listo: false };
  }
  if (cuentas === null) return { texto: "El teléfono ya contesta", listo: true };
  if (cuentas === 0) return { texto: "El teléfono ya contesta y no le quedan cuentas puestas", listo: true };
  const puestas = cuentas === 1 ? "una cuenta puesta" : `${cuentas} cuentas puestas`;
  return { texto: `El teléfono contesta, pero todavía vemos ${puestas}. Sacalas antes de Terminar o el alta va a fallar.`, listo: false };
}
