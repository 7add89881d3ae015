import { Boton } from "../kit/Boton";
import { BotonSalir } from "../kit/Dialogo";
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
      <BotonSalir alSalir={alCancelar} disabled={enviando}>
        Cancelar
      </BotonSalir>
      <Boton variante="primario" onClick={alAceptar} disabled={enviando || apagado}>
        <TextoEnviando enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} />
      </Boton>
    </>
  );
}
