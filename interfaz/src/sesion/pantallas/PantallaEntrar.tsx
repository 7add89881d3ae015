import { useRef, useState } from "react";
import { CampoForm } from "../../kit/CampoForm";
import { entrar } from "../../peticiones/sesion/llamadas";
import { esEleccionDeNegocio, type NegocioDelUsuario, type Sesion } from "../../peticiones/sesion/sesion";
import type { Aviso } from "../usePuerta";
import { esCorreo, textoDeFalla } from "../validacion";
import { BotonDeEnvio } from "./BotonDeEnvio";
import { CampoCorreo } from "./CampoCorreo";
import { EleccionDeNegocio } from "./EleccionDeNegocio";
import { Formulario } from "./Formulario";
import { LineaDeError } from "./LineaDeError";
import { Marco } from "./Marco";

const NO_SE_PUDO = "No se pudo entrar. Revisá la conexión y volvé a intentar.";

function errorDeCorreo(correo: string): string | null {
  if (correo.trim() === "") return "Escribí tu correo.";
  return esCorreo(correo) ? null : "Ese correo no parece completo.";
}

interface Props {
  aviso?: Aviso;
  correo?: string;
  alEntrar: (sesion: Sesion) => void;
  alCrear: () => void;
  alOlvide: (correo: string) => void;
}

export function PantallaEntrar({ aviso, correo: correoInicial = "", alEntrar, alCrear, alOlvide }: Props) {
  const [correo, setCorreo] = useState(correoInicial);
  const [clave, setClave] = useState("");
  const [intentado, setIntentado] = useState(false);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [negocios, setNegocios] = useState<NegocioDelUsuario[] | null>(null);
  const enCurso = useRef(false);

  const errorCorreo = intentado ? errorDeCorreo(correo) : null;
  const errorClave = intentado && clave === "" ? "Escribí tu contraseña." : null;

  // A refused password is typed again from scratch, and its field errors wait for the next try.
  const aLaForma = () => {
    setNegocios(null);
    setClave("");
    setIntentado(false);
  };

  const enviar = async () => {
    setIntentado(true);
    if (errorDeCorreo(correo) !== null || clave === "" || enCurso.current) return;
    enCurso.current = true;
    setEnviando(true);
    setError(null);
    try {
      const respuesta = await entrar(correo, clave);
      if (esEleccionDeNegocio(respuesta)) setNegocios(respuesta.negocios);
      else alEntrar(respuesta);
    } catch (falla) {
      setError(textoDeFalla(falla, NO_SE_PUDO));
      aLaForma();
    } finally {
      enCurso.current = false;
      setEnviando(false);
    }
  };

  if (negocios !== null) {
    return (
      <EleccionDeNegocio
        negocios={negocios}
        error={error}
        entrarA={async (negocioId) => {
          setError(null);
          try {
            const respuesta = await entrar(correo, clave, negocioId);
            if (!esEleccionDeNegocio(respuesta)) alEntrar(respuesta);
          } catch (falla) {
            setError(textoDeFalla(falla, NO_SE_PUDO, false));
            aLaForma();
          }
        }}
        alOtraCuenta={aLaForma}
      />
    );
  }

  return (
    <Marco
      titulo="Entrá a Morvasta"
      subtitulo="Con el correo y la contraseña de tu usuario."
      aviso={aviso}
      pie={
        <>
          ¿Todavía no usás Morvasta?{" "}
          <button type="button" className="sesion-enlace" onClick={alCrear}>
            Crear mi negocio
          </button>
        </>
      }
    >
      <Formulario alEnviar={() => void enviar()}>
        <CampoCorreo valor={correo} alCambiar={setCorreo} error={errorCorreo} />
        <CampoForm etiqueta="Contraseña" error={errorClave}>
          {(a) => (
            <input
              {...a}
              type="password"
              autoComplete="current-password"
              value={clave}
              onChange={(e) => setClave(e.target.value)}
            />
          )}
        </CampoForm>
        <LineaDeError texto={error} />
        <BotonDeEnvio ocupado={enviando} texto="Entrar" ocupadoTexto="Entrando…" />
        <button type="button" className="sesion-enlace" onClick={() => alOlvide(correo.trim())}>
          Olvidé mi contraseña
        </button>
      </Formulario>
    </Marco>
  );
}
