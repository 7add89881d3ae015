// The run of an enrolment: the checks before it, the dialogs that hold it
// (several phones ready, problems found, and the guide's own), and the run
// itself, one at a time.
import { useRef, useState, type RefObject } from "react";
import type { DatosDeAlta } from "../../peticiones/altas";
import { revisarAntesDelAlta, type ProgresoAlta, type Telefono } from "../../peticiones/telefonos";
import { correrAlta, type ContextoDeCorrida } from "./correrAlta";
import { problemasAntesDelAlta, type EquipoDeAlta, type ProblemaPrevio } from "./reglas";
import type { EntradaDeAlta } from "./entrada";

type Corrida = { telefono: Telefono; etiqueta: string; alta: DatosDeAlta };

type DialogoDeAlta =
  | { tipo: "manual" }
  | { tipo: "consentimiento"; telefono: Telefono; etiqueta: string }
  | ({ tipo: "varios"; cuantos: number } & Corrida)
  | ({ tipo: "revision"; permitirVarios: boolean; problemas: ProblemaPrevio[]; revisando: boolean } & Corrida);

// What the run tells the rest of the enrolment.
type AvisosDeCorrida = Pick<ContextoDeCorrida<EquipoDeAlta>, "alEnrolado" | "guardarEnCamino" | "olvidarPendiente">;

export function useCorridaDeAlta<E extends EquipoDeAlta>(ultima: RefObject<EntradaDeAlta<E>>, avisos: AvisosDeCorrida) {
  const [dialogo, setDialogo] = useState<DialogoDeAlta | null>(null);
  const [progreso, setProgreso] = useState<ProgresoAlta | null>(null);
  const turnoDeRevision = useRef(0);
  const corriendo = useRef(false);

  const correr = (c: Corrida, permitirVarios: boolean) => {
    if (corriendo.current) return;
    corriendo.current = true;
    const e = ultima.current;
    void correrAlta(
      {
        servicios: e.servicios,
        equipos: () => ultima.current.equipos,
        puedeLiberar: e.puede.liberar,
        demostracion: e.demostracion,
        irA: e.irA,
        alProgreso: setProgreso,
        alEnrolado: avisos.alEnrolado,
        guardarEnCamino: avisos.guardarEnCamino,
        olvidarPendiente: avisos.olvidarPendiente,
        alEquipos: e.alEquipos,
        refrescarEquipos: e.refrescarEquipos,
      },
      c.telefono,
      c.etiqueta,
      c.alta,
      permitirVarios,
    ).finally(() => {
      corriendo.current = false;
    });
  };

  const revisar = async (c: Corrida) => {
    const revision = await revisarAntesDelAlta(c.telefono.serial).catch(() => ({ oemDesbloqueado: false, bateria: c.telefono.bateria }));
    return problemasAntesDelAlta(revision, ultima.current.hayServidor);
  };

  const revisarYCorrer = async ({ telefono, etiqueta, alta }: Corrida, permitirVarios: boolean) => {
    const c = { telefono, etiqueta, alta };
    const problemas = await revisar(c);
    if (problemas.length === 0) correr(c, permitirVarios);
    else setDialogo({ tipo: "revision", ...c, permitirVarios, problemas, revisando: false });
  };

  const comenzarAlta = (c: Corrida) => {
    const listos = ultima.current.telefonos.filter((t) => t.situacion === "listo").length;
    if (listos > 1) setDialogo({ tipo: "varios", ...c, cuantos: listos });
    else void revisarYCorrer(c, false);
  };

  const confirmarVarios = () => {
    if (dialogo?.tipo !== "varios") return;
    setDialogo(null);
    void revisarYCorrer(dialogo, true);
  };

  const revisarDeNuevo = async () => {
    if (dialogo?.tipo !== "revision" || dialogo.revisando) return;
    const turno = ++turnoDeRevision.current;
    setDialogo({ ...dialogo, revisando: true });
    const problemas = await revisar(dialogo);
    if (turno !== turnoDeRevision.current) return;
    if (problemas.length > 0) {
      setDialogo({ ...dialogo, problemas, revisando: false });
      return;
    }
    setDialogo(null);
    correr(dialogo, dialogo.permitirVarios);
  };

  const continuarIgual = () => {
    if (dialogo?.tipo !== "revision") return;
    turnoDeRevision.current++;
    setDialogo(null);
    correr(dialogo, dialogo.permitirVarios);
  };

  const cerrarDialogo = () => {
    turnoDeRevision.current++;
    setDialogo(null);
  };

  return { dialogo, setDialogo, progreso, comenzarAlta, cerrarDialogo, confirmarVarios, revisarDeNuevo, continuarIgual };
}
