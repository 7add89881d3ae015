import { Dialogo } from "../kit/Dialogo";
import { PieDeDialogo } from "./PieDeDialogo";
import type { Usuario } from "../peticiones/usuarios";
import { nombreVisible } from "./usuarios";

interface Props {
  usuario: Usuario;
  enviando: boolean;
  alCerrar: () => void;
  alDesactivar: () => void;
}

export function DialogoDesactivar({ usuario, enviando, alCerrar, alDesactivar }: Props) {
  return (
    <Dialogo
      titulo={`¿Desactivar a ${nombreVisible(usuario)}?`}
      alCerrar={alCerrar}
      alAceptar={alDesactivar}
      ocupado={enviando}
      pie={
        <PieDeDialogo
          texto="Desactivar"
          enviandoTexto="Desactivando…"
          enviando={enviando}
          alCancelar={alCerrar}
          alAceptar={alDesactivar}
        />
      }
    >
      <p>
        No va a poder entrar más, y se cierran las sesiones que tenga abiertas en cualquier computadora o teléfono. Lo que registró
        (pagos, gestiones, altas) queda como está, con su nombre.
      </p>
      <p>Lo podés volver a activar cuando quieras.</p>
    </Dialogo>
  );
}
