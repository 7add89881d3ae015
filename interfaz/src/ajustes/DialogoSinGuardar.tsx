import { Boton } from "../kit/Boton";
import { Dialogo } from "../kit/Dialogo";

interface Props {
  alSeguir: () => void;
  alSalir: () => void;
}

// Escape is easy to press by accident: with unsaved edits it asks first, and
// staying is the default.
export function DialogoSinGuardar({ alSeguir, alSalir }: Props) {
  return (
    <Dialogo
      titulo="¿Salir sin guardar?"
      alCerrar={alSeguir}
      pie={
        <>
          <Boton variante="plano" onClick={alSalir}>
            Salir sin guardar
          </Boton>
          <Boton variante="primario" onClick={alSeguir}>
            Seguir editando
          </Boton>
        </>
      }
    >
      <p>Hay cambios en esta sección que todavía no guardaste. Si salís ahora, se pierden.</p>
    </Dialogo>
  );
}
