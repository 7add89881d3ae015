// The root gate's state: which screen the page shows, the session checks that
// keep it true, the session-expiry and update-required signals, and the
// window title.
import { useCallback, useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { telefonoDeDemostracion } from "../peticiones/configuracion";
import { escucharAvisosDeError } from "../peticiones/errores";
import { alVencerSesion, cambiarDeNegocio, consultarSesion, salirDeLaSesion, versionDelServidor } from "../peticiones/sesion/llamadas";
import type { EstadoSesion, Sesion } from "../peticiones/sesion/sesion";

export interface Aviso {
  tono: "atencion" | "informativa";
  texto: string;
}

type EstadoPuerta =
  | { en: "preguntando" }
  | { en: "programa"; sesion: Sesion | null }
  | { en: "entrar"; aviso?: Aviso; correo?: string }
  | { en: "crear" }
  | { en: "verificar"; sesion: Sesion; correo: string }
  | { en: "olvide"; correo: string }
  | { en: "sin-servidor" };

const AVISO_SESION_CERRADA: Aviso = {
  tono: "atencion",
  texto: "Tu sesión se cerró. Entrá de nuevo para seguir: los teléfonos siguen como estaban.",
};
const AVISO_CLAVE_NUEVA: Aviso = { tono: "informativa", texto: "Listo. Ya podés entrar con tu contraseña nueva." };

export const CADA_SIN_SESION_MS = 15_000;
export const CADA_CON_SESION_MS = 300_000;
export const FOCO_TRAS_MS = 60_000;

const normalizar = (correo: string) => correo.trim().toLowerCase();

function entrarCon(aviso?: Aviso, correo?: string): EstadoPuerta {
  const estado: { en: "entrar"; aviso?: Aviso; correo?: string } = { en: "entrar" };
  if (aviso !== undefined) estado.aviso = aviso;
  if (correo) estado.correo = correo;
  return estado;
}

function puertaSegunSesion(r: EstadoSesion): EstadoPuerta {
  if (r.estado === "activa") return { en: "programa", sesion: r.sesion };
  if (r.estado === "sin-conexion") return r.sesionGuardada ? { en: "programa", sesion: null } : { en: "sin-servidor" };
  return r.mensaje === undefined ? entrarCon() : entrarCon({ tono: "atencion", texto: r.mensaje });
}

// The checks' rhythm: fast while there is no confirmed session to show,
// slow (and on focus) while one is shown, none on the entry screens.
type Ritmo = "sin-sesion" | "con-sesion" | null;

function ritmoDe(e: EstadoPuerta): Ritmo {
  if (e.en === "sin-servidor" || (e.en === "programa" && e.sesion === null)) return "sin-sesion";
  if (e.en === "programa") return "con-sesion";
  return null;
}

export function usePuerta() {
  const [demostracion] = useState(() => telefonoDeDemostracion() !== null);
  const [{ puerta, ventana }, setTodo] = useState(() => ({
    puerta: (demostracion ? { en: "programa", sesion: null } : { en: "preguntando" }) as EstadoPuerta,
    ventana: 0,
  }));
  // The state as it is now, for answers that arrive later.
  const actual = useRef(puerta);
  const ultimaRevision = useRef(0);
  const montado = useRef(true);
  const instalando = useRef(false);
  const cierrePendiente = useRef<EstadoPuerta | null>(null);
  const requerida = useRef(false);
  const [reintentando, setReintentando] = useState(false);
  const [actualizacionRequerida, setActualizacionRequerida] = useState(false);
  const [urlDescarga, setUrlDescarga] = useState<string | null>(null);

  // Each time the program window opens, and after a business switch, it is a
  // new one: nothing of the previous survives.
  const fijar = useCallback((nuevo: EstadoPuerta, ventanaNueva = false) => {
    const nueva = ventanaNueva || actual.current.en !== "programa";
    actual.current = nuevo;
    setTodo((t) => ({ puerta: nuevo, ventana: nueva && nuevo.en === "programa" ? t.ventana + 1 : t.ventana }));
  }, []);

  // A running enrolment is never torn down: the sign-in waits until it ends.
  const cerrarPrograma = useCallback(
    (sesion: Sesion | null, aviso: Aviso) => {
      const destino = entrarCon(aviso, sesion?.usuario.correo);
      if (instalando.current) cierrePendiente.current = destino;
      else fijar(destino);
    },
    [fijar],
  );

  const comprobar = useCallback(
    async (primera: boolean) => {
      ultimaRevision.current = Date.now();
      const r = await consultarSesion();
      const e = actual.current;
      if (!montado.current) return;
      if (primera) {
        // Drawn at once: the first answer is often in before the loading
        // screen was ever painted, and that frame would be wasted work.
        flushSync(() => fijar(puertaSegunSesion(r)));
      } else if (e.en === "sin-servidor" || e.en === "preguntando") {
        fijar(puertaSegunSesion(r));
      } else if (e.en === "programa" && r.estado === "activa") {
        cierrePendiente.current = null;
        fijar({ en: "programa", sesion: r.sesion });
      } else if (e.en === "programa" && r.estado === "sin-sesion") {
        cerrarPrograma(e.sesion, r.mensaje === undefined ? AVISO_SESION_CERRADA : { tono: "atencion", texto: r.mensaje });
      }
    },
    [fijar, cerrarPrograma],
  );

  useEffect(() => {
    montado.current = true;
    if (!demostracion) void comprobar(true);
    return () => {
      montado.current = false;
    };
  }, [demostracion, comprobar]);

  const ritmo = demostracion ? null : ritmoDe(puerta);
  useEffect(() => {
    if (ritmo === null) return;
    const cada = setInterval(() => void comprobar(false), ritmo === "con-sesion" ? CADA_CON_SESION_MS : CADA_SIN_SESION_MS);
    const alFoco = () => {
      if (Date.now() - ultimaRevision.current > FOCO_TRAS_MS) void comprobar(false);
    };
    if (ritmo === "con-sesion") window.addEventListener("focus", alFoco);
    return () => {
      clearInterval(cada);
      window.removeEventListener("focus", alFoco);
    };
  }, [ritmo, comprobar]);

  useEffect(() => {
    if (demostracion) return;
    return alVencerSesion(() => {
      const e = actual.current;
      if (e.en === "programa") cerrarPrograma(e.sesion, AVISO_SESION_CERRADA);
      else if (e.en === "verificar") fijar(entrarCon(AVISO_SESION_CERRADA, e.correo));
      else if (e.en === "preguntando") fijar(entrarCon(AVISO_SESION_CERRADA));
    });
  }, [demostracion, fijar, cerrarPrograma]);

  // Once the server refuses this version, it stays refused until the page reloads.
  useEffect(
    () =>
      escucharAvisosDeError((senal, error) => {
        if (senal !== "actualizar" || requerida.current) return;
        requerida.current = true;
        setActualizacionRequerida(true);
        if (typeof error.detalle.url === "string") {
          setUrlDescarga(error.detalle.url);
          return;
        }
        versionDelServidor().then(
          (v) => {
            if (montado.current && typeof v.url === "string") setUrlDescarga(v.url);
          },
          () => {},
        );
      }),
    [],
  );

  const titulo = puerta.en === "programa" && puerta.sesion !== null ? `${puerta.sesion.negocio.nombre} · Morvasta` : "Morvasta";
  useEffect(() => {
    document.title = titulo;
  }, [titulo]);

  const reintentar = useCallback(async () => {
    setReintentando(true);
    try {
      await comprobar(false);
    } finally {
      if (montado.current) setReintentando(false);
    }
  }, [comprobar]);

  const acciones = useRef({
    alEntrar: (sesion: Sesion) => fijar({ en: "programa", sesion }),
    alCrear: () => fijar({ en: "crear" }),
    alOlvide: (correo: string) => fijar({ en: "olvide", correo: correo.trim() }),
    alCreado: (sesion: Sesion, correo: string) => fijar({ en: "verificar", sesion, correo: normalizar(correo) }),
    alVerificado: (sesion: Sesion) => fijar({ en: "programa", sesion }),
    alHacerloDespues: () => {
      const e = actual.current;
      if (e.en === "verificar") fijar({ en: "programa", sesion: e.sesion });
    },
    alVolverAEntrar: () => {
      const e = actual.current;
      fijar(entrarCon(undefined, e.en === "olvide" ? e.correo : undefined));
    },
    alClaveNueva: (correo: string) => fijar(entrarCon(AVISO_CLAVE_NUEVA, normalizar(correo))),
    // A session object from the window (a verified e-mail, a saved business).
    alSesion: (sesion: Sesion) => {
      if (actual.current.en === "programa") fijar({ en: "programa", sesion });
    },
    // Fails, staying signed in, when the saved session could not be removed.
    salir: async () => {
      const e = actual.current;
      const correo = e.en === "programa" ? e.sesion?.usuario.correo : undefined;
      await salirDeLaSesion();
      fijar(entrarCon(undefined, correo));
    },
    // Fails with the switch's error; the window shows it and keeps the old session.
    cambiarNegocio: async (negocioId: string) => {
      const sesion = await cambiarDeNegocio(negocioId);
      if (actual.current.en === "programa") fijar({ en: "programa", sesion }, true);
    },
    // The program window says whether an enrolment is installing.
    alInstalando: (si: boolean) => {
      instalando.current = si;
      const pendiente = cierrePendiente.current;
      if (si || pendiente === null) return;
      cierrePendiente.current = null;
      if (actual.current.en === "programa") fijar(pendiente);
    },
  }).current;

  return { puerta, ventana, reintentando, reintentar, actualizacionRequerida, urlDescarga, ...acciones };
}

export type Puerta = ReturnType<typeof usePuerta>;
