import { Boton } from "../kit/Boton";
import { LineaDeAviso, type TonoDeAviso } from "../kit/LineaDeAviso";
import { TextoEnviando } from "../kit/TextoEnviando";

export interface ResultadoDeGuardar {
  tono: TonoDeAviso;
  texto: string;
}

interface AccionDelPie {
  texto: string;
  alElegir: () => void;
  ocupado: boolean;
}

interface Props {
  cambios: boolean;
  guardando: boolean;
  bloqueo: string | null;
  alGuardar: () => void;
  alDescartar: () => void;
  resultado: ResultadoDeGuardar | null;
  textoGuardar?: string;
  accion?: AccionDelPie | null;
}

// The save bar at the foot of a settings form: the last outcome or the problem
// that blocks the save, then save, discard and an optional follow-up action.
export function PieGuardar(props: Props) {
  const { cambios, guardando, bloqueo, alGuardar, alDescartar, resultado, textoGuardar = "Guardar cambios", accion } = props;
  return (
    <div className="pie-guardar">
      {resultado !== null ? (
        <LineaDeAviso tono={resultado.tono}>{resultado.texto}</LineaDeAviso>
      ) : (
        cambios && bloqueo !== null && <LineaDeAviso tono="atencion">{bloqueo}</LineaDeAviso>
      )}
      <div className="pie-guardar-botones">
        <Boton variante="primario" disabled={!cambios || guardando || bloqueo !== null} onClick={alGuardar}>
          <TextoEnviando enviando={guardando} texto={textoGuardar} enviandoTexto="Guardando…" />
        </Boton>
        {cambios && !guardando && (
          <Boton variante="plano" onClick={alDescartar}>
            Descartar
          </Boton>
        )}
        {resultado !== null && accion != null && (
          <Boton disabled={accion.ocupado || guardando} onClick={accion.alElegir}>
            <TextoEnviando enviando={accion.ocupado} texto={accion.texto} enviandoTexto={accion.texto} />
          </Boton>
        )}
      </div>
    </div>
  );
}
