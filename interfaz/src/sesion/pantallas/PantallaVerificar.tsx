import { TextoEnviando } from "../../kit/TextoEnviando";
import type { Sesion } from "../../peticiones/sesion/sesion";
import { useCodigo } from "../useCodigo";
import { BotonDeEnvio } from "./BotonDeEnvio";
import { CampoCodigo } from "./CampoCodigo";
import { Formulario } from "./Formulario";
import { LineaDeError } from "./LineaDeError";
import { Marco } from "./Marco";

interface Props {
  correo: string;
  alVerificado: (sesion: Sesion) => void;
  alHacerloDespues: () => void;
}

export function PantallaVerificar({ correo, alVerificado, alHacerloDespues }: Props) {
  const c = useCodigo(alVerificado);
  return (
    <Marco
      titulo="Verificá tu correo"
      subtitulo={
        <>
          Te mandamos un código a <strong>{correo || "tu correo"}</strong>. Puede tardar un minuto; revisá también el
          correo no deseado.
        </>
      }
    >
      <Formulario alEnviar={() => void c.verificar()}>
        <CampoCodigo
          valor={c.codigo}
          alCambiar={c.setCodigo}
          error={c.errorCampo}
          reenviado={c.reenvio === "enviado"}
          deshabilitado={c.verificando}
          enfocar
        />
        <LineaDeError texto={c.error} />
        <BotonDeEnvio ocupado={c.verificando} texto="Verificar" ocupadoTexto="Verificando…" />
        <button type="button" className="sesion-enlace" disabled={c.reenvio === "enviando"} onClick={() => void c.reenviar()}>
          <TextoEnviando enviando={c.reenvio === "enviando"} texto="Mandame otro código" enviandoTexto="Mandando…" />
        </button>
        <button type="button" className="sesion-enlace" onClick={alHacerloDespues}>
          Hacerlo después
        </button>
      </Formulario>
    </Marco>
  );
}
