import { Boton } from "../../kit/Boton";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { Marco } from "./Marco";

interface Props {
  reintentando: boolean;
  alReintentar: () => void;
}

export function PantallaSinServidor({ reintentando, alReintentar }: Props) {
  return (
    <Marco
      titulo="No hay conexión con Morvasta"
      subtitulo="Revisá el internet de este equipo. Apenas vuelva, esta pantalla sigue sola."
    >
      <div className="sesion-columna">
        <p className="sesion-nota">
          Los teléfonos de tu negocio siguen como estaban, bloqueados o no: nada de eso depende de esta pantalla.
        </p>
        <Boton variante="primario" className="sesion-boton" disabled={reintentando} onClick={alReintentar}>
          <TextoEnviando enviando={reintentando} texto="Volver a probar" enviandoTexto="Probando…" />
        </Boton>
      </div>
    </Marco>
  );
}
