import { Boton } from "../kit/Boton";
import type { Sesion } from "../sesion/sesion";
import { VistaPendiente } from "./VistaPendiente";

interface Props {
  sesion: Sesion;
  alSalir: () => void;
  alVerificarCorreo: () => void;
  alVersionCompleta: () => void;
}

// Stands in for the collector's phone view.
export function MovilPendiente({ sesion, alSalir, alVerificarCorreo, alVersionCompleta }: Props) {
  return (
    <main className="vista">
      <VistaPendiente titulo="Vista del celular">
        <div className="vista-pendiente-acciones">
          {!sesion.negocio.correoVerificado && sesion.usuario.rol === "DUENO" && (
            <Boton onClick={alVerificarCorreo}>Escribir el código</Boton>
          )}
          {sesion.usuario.rol !== "COBRADOR" && <Boton onClick={alVersionCompleta}>Ver versión completa</Boton>}
          <Boton variante="plano" onClick={alSalir}>
            Salir
          </Boton>
        </div>
      </VistaPendiente>
    </main>
  );
}
