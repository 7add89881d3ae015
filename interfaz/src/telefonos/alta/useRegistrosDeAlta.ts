// The business's two stored enrolment records, and the upkeep of the one
// awaiting the server: asked again whenever the server is known to answer.
import { useCallback, useEffect, useRef, useState } from "react";
import { useMarcaDeTiempo, type MarcaDeTiempo } from "../../kit/marcaDeTiempo";
import { leerAlta, type DatosDeAlta } from "../../peticiones/altas";
import type { Telefono } from "../../peticiones/telefonos";
import {
  guardarEnCaminoEn,
  guardarPendienteEn,
  leerEnCamino,
  leerPendiente,
  type AltaEnCamino,
  type AltaPendiente,
} from "./registros";

interface Entrada {
  negocioId: string | null;
  // A browser demonstration stores nothing.
  guardar: boolean;
  hayServidor: boolean;
  ultimaCarga: MarcaDeTiempo;
  refrescarEquipos: () => void;
}

export function useRegistrosDeAlta({ negocioId, guardar, hayServidor, ultimaCarga, refrescarEquipos }: Entrada) {
  const [pendiente, setPendiente] = useState<AltaPendiente | null>(null);
  const [enCamino, setEnCamino] = useState<AltaEnCamino | null>(null);

  useEffect(() => {
    setPendiente(guardar ? leerPendiente(negocioId) : null);
    setEnCamino(guardar ? leerEnCamino(negocioId) : null);
  }, [negocioId, guardar]);

  const guardarPendiente = useCallback(
    (telefono: Telefono, etiqueta: string, paso: number, alta?: DatosDeAlta) => {
      const registro: AltaPendiente = { telefono, etiqueta, paso, cuando: Date.now() };
      if (alta !== undefined) registro.alta = alta;
      setPendiente(registro);
      if (guardar) guardarPendienteEn(negocioId, registro);
    },
    [negocioId, guardar],
  );
  const olvidarPendiente = useCallback(() => {
    setPendiente(null);
    if (guardar) guardarPendienteEn(negocioId, null);
  }, [negocioId, guardar]);
  const ponerEnCamino = useCallback(
    (registro: AltaEnCamino | null) => {
      setEnCamino(registro);
      if (guardar) guardarEnCaminoEn(negocioId, registro);
    },
    [negocioId, guardar],
  );

  const refrescar = useRef(refrescarEquipos);
  useEffect(() => {
    refrescar.current = refrescarEquipos;
  });

  const preguntar = enCamino !== null && !enCamino.vencida && !enCamino.rechazo && hayServidor;
  // Followed only while there is something to ask: the window is not drawn
  // again at every load for nothing.
  const cargada = useMarcaDeTiempo(preguntar ? ultimaCarga : null);
  useEffect(() => {
    if (!preguntar || enCamino === null) return;
    let vigente = true;
    leerAlta(enCamino.altaId).then(
      (lectura) => {
        if (!vigente) return;
        if (lectura.estado === "usado") {
          ponerEnCamino(null);
          refrescar.current();
        } else if (lectura.estado === "vencido") {
          ponerEnCamino({ ...enCamino, vencida: true });
        } else if (lectura.estado === "rechazado") {
          ponerEnCamino({ ...enCamino, rechazo: lectura.rechazo?.mensaje ?? "" });
        }
      },
      () => {},
    );
    return () => {
      vigente = false;
    };
    // Asked when the record changes, the server comes back, or a list load succeeds.
  }, [enCamino, preguntar, cargada, ponerEnCamino]);

  return { pendiente, enCamino, guardarPendiente, olvidarPendiente, ponerEnCamino };
}
