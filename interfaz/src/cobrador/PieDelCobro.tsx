import { Boton } from "../kit/Boton";
import { TextoEnviando } from "../kit/TextoEnviando";

interface Props {
  texto: string;
  enviandoTexto: string;
  enviando: boolean;
  hayServidor: boolean;
  alCancelar: () => void;
}

// A form's buttons, fixed at the bottom of the screen: send, and go back.
export function PieDelCobro({ texto, enviandoTexto, enviando, hayServidor, alCancelar }: Props) {
  return (
    <div className="movil-pie">
      <Boton type="submit" variante="primario" disabled={enviando || !hayServidor}>
        <TextoEnviando enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} />
      </Boton>
      <Boton onClick={alCancelar} disabled={enviando}>
        Cancelar
      </Boton>
    </div>
  );
}
