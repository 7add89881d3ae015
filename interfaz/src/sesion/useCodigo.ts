// The e-mail verification code shared by the screen after registering and
// the dialog the program window opens later.
import { useRef, useState } from "react";
import { mensajeDeError } from "../peticiones/errores";
import { reenviarCodigo, verificarCorreo } from "../peticiones/sesion/llamadas";
import type { Sesion } from "../peticiones/sesion/sesion";
import { errorDeCodigo } from "./validacion";

type Reenvio = "nada" | "enviando" | "enviado" | "fallo";

export function useCodigo(alVerificado: (sesion: Sesion) => void) {
  const [codigo, setCodigo] = useState("");
  const [verificando, setVerificando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [reenvio, setReenvio] = useState<Reenvio>("nada");
  const [intentado, setIntentado] = useState(false);
  const enCurso = useRef(false);

  const verificar = async () => {
    setIntentado(true);
    if (errorDeCodigo(codigo) !== null || enCurso.current) return;
    enCurso.current = true;
    setVerificando(true);
    setError(null);
    try {
      alVerificado(await verificarCorreo(codigo));
    } catch (falla) {
      setError(mensajeDeError(falla, "No se pudo verificar. Revisá la conexión y volvé a intentar."));
    } finally {
      enCurso.current = false;
      setVerificando(false);
    }
  };

  const reenviar = async () => {
    setReenvio("enviando");
    try {
      await reenviarCodigo();
      setReenvio("enviado");
      // The code was emptied for the person, not by them: no field error
      // until the next attempt, so the note about the new code shows.
      setCodigo("");
      setIntentado(false);
      setError(null);
    } catch (falla) {
      setReenvio("fallo");
      setError(mensajeDeError(falla, "No se pudo mandar otro código. Probá en un momento."));
    }
  };

  return {
    codigo,
    setCodigo,
    verificando,
    error,
    reenvio,
    errorCampo: intentado ? errorDeCodigo(codigo) : null,
    verificar,
    reenviar,
  };
}
