import { Boton } from "./Boton";
import { Dialogo } from "./Dialogo";

interface Props {
  alSeguir: () => void;
  alSalir: () => void;
}

// Escape or a section of the window are easy to press by accident: with
// unsaved edits the way out asks first, and staying is the default.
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
      <p>Hay cambios que todavía no guardaste. Si salís ahora, se pierden.</p>
    </Dialogo>
  );
}
