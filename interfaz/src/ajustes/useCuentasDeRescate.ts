import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { ErrorApi } from "../peticiones/errores";
import {
  confirmarMuro,
  guardarCuentasDeRescate,
  leerAjustesDeRescate,
  type AjustesDeRescate,
  type CambioDeCuentas,
  type Propagacion,
} from "../peticiones/equipos/llamadas";
import { conectarCuentaGoogle } from "../peticiones/programa";
import { mensajeDeConexion, mensajeDeGuardado, textoYaPuesta } from "./rescate";

const NO_SE_LEYERON =
  "No se pudieron leer las cuentas de rescate del negocio. Puede ser que esta computadora no tenga internet en este momento.";

// Thrown by the save step, so its failure is told apart from the sign-in's.
class FallaAlGuardar {
  constructor(readonly falla: unknown) {}
}

// The business's rescue accounts as the back end holds them, and the one
// connection attempt that may change them. Each attempt has a number; only
// the latest may touch the screen, but a list the server answered is always
// shown, since it is what the phones get.
export function useCuentasDeRescate() {
  const [ajustes, setAjustes] = useState<AjustesDeRescate | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [propagacion, setPropagacion] = useState<Propagacion | null>(null);
  const [conectando, setConectando] = useState(false);
  const [quitando, setQuitando] = useState<string | null>(null);
  const intento = useRef(0);
  const vigente = useRef(true);
  // The list as it is now, not as it was when the browser opened.
  const ultimos = useRef(ajustes);
  useLayoutEffect(() => {
    ultimos.current = ajustes;
  });

  // Lists the server answered to a save; a read sent before one of them
  // answers an older list and must not bring it back.
  const guardados = useRef(0);

  const cargar = useCallback(() => {
    const antes = guardados.current;
    leerAjustesDeRescate().then(
      (a) => vigente.current && antes === guardados.current && setAjustes(a),
      (falla: unknown) => {
        // A lost session is the window's to handle.
        if (vigente.current && !(falla instanceof ErrorApi && falla.tipo === "sesion")) setError(NO_SE_LEYERON);
      },
    );
  }, []);

  // Shown again (a remount), no attempt from before counts any more; while
  // unmounted, none does.
  useEffect(() => {
    vigente.current = true;
    intento.current++;
    cargar();
    return () => {
      vigente.current = false;
    };
  }, [cargar]);

  const aplicar = useCallback((cambio: CambioDeCuentas) => {
    if (!vigente.current) return;
    guardados.current++;
    setAjustes((a) => (a === null ? a : { ...a, cuentasRescate: cambio.cuentas }));
    setPropagacion(cambio.propagacion);
  }, []);

  // A refusal may come from a list that changed elsewhere: read it again.
  const fallaAlGuardar = useCallback(
    (falla: unknown) => {
      setError(mensajeDeGuardado(falla));
      if (falla instanceof ErrorApi && falla.tipo === "rechazado") cargar();
    },
    [cargar],
  );

  const conectar = useCallback(async () => {
    if (ajustes === null || ajustes.cuentasRescate.length >= ajustes.maximoCuentas) return;
    const este = ++intento.current;
    const esElUltimo = () => vigente.current && este === intento.current;
    setConectando(true);
    setError(null);
    try {
      const cuenta = await conectarCuentaGoogle();
      const ahora = ultimos.current;
      if (!esElUltimo() || ahora === null) return;
      if (ahora.cuentasRescate.some((c) => c.numero === cuenta.numero)) {
        setError(textoYaPuesta(cuenta.correo));
        return;
      }
      if (ahora.cuentasRescate.length === 0 && ahora.confirmacion === null) {
        // Unrecorded, the server refuses the account and says why.
        const confirmacion = await confirmarMuro().catch(() => null);
        if (!esElUltimo()) return;
        if (confirmacion !== null) setAjustes((a) => (a === null ? a : { ...a, confirmacion }));
      }
      const nueva = { numero: cuenta.numero, correo: cuenta.correo, conectadaEl: null, idToken: cuenta.idToken };
      const cambio = await guardarCuentasDeRescate([...ahora.cuentasRescate, nueva]).catch((falla: unknown) => {
        throw new FallaAlGuardar(falla);
      });
      aplicar(cambio);
    } catch (falla) {
      if (!esElUltimo()) return;
      if (falla instanceof FallaAlGuardar) fallaAlGuardar(falla.falla);
      else setError(mensajeDeConexion(falla));
    } finally {
      if (esElUltimo()) setConectando(false);
    }
  }, [ajustes, aplicar, fallaAlGuardar]);

  // The browser may still finish; its account is then ignored.
  const cancelar = useCallback(() => {
    intento.current++;
    setConectando(false);
    setError(null);
  }, []);

  const quitar = useCallback(
    (numero: string) => {
      const ahora = ultimos.current;
      if (quitando !== null || ahora === null) return;
      setQuitando(numero);
      setError(null);
      guardarCuentasDeRescate(ahora.cuentasRescate.filter((c) => c.numero !== numero))
        .then(aplicar, (falla: unknown) => vigente.current && fallaAlGuardar(falla))
        .finally(() => vigente.current && setQuitando(null));
    },
    [quitando, aplicar, fallaAlGuardar],
  );

  return { ajustes, error, propagacion, conectando, quitando, conectar, cancelar, quitar };
}
