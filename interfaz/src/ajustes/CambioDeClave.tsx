import { useState, type FormEvent } from "react";
import { Boton } from "../kit/Boton";
import { CampoForm } from "../kit/CampoForm";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { TextoEnviando } from "../kit/TextoEnviando";
import { mensajeDeError } from "../peticiones/errores";
import { cambiarClave } from "../peticiones/sesion/llamadas";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { CLAVE_MINIMA, revisarClave } from "./claves";
import type { ResultadoDeGuardar } from "./PieGuardar";

const VACIO = { actual: "", nueva: "", repetida: "" };

// The own password. The server closes the other sessions; this one stays.
export function CambioDeClave({ alCambiada }: { alCambiada: () => void }) {
  const [campos, setCampos] = useState(VACIO);
  const [enviando, setEnviando] = useState(false);
  const [resultado, setResultado] = useState<ResultadoDeGuardar | null>(null);
  const problema = revisarClave(campos.nueva) ?? (campos.repetida !== campos.nueva ? "Las dos claves nuevas no coinciden." : null);
  const listo = campos.actual !== "" && campos.nueva !== "" && problema === null;

  const cambiar = (parcial: Partial<typeof VACIO>) => {
    setCampos((c) => ({ ...c, ...parcial }));
    setResultado(null);
  };
  const enviar = (e: FormEvent) => {
    e.preventDefault();
    if (!listo || enviando) return;
    setEnviando(true);
    cambiarClave(campos.actual, campos.nueva)
      .then(() => {
        setCampos(VACIO);
        setResultado({ tono: "listo", texto: "Listo. Tu clave cambió y se cerraron tus otras sesiones; esta sigue abierta." });
        alCambiada();
      })
      .catch((falla: unknown) =>
        setResultado({ tono: "atencion", texto: mensajeDeError(falla, "No se pudo cambiar la clave. Volvé a intentar.") }),
      )
      .finally(() => setEnviando(false));
  };

  const clave = (campo: keyof typeof VACIO, autoComplete: string) => ({
    type: "password",
    autoComplete,
    value: campos[campo],
    disabled: enviando,
    onChange: (e: { target: { value: string } }) => cambiar({ [campo]: e.target.value }),
  });

  return (
    <BloqueDeAjuste titulo="Cambiar mi clave" pista="Al cambiarla se cierran tus sesiones en las otras computadoras y navegadores.">
      <form className="cambio-clave" onSubmit={enviar}>
        <CampoForm etiqueta="Clave actual">{(a) => <input {...a} {...clave("actual", "current-password")} />}</CampoForm>
        <div className="fila-campos">
          <CampoForm etiqueta="Clave nueva" ayuda={`Al menos ${CLAVE_MINIMA} caracteres.`}>
            {(a) => <input {...a} {...clave("nueva", "new-password")} />}
          </CampoForm>
          <CampoForm etiqueta="Repetí la clave nueva" error={campos.repetida === "" ? null : problema}>
            {(a) => <input {...a} {...clave("repetida", "new-password")} />}
          </CampoForm>
        </div>
        {resultado !== null && <LineaDeAviso tono={resultado.tono}>{resultado.texto}</LineaDeAviso>}
        <div>
          <Boton variante="primario" type="submit" disabled={!listo || enviando}>
            <TextoEnviando enviando={enviando} texto="Cambiar la clave" enviandoTexto="Cambiando…" />
          </Boton>
        </div>
      </form>
    </BloqueDeAjuste>
  );
}
