import { useState } from "react";
import { usarEnvio } from "../../kit/usarEnvio";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { DialogoLiberar, type PasoDeLiberacion } from "../dialogos/DialogoLiberar";

interface Liberacion {
  abierta: { equipo: Equipo; paso: PasoDeLiberacion } | null;
  enviando: boolean;
  falla: unknown;
  abrir: (equipo: Equipo) => void;
  confirmar: () => void;
  reintentar: () => void;
  cerrar: () => void;
}

// The release flow of the list: confirm with the word, send, then "on its
// way" or the failure with a retry back to the confirmation.
export function useLiberacion(alLiberar: ((equipo: Equipo) => Promise<void>) | undefined): Liberacion {
  const [abierta, setAbierta] = useState<Liberacion["abierta"]>(null);
  const envio = usarEnvio();
  const seguir = (paso: PasoDeLiberacion) => setAbierta((a) => (a === null ? a : { ...a, paso }));
  return {
    abierta,
    enviando: envio.enviando,
    falla: envio.error,
    abrir: (equipo) => setAbierta({ equipo, paso: "confirmar" }),
    confirmar: () => {
      if (abierta === null || alLiberar === undefined) return;
      const { equipo } = abierta;
      void envio.correr(() => alLiberar(equipo)).then((r) => seguir(r.ok ? "enviada" : "error"));
    },
    reintentar: () => seguir("confirmar"),
    cerrar: () => setAbierta(null),
  };
}

export function LiberacionDeEquipo({ liberacion }: { liberacion: Liberacion }) {
  const { abierta } = liberacion;
  if (abierta === null) return null;
  return (
    <DialogoLiberar
      key={abierta.equipo.id}
      equipo={abierta.equipo}
      paso={abierta.paso}
      enviando={liberacion.enviando}
      falla={liberacion.falla}
      alConfirmar={liberacion.confirmar}
      alReintentar={liberacion.reintentar}
      alCerrar={liberacion.cerrar}
    />
  );
}
