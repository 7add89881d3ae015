import { Banda } from "../../kit/Banda";
import { Boton } from "../../kit/Boton";
import type { EstadoActualizacion } from "./usarActualizacion";

// Shown by the program window while an optional update waits.
export function BandaVersionNueva({ estado }: { estado: EstadoActualizacion }) {
  if (estado.info === null) return null;
  const notas = estado.info.novedades[0]?.notas.trim() || "Trae mejoras y arreglos.";
  return (
    <Banda
      titulo={`Morvasta ${estado.info.version} ya está lista`}
      acciones={
        <>
          <Boton variante="plano" onClick={estado.omitir}>
            Más tarde
          </Boton>
          <Boton variante="primario" onClick={estado.abrir}>
            Actualizar
          </Boton>
        </>
      }
    >
      {`${notas} Se instala en un par de minutos y Morvasta se vuelve a abrir sola.`}
    </Banda>
  );
}
