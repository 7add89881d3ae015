// The contact test: a PING to the phone, followed until it is applied, ends
// otherwise, or a minute passes. Closing the dialog does not stop it; the
// result opens it again. Each test is a run of its own: a late answer of an
// earlier run never reaches the dialog of a newer one, nor another device's.
import { useCallback, useEffect, useRef, useState } from "react";
import type { Equipo } from "../peticiones/equipos/equipo";
import { consultarEquipo, listarEquipos } from "../peticiones/equipos/llamadas";
import { probarContacto } from "../peticiones/equipos/ordenes";
import type { PasoDeContacto } from "./dialogos/DialogoPruebaDeContacto";

const CADA_CONSULTA_MS = 2_000;
const LIMITE_DE_CONTACTO_MS = 60_000;

interface PruebaDeContacto {
  equipo: Equipo;
  paso: PasoDeContacto;
  ms: number | null;
  abierta: boolean;
}

const esperar = (ms: number) => new Promise<void>((listo) => setTimeout(listo, ms));

// `alListaNueva` gets the fresh device list read when the phone answered.
export function usePruebaDeContacto(alListaNueva: (equipos: Equipo[]) => void) {
  const [prueba, setPrueba] = useState<PruebaDeContacto | null>(null);
  const corrida = useRef(0);
  const ultimaLista = useRef(alListaNueva);
  useEffect(() => {
    ultimaLista.current = alListaNueva;
  });
  // A window that goes away ends every run.
  useEffect(
    () => () => {
      corrida.current++;
    },
    [],
  );

  const probar = useCallback(async (equipo: Equipo) => {
    const esta = ++corrida.current;
    const vigente = () => esta === corrida.current;
    const terminar = (paso: PasoDeContacto, ms: number | null = null) => {
      if (vigente()) setPrueba({ equipo, paso, ms, abierta: true });
    };
    setPrueba({ equipo, paso: "probando", ms: null, abierta: true });
    let ordenId: string;
    const envio = Date.now();
    try {
      ordenId = (await probarContacto(equipo.id)).commandId;
    } catch {
      terminar("sin-respuesta");
      return;
    }
    for (;;) {
      await esperar(CADA_CONSULTA_MS);
      if (!vigente()) return;
      if (Date.now() - envio >= LIMITE_DE_CONTACTO_MS) return terminar("sin-respuesta");
      const estado = await consultarEquipo(equipo.id, ordenId).then(
        (c) => c.orden?.estado ?? "en-camino",
        () => "en-camino" as const,
      );
      if (!vigente()) return;
      if (estado === "en-camino") continue;
      if (estado !== "aplicada") return terminar("sin-respuesta");
      const lista = await listarEquipos().catch(() => [] as Equipo[]);
      if (!vigente()) return;
      if (lista.length > 0) ultimaLista.current(lista);
      const fresco = lista.find((e) => e.id === equipo.id);
      return terminar("contesto", fresco?.contactoMs ?? Date.now() - envio);
    }
  }, []);

  const cerrar = useCallback(() => setPrueba((p) => (p === null ? p : { ...p, abierta: false })), []);

  return { prueba: prueba?.abierta ? prueba : null, probar, cerrar };
}
