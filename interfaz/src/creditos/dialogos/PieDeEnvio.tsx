import { Boton } from "../../kit/Boton";
import { BotonEnviar } from "../piezas/BotonEnviar";

interface Props {
  enviando: boolean;
  texto: string;
  enviandoTexto: string;
  alCancelar: () => void;
  alEnviar: () => void;
  deshabilitado?: boolean;
}

// A dialog's footer: "Cancelar", off while the request runs, and the button that sends.
export function PieDeEnvio({ enviando, texto, enviandoTexto, alCancelar, alEnviar, deshabilitado }: Props) {
  return (
    <>
      <Boton onClick={alCancelar} disabled={enviando}>
        Cancelar
      </Boton>
      <BotonEnviar enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} disabled={deshabilitado} onClick={alEnviar} />
    </>
  );
}
