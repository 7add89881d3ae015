import { Boton } from "../kit/Boton";
import { TextoEnviando } from "../kit/TextoEnviando";

interface Props {
  texto: string;
  enviandoTexto: string;
  enviando: boolean;
  apagado?: boolean;
  alCancelar: () => void;
  alAceptar: () => void;
}

// "Cancelar" and the dialog's action, both held while its request runs.
export function PieDeDialogo({ texto, enviandoTexto, enviando, apagado = false, alCancelar, alAceptar }: Props) {
  return (
    <>
      <Boton onClick={alCancelar} disabled={enviando}>
        Cancelar
      </Boton>
      <Boton variante="primario" onClick={alAceptar} disabled={enviando || apagado}>
        <TextoEnviando enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} />
      </Boton>
    </>
  );
}
