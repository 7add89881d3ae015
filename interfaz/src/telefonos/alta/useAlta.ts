// The enrolment as the program window runs it: the detection dialog for the
// phone on the cable, the guide and its stored record, the checks before a
// run, the run itself and the closing screens' actions.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { MarcaDeTiempo } from "../../kit/marcaDeTiempo";
import { MOTIVO_YA_REGISTRADO, type DatosDeAlta } from "../../peticiones/altas";
import { creditosSinEquipo } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { abrirBitacora } from "../../peticiones/programa";
import { reintentarExencion, revisarAntesDelAlta, type ProgresoAlta, type Telefono } from "../../peticiones/telefonos";
import { elegirCapa } from "../capas";
import { candidatoDeDeteccion } from "./candidato";
import { correrAlta, type ServiciosDeEquipos } from "./correrAlta";
import { codigoDeCredito, equipoConSerial, equiposParaReemplazo, problemasAntesDelAlta, telefonoManual, type EquipoDeAlta, type ProblemaPrevio } from "./reglas";
import { useRegistrosDeAlta } from "./useRegistrosDeAlta";
import { useTelefonosDeAlta } from "./useTelefonosDeAlta";
import type { DestinoDeAlta, VistaAsistente, VistaDeAlta } from "./vistas";

export interface EntradaDeAlta<E extends EquipoDeAlta> {
  escritorio: boolean;
  demostracion: boolean;
  negocioId: string | null;
  puede: { alta: boolean; liberar: boolean; clientesVer: boolean };
  telefonos: readonly Telefono[];
  equipos: readonly E[];
  hayServidor: boolean;
  ultimaCarga: MarcaDeTiempo;
  vista: { en: string };
  irA: (vista: DestinoDeAlta) => void;
  // Another dialog of the window (a lock, its failure) holds the screen.
  otroDialogo: boolean;
  servicios: ServiciosDeEquipos<E>;
  alEquipos: (lista: E[]) => void;
  refrescarEquipos: () => void;
}

type Corrida = { telefono: Telefono; etiqueta: string; alta: DatosDeAlta };

export type DialogoDeAlta =
  | { tipo: "manual" }
  | { tipo: "consentimiento"; telefono: Telefono; etiqueta: string }
  | ({ tipo: "varios"; cuantos: number } & Corrida)
  | ({ tipo: "revision"; permitirVarios: boolean; problemas: ProblemaPrevio[]; revisando: boolean } & Corrida);

export const esAsistente = (v: { en: string }): v is VistaAsistente => v.en === "asistente";

export function useAlta<E extends EquipoDeAlta>(entrada: EntradaDeAlta<E>) {
  const { telefonos, vista, irA, puede } = entrada;
  const ultima = useRef(entrada);
  useLayoutEffect(() => {
    ultima.current = entrada;
  });
  const registros = useRegistrosDeAlta({
    negocioId: entrada.negocioId,
    guardar: !entrada.demostracion,
    hayServidor: entrada.hayServidor,
    ultimaCarga: entrada.ultimaCarga,
    refrescarEquipos: entrada.refrescarEquipos,
  });
  const { pendiente, enCamino, guardarPendiente, olvidarPendiente, ponerEnCamino } = registros;
  const cable = useTelefonosDeAlta(telefonos);
  const [dialogo, setDialogo] = useState<DialogoDeAlta | null>(null);
  const [progreso, setProgreso] = useState<ProgresoAlta | null>(null);
  const [creditos, setCreditos] = useState<Credito[] | null>(null);
  const pasoActual = useRef(0);
  const turnoDeRevision = useRef(0);
  const corriendo = useRef(false);

  const cargarCreditos = useCallback(() => {
    if (!ultima.current.puede.clientesVer) {
      setCreditos([]);
      return;
    }
    setCreditos(null);
    creditosSinEquipo().then(setCreditos, () => setCreditos([]));
  }, []);

  const candidato = candidatoDeDeteccion(telefonos, cable.excluidos, cable.consultas);
  const muestraDeteccion =
    candidato !== null &&
    entrada.escritorio &&
    puede.alta &&
    vista.en === "tablero" &&
    !entrada.otroDialogo &&
    dialogo === null &&
    candidato.serial !== pendiente?.telefono.serial;
  const serialDetectado = muestraDeteccion ? candidato.serial : null;
  useEffect(() => {
    if (serialDetectado !== null) cargarCreditos();
  }, [serialDetectado, cargarCreditos]);

  // A guide started without a phone takes the first one that shows up; the
  // same skin keeps its step.
  useEffect(() => {
    if (!esAsistente(vista) || vista.telefono.serial !== "" || telefonos.length === 0) return;
    const conectado = telefonos[0]!;
    const telefono = { ...conectado, fabricante: conectado.fabricante || vista.telefono.fabricante };
    const misma = elegirCapa(telefono.fabricante, telefono.versionAndroid) === elegirCapa(vista.telefono.fabricante, vista.telefono.versionAndroid);
    const paso = misma ? pasoActual.current : undefined;
    irA({ en: "asistente", telefono, etiqueta: vista.etiqueta, paso, alta: vista.alta });
    guardarPendiente(telefono, vista.etiqueta, paso ?? 0, vista.alta);
  }, [vista, telefonos, irA, guardarPendiente]);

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
        alEnrolado: (serial) => {
          cable.descartar(serial);
          cable.marcarEnrolado(serial);
          cable.olvidarConsulta(serial);
        },
        guardarEnCamino: ponerEnCamino,
        olvidarPendiente,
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

  const abrirGuia = (telefono: Telefono, etiqueta: string, alta: DatosDeAlta) => {
    guardarPendiente(telefono, etiqueta, 0, alta);
    irA({ en: "asistente", telefono, etiqueta, alta });
  };

  const deteccion =
    muestraDeteccion && candidato !== null ? detalleDeDeteccion(candidato, entrada.equipos, cable.consultas, puede.liberar, enCamino) : null;

  const acciones = {
    // Detection dialog.
    comenzarDeteccion(etiqueta: string, fabricante: string | null, alta: DatosDeAlta) {
      if (deteccion === null) return;
      const t = deteccion.telefono;
      if (deteccion.modo === "retomar") {
        if (enCamino?.serial === t.serial) ponerEnCamino(null);
        comenzarAlta({ telefono: t, etiqueta, alta });
        return;
      }
      abrirGuia(fabricante !== null ? { ...t, fabricante } : t, etiqueta, alta);
    },
    descartarDeteccion() {
      if (candidato !== null) cable.descartar(candidato.serial);
    },
    // "Agregar equipo" in the desktop window.
    agregarEquipo() {
      cable.olvidarDescartados();
      if (ultima.current.telefonos.length === 0) {
        setDialogo({ tipo: "manual" });
        cargarCreditos();
      }
    },
    empezarManual(fabricante: string, etiqueta: string, alta: DatosDeAlta) {
      setDialogo(null);
      abrirGuia(telefonoManual(fabricante), etiqueta, alta);
    },
    cerrarDialogo() {
      turnoDeRevision.current++;
      setDialogo(null);
    },
    // The guide.
    alCambiarPaso(indice: number) {
      pasoActual.current = indice;
      const v = ultima.current.vista;
      if (esAsistente(v)) guardarPendiente(v.telefono, v.etiqueta, indice, v.alta);
    },
    cancelarGuia() {
      olvidarPendiente();
      irA({ en: "tablero" });
    },
    terminarGuia(telefono: Telefono, etiqueta: string, alta: DatosDeAlta | undefined) {
      if (alta !== undefined) comenzarAlta({ telefono, etiqueta, alta });
      else {
        setDialogo({ tipo: "consentimiento", telefono, etiqueta });
        cargarCreditos();
      }
    },
    confirmarConsentimiento(alta: DatosDeAlta) {
      if (dialogo?.tipo !== "consentimiento") return;
      setDialogo(null);
      comenzarAlta({ telefono: dialogo.telefono, etiqueta: dialogo.etiqueta, alta });
    },
    confirmarVarios() {
      if (dialogo?.tipo !== "varios") return;
      setDialogo(null);
      void revisarYCorrer(dialogo, true);
    },
    async revisarDeNuevo() {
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
    },
    continuarIgual() {
      if (dialogo?.tipo !== "revision") return;
      turnoDeRevision.current++;
      setDialogo(null);
      correr(dialogo, dialogo.permitirVarios);
    },
    // The bands.
    descartarPendiente: olvidarPendiente,
    continuarPendiente() {
      if (pendiente === null) return;
      irA({ en: "asistente", telefono: pendiente.telefono, etiqueta: pendiente.etiqueta, paso: pendiente.paso, alta: pendiente.alta });
    },
    ocultarEnCamino: () => ponerEnCamino(null),
    // The closing screens.
    reintentarExencion: (serial: string) => reintentarExencion(serial),
    configurarOtro() {
      cable.olvidarDescartados();
      irA({ en: "tablero" });
    },
    volver: () => irA({ en: "tablero" }),
    verDiagnostico: () => void abrirBitacora().catch(() => {}),
    reintentar(v: Extract<VistaDeAlta, { en: "alta-fallida" }>) {
      irA({ en: "asistente", telefono: v.telefono, etiqueta: v.etiqueta, alta: v.alta });
    },
    reprovisionar(v: Extract<VistaDeAlta, { en: "alta-rechazada" }>, deviceId: string) {
      const conectado = ultima.current.telefonos.find((t) => t.serial === v.telefono.serial && t.situacion === "listo");
      if (conectado !== undefined) comenzarAlta({ telefono: conectado, etiqueta: v.etiqueta, alta: { ...v.alta, reemplazaDeviceId: deviceId } });
    },
  };

  // Settings opened from the guide come back to the step it was on.
  const vistaParaVolver = <V extends { en: string }>(v: V): V =>
    esAsistente(v) ? ({ ...v, paso: pasoActual.current } as V) : v;

  return { deteccion, dialogo, creditos, progreso, pendiente, enCamino, acciones, vistaParaVolver };
}

function detalleDeDeteccion<E extends EquipoDeAlta>(
  telefono: Telefono,
  equipos: readonly E[],
  consultas: ReadonlyMap<string, { motivo: string | null }>,
  puedeLiberar: boolean,
  enCamino: { serial: string; etiqueta: string } | null,
) {
  const modo = telefono.yaConfigurado ? ("retomar" as const) : ("nuevo" as const);
  const listado = equipoConSerial(equipos, telefono.serial);
  const reemplaza = listado !== null ? { nombre: listado.nombre, codigo: codigoDeCredito(listado), puede: puedeLiberar } : null;
  const elegirReemplazo =
    listado === null && consultas.get(telefono.serial)?.motivo === MOTIVO_YA_REGISTRADO
      ? { equipos: equiposParaReemplazo(equipos), puede: puedeLiberar }
      : null;
  const etiquetaInicial = modo === "retomar" && enCamino?.serial === telefono.serial ? enCamino.etiqueta : "";
  return { telefono, modo, reemplaza, elegirReemplazo, etiquetaInicial };
}
