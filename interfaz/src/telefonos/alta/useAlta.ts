// The enrolment as the program window runs it: the detection dialog for the
// phone on the cable, the guide and its stored record, the bands and the
// closing screens' actions. The checks and the run are useCorridaDeAlta's.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { DatosDeAlta } from "../../peticiones/altas";
import { creditosSinEquipo } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { abrirBitacora } from "../../peticiones/programa";
import { reintentarExencion, type Telefono } from "../../peticiones/telefonos";
import { elegirCapa } from "../capas";
import { candidatoDeDeteccion, detalleDeDeteccion } from "./candidato";
import type { EntradaDeAlta } from "./entrada";
import { telefonoManual, type EquipoDeAlta } from "./reglas";
import { useCorridaDeAlta } from "./useCorridaDeAlta";
import { useRegistrosDeAlta } from "./useRegistrosDeAlta";
import { useTelefonosDeAlta } from "./useTelefonosDeAlta";
import type { VistaAsistente, VistaDeAlta } from "./vistas";

const esAsistente = (v: { en: string }): v is VistaAsistente => v.en === "asistente";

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
  const [creditos, setCreditos] = useState<Credito[] | null>(null);
  const pasoActual = useRef(0);
  const corrida = useCorridaDeAlta(ultima, {
    alEnrolado: (serial) => {
      cable.descartar(serial);
      cable.marcarEnrolado(serial);
      cable.olvidarConsulta(serial);
    },
    guardarEnCamino: ponerEnCamino,
    olvidarPendiente,
  });
  const { dialogo, setDialogo, progreso, comenzarAlta } = corrida;

  const cargarCreditos = useCallback(() => {
    if (!ultima.current.puede.clientesVer) {
      setCreditos([]);
      return;
    }
    setCreditos(null);
    creditosSinEquipo().then(setCreditos, () => setCreditos([]));
  }, []);

  const candidato = candidatoDeDeteccion(telefonos, cable.excluidos, cable.consultas, entrada.equipos);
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
      if (deteccion.modo !== "nuevo") {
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
    cerrarDialogo: corrida.cerrarDialogo,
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
    confirmarVarios: corrida.confirmarVarios,
    revisarDeNuevo: corrida.revisarDeNuevo,
    continuarIgual: corrida.continuarIgual,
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
