import { Boton } from "../kit/Boton";
import type { EstadoAdb } from "../peticiones/telefonos";

interface Props {
  diagnostico: EstadoAdb;
  reintentando: boolean;
  alReintentar: () => void;
  alVerDiagnostico: () => void;
}

// The host's debug bridge failed: what happened, and what to do about it.
export function BandaDelCable({ diagnostico, reintentando, alReintentar, alVerDiagnostico }: Props) {
  return (
    <div className="banda-cable" role="alert">
      <div className="banda-cable-texto">
        <div className="banda-cable-titulo">{diagnostico.titulo}</div>
        {diagnostico.texto !== "" && <p>{diagnostico.texto}</p>}
        {diagnostico.queHacer !== "" && <p className="banda-cable-hacer">{diagnostico.queHacer}</p>}
      </div>
      <div className="banda-cable-acciones">
        <Boton disabled={reintentando} onClick={alReintentar}>
          {reintentando ? "Reintentando…" : "Reintentar"}
        </Boton>
        <Boton variante="plano" onClick={alVerDiagnostico}>
          Abrir el diagnóstico
        </Boton>
      </div>
    </div>
  );
}
