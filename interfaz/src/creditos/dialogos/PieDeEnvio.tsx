import { Boton } from "../../kit/Boton";
import { BotonSalir } from "../../kit/Dialogo";
import { BotonEnviar } from "../piezas/BotonEnviar";

interface Props {
  enviando: boolean;
  texto: string;
  enviandoTexto: string;
  alCancelar: () => void;
  alEnviar: () => void;
  deshabilitado?: boolean;
}

// A dialog's footer: "Cancelar" (which asks first while the dialog holds
// edits), off while the request runs, and the button that sends.
export function PieDeEnvio({ enviando, texto, enviandoTexto, alCancelar, alEnviar, deshabilitado }: Props) {
  return (
    <>
      <BotonSalir alSalir={alCancelar} disabled={enviando}>
        Cancelar
      </BotonSalir>
      <BotonEnviar enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} disabled={deshabilitado} onClick={alEnviar} />
    </>
  );
}
