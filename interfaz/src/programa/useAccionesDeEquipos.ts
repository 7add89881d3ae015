// What the window does for the device list's actions: which dialog is open,
// the orders it sends, and how the list follows (a lock shows at once, the
// list comes again when the phone may have answered).
import { useRef, useState } from "react";
import { registroDeConsentimiento } from "../peticiones/consentimiento";
import type { Equipo } from "../peticiones/equipos/equipo";
import { nombreSinPropio } from "../peticiones/equipos/equipo";
import { anotarConsentimiento, darDeBajaEquipo, leerAjustesDeRescate, pedirCodigoSinInternet, renombrarEquipo } from "../peticiones/equipos/llamadas";
import { liberarEquipo, mandarAviso, ordenDeBloqueo, ponerMuro, type AccionDeBloqueo } from "../peticiones/equipos/ordenes";
import { ErrorApi, esTiempoAgotado } from "../peticiones/errores";
import { esEscritorio } from "../peticiones/host";
import type { Firmas } from "../telefonos/dialogos/DialogoAutorizacion";
import type { PasoDeRescate } from "../telefonos/dialogos/DialogoCuentaDeRescate";
import type { ManejadoresDeEquipos } from "../telefonos/lista/manejadores";
import { usePruebaDeContacto } from "../telefonos/usePruebaDeContacto";
import type { useEquipos } from "./useEquipos";

type DialogoDeEquipo =
  | { tipo: "bloqueo"; equipo: Equipo; accion: AccionDeBloqueo }
  | { tipo: "fallo-orden"; equipo: Equipo; accion: AccionDeBloqueo; mensaje: string | null; incierto: boolean }
  | { tipo: "nombre"; equipo: Equipo; error: string | null }
  | { tipo: "rescate"; equipo: Equipo; paso: PasoDeRescate }
  | { tipo: "codigo"; equipo: Equipo }
  | { tipo: "aviso"; equipo: Equipo }
  | { tipo: "autorizacion"; equipo: Equipo }
  | { tipo: "baja"; equipo: Equipo }
  | { tipo: "solo-windows" };

interface Contexto {
  lista: ReturnType<typeof useEquipos>;
  hoy: string;
  conSesion: boolean;
  alLocalizar: (equipo: Equipo) => void;
  alAbrirCredito: (creditoId: string) => void;
  alAbrirCuentasDeRescate: () => void;
  // The device changed here; the location view shows the same record.
  alEquipoCambiado: (equipo: Equipo) => void;
}

// A lock or unlock shows at once; a phone without signal stays so, in transit.
function marcarOrden(equipo: Equipo, accion: AccionDeBloqueo): Equipo {
  const estadoDeseado = accion === "bloquear" ? "restringido" : "activo";
  return { ...equipo, estadoDeseado, estado: equipo.estado === "sin-senal" ? "sin-senal" : estadoDeseado, enTransito: true };
}

function falloDeOrden(falla: unknown): { mensaje: string | null; incierto: boolean } {
  if (esTiempoAgotado(falla)) return { mensaje: (falla as ErrorApi).mensaje, incierto: true };
  return { mensaje: falla instanceof ErrorApi && falla.tipo === "rechazado" ? falla.mensaje : null, incierto: false };
}

export function useAccionesDeEquipos(contexto: Contexto) {
  const { lista, hoy } = contexto;
  const [dialogo, setDialogo] = useState<DialogoDeEquipo | null>(null);
  const [enviando, setEnviando] = useState(false);
  const ocupado = useRef(false);
  const contacto = usePruebaDeContacto(lista.setEquipos);
  const abrir = (tipo: "codigo" | "aviso" | "autorizacion" | "baja") => (equipo: Equipo) => setDialogo({ tipo, equipo });

  // One request at a time for the lock and rename dialogs.
  const enviar = async <T>(accion: () => Promise<T>): Promise<{ ok: true; valor: T } | { ok: false; falla: unknown }> => {
    ocupado.current = true;
    setEnviando(true);
    try {
      return { ok: true, valor: await accion() };
    } catch (falla) {
      return { ok: false, falla };
    } finally {
      ocupado.current = false;
      setEnviando(false);
    }
  };

  const confirmarBloqueo = async (pausaHasta?: string) => {
    if (dialogo?.tipo !== "bloqueo" || ocupado.current) return;
    const { equipo, accion } = dialogo;
    const r = await enviar(() => ordenDeBloqueo(equipo.id, accion, pausaHasta));
    if (!r.ok) return setDialogo({ tipo: "fallo-orden", equipo, accion, ...falloDeOrden(r.falla) });
    setDialogo(null);
    lista.cambiarEquipo(equipo.id, (e) => marcarOrden(e, accion));
    lista.recargarLuego();
  };

  const guardarNombre = async (texto: string) => {
    if (dialogo?.tipo !== "nombre" || ocupado.current) return;
    const { equipo } = dialogo;
    const r = await enviar(() => renombrarEquipo(equipo.id, texto));
    if (!r.ok) {
      const error =
        r.falla instanceof ErrorApi && r.falla.tipo === "rechazado"
          ? r.falla.mensaje
          : "No se pudo guardar el nombre. Revisá la conexión y volvé a intentar.";
      return setDialogo({ tipo: "nombre", equipo, error });
    }
    lista.cambiarEquipo(equipo.id, (e) => ({ ...e, nombre: texto === "" ? nombreSinPropio(e) : texto, nombrePropio: texto !== "" }));
    setDialogo(null);
    void lista.refrescarEquipos();
  };

  const mandarMuro = async (equipo: Equipo) => {
    setDialogo({ tipo: "rescate", equipo, paso: "enviando" });
    const seguir = (paso: PasoDeRescate) =>
      setDialogo((d) => (d?.tipo === "rescate" && d.equipo.id === equipo.id ? { ...d, paso } : d));
    let numeros: string[];
    try {
      numeros = (await leerAjustesDeRescate()).cuentasRescate.map((c) => c.numero);
    } catch {
      return seguir("fallo");
    }
    if (numeros.length === 0) return seguir("sin-cuentas");
    try {
      await ponerMuro(equipo.id, numeros);
    } catch {
      return seguir("fallo");
    }
    seguir("enviada");
    lista.recargarLuego();
  };

  const pedirCodigo = async (equipo: Equipo, motivo: string, pausaHasta?: string) => {
    const codigo = await pedirCodigoSinInternet(equipo.id, motivo, pausaHasta);
    lista.recargarLuego();
    return codigo;
  };

  const guardarAutorizacion = async (equipo: Equipo, { firmado, localizacion }: Firmas) => {
    const registro = registroDeConsentimiento(firmado, localizacion, hoy);
    await anotarConsentimiento(equipo.id, registro);
    lista.cambiarEquipo(equipo.id, (e) => ({ ...e, consentimiento: registro }));
    contexto.alEquipoCambiado({ ...equipo, consentimiento: registro });
    void lista.refrescarEquipos();
  };

  const darDeBaja = async (equipo: Equipo) => {
    await darDeBajaEquipo(equipo.id);
    await lista.refrescarEquipos();
  };

  const manejadores: ManejadoresDeEquipos = {
    // The enrolment road in the window is the enrolment flow's; a browser only says where it is done.
    alAgregar: esEscritorio() ? undefined : () => setDialogo({ tipo: "solo-windows" }),
    alBloquear: (equipo) => setDialogo({ tipo: "bloqueo", equipo, accion: "bloquear" }),
    alDesbloquear: (equipo) => setDialogo({ tipo: "bloqueo", equipo, accion: "desbloquear" }),
    alLocalizar: contexto.alLocalizar,
    alRenombrar: (equipo) => setDialogo({ tipo: "nombre", equipo, error: null }),
    alLiberar: async (equipo) => {
      await liberarEquipo(equipo.id);
      lista.recargarLuego();
    },
    alProbarContacto: (equipo) => void contacto.probar(equipo),
    alPonerMuro: (equipo) => void mandarMuro(equipo),
    alCodigoSinInternet: abrir("codigo"),
    alAbrirCredito: contexto.conSesion ? contexto.alAbrirCredito : undefined,
    alEnviarAviso: abrir("aviso"),
    alAutorizacion: abrir("autorizacion"),
    alDarDeBaja: abrir("baja"),
  };

  return {
    manejadores,
    dialogo,
    enviando,
    contacto,
    cerrar: () => setDialogo(null),
    confirmarBloqueo,
    reintentarBloqueo: () => {
      if (dialogo?.tipo === "fallo-orden") setDialogo({ tipo: "bloqueo", equipo: dialogo.equipo, accion: dialogo.accion });
    },
    guardarNombre,
    reintentarMuro: () => dialogo?.tipo === "rescate" && void mandarMuro(dialogo.equipo),
    abrirAjustesDeRescate: () => {
      setDialogo(null);
      contexto.alAbrirCuentasDeRescate();
    },
    pedirCodigo,
    mandarAviso: (equipo: Equipo, titulo: string, mensaje: string) => mandarAviso(equipo.id, titulo, mensaje),
    guardarAutorizacion,
    darDeBaja,
  };
}

export type AccionesDeEquipos = ReturnType<typeof useAccionesDeEquipos>;
