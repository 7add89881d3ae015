import { useRef, useState } from "react";
import { CampoForm } from "../../kit/CampoForm";
import { confirmarRestablecer, pedirRestablecer } from "../../peticiones/sesion/llamadas";
import { CLAVE_MINIMA, errorDeClave, errorDeCodigo, esCorreo, textoDeFalla } from "../validacion";
import { BotonDeEnvio } from "./BotonDeEnvio";
import { CampoCorreo } from "./CampoCorreo";
import { CampoCodigo } from "./CampoCodigo";
import { Formulario } from "./Formulario";
import { LineaDeError } from "./LineaDeError";
import { Marco } from "./Marco";

const NO_SE_PUDO = "No se pudo. Revisá la conexión y volvé a intentar.";

interface Props {
  correo: string;
  alClaveNueva: (correo: string) => void;
  alVolver: () => void;
}

export function PantallaOlvide({ correo: correoInicial, alClaveNueva, alVolver }: Props) {
  const [fase, setFase] = useState<"pedir" | "confirmar">("pedir");
  const [correo, setCorreo] = useState(correoInicial);
  const [codigo, setCodigo] = useState("");
  const [clave, setClave] = useState("");
  const [repeticion, setRepeticion] = useState("");
  const [intentado, setIntentado] = useState(false);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const enCurso = useRef(false);

  // Runs one request at a time; a failure stays on its error line.
  const correr = async (pedido: () => Promise<void>) => {
    enCurso.current = true;
    setEnviando(true);
    setError(null);
    try {
      await pedido();
    } catch (falla) {
      setError(textoDeFalla(falla, NO_SE_PUDO));
    } finally {
      enCurso.current = false;
      setEnviando(false);
    }
  };

  const pedir = () => {
    setIntentado(true);
    if (!esCorreo(correo) || enCurso.current) return;
    void correr(async () => {
      await pedirRestablecer(correo);
      setFase("confirmar");
      setIntentado(false);
    });
  };

  const confirmar = () => {
    setIntentado(true);
    if (errorDeCodigo(codigo) !== null || errorDeClave(clave, repeticion) !== null || enCurso.current) return;
    void correr(async () => {
      await confirmarRestablecer(correo, codigo, clave);
      alClaveNueva(correo);
    });
  };

  const pie = (
    <button type="button" className="sesion-enlace" onClick={alVolver}>
      Volver a Entrar
    </button>
  );

  if (fase === "pedir") {
    return (
      <Marco
        titulo="Olvidé mi contraseña"
        subtitulo="Escribí el correo de tu usuario y te mandamos un código para elegir una nueva."
        pie={pie}
      >
        <Formulario alEnviar={pedir}>
          <CampoCorreo
            valor={correo}
            alCambiar={setCorreo}
            error={intentado && !esCorreo(correo) ? "Escribí el correo de tu usuario." : null}
          />
          <LineaDeError texto={error} />
          <BotonDeEnvio ocupado={enviando} texto="Mandarme el código" ocupadoTexto="Mandando…" />
        </Formulario>
      </Marco>
    );
  }

  return (
    <Marco
      titulo="Elegí una contraseña nueva"
      subtitulo={
        <>
          Si hay un usuario con <strong>{correo.trim()}</strong>, le llega un código de 8 dígitos. Vale por 30 minutos.
        </>
      }
      pie={pie}
    >
      <Formulario alEnviar={confirmar}>
        <CampoCodigo
          valor={codigo}
          alCambiar={setCodigo}
          error={intentado ? errorDeCodigo(codigo) : null}
          reenviado={false}
          deshabilitado={false}
          enfocar
        />
        <CampoForm etiqueta="Contraseña nueva" ayuda={`Al menos ${CLAVE_MINIMA} caracteres.`}>
          {(a) => (
            <input {...a} type="password" autoComplete="new-password" value={clave} onChange={(e) => setClave(e.target.value)} />
          )}
        </CampoForm>
        <CampoForm etiqueta="Repetila" error={intentado ? errorDeClave(clave, repeticion) : null}>
          {(a) => (
            <input
              {...a}
              type="password"
              autoComplete="new-password"
              value={repeticion}
              onChange={(e) => setRepeticion(e.target.value)}
            />
          )}
        </CampoForm>
        <LineaDeError texto={error} />
        <BotonDeEnvio ocupado={enviando} texto="Guardar la contraseña nueva" ocupadoTexto="Guardando…" />
        <button
          type="button"
          className="sesion-enlace"
          disabled={enviando}
          onClick={() => {
            setFase("pedir");
            setError(null);
          }}
        >
          No me llegó el código
        </button>
      </Formulario>
    </Marco>
  );
}
