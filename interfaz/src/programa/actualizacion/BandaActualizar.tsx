import { Banda } from "../../kit/Banda";
import { Boton } from "../../kit/Boton";
import { direccionDeDescarga } from "../../peticiones/actualizacion";
import { abrirEnlace } from "../../peticiones/programa";

// Shown while the server refuses this version; `url` comes from its answer.
export function BandaActualizar({ url }: { url?: string | null }) {
  return (
    <Banda
      alerta
      titulo="Hay una versión nueva de Morvasta"
      acciones={
        <Boton variante="primario" onClick={() => void abrirEnlace(direccionDeDescarga(url)).catch(() => {})}>
          Descargar la versión nueva
        </Boton>
      }
    >
      Esta ya no puede hablar con el servidor. Instalá la nueva encima: tus datos y tu sesión quedan como están.
    </Banda>
  );
}
