import { Boton } from "../../kit/Boton";
import { TextoEnviando } from "../../kit/TextoEnviando";

interface Props {
  ocupado: boolean;
  texto: string;
  ocupadoTexto: string;
}

// The screen's main action; it submits the form it stands in.
export function BotonDeEnvio({ ocupado, texto, ocupadoTexto }: Props) {
  return (
    <Boton variante="primario" type="submit" className="sesion-boton" disabled={ocupado}>
      <TextoEnviando enviando={ocupado} texto={texto} enviandoTexto={ocupadoTexto} />
    </Boton>
  );
}
