import { Dialogo } from "../../kit/Dialogo";
import type { Equipo } from "../../peticiones/equipos/equipo";
import type { AccionDeBloqueo } from "../../peticiones/equipos/ordenes";
import { Bloque, FichaDeDialogo, MarcaDeError, PieDeReintento } from "./piezas";

interface Props {
  equipo: Equipo;
  accion: AccionDeBloqueo;
  mensaje: string | null;
  // The answer never came in time: the order may have gone out anyway.
  incierto?: boolean;
  alReintentar: () => void;
  alCerrar: () => void;
}

export function DialogoFalloDeOrden({ equipo, accion, mensaje, incierto = false, alReintentar, alCerrar }: Props) {
  return (
    <Dialogo
      titulo={`No se pudo ${accion} el equipo`}
      alarma
      alCerrar={alCerrar}
      alAceptar={alReintentar}
      pie={<PieDeReintento alCerrar={alCerrar} alReintentar={alReintentar} />}
    >
      <MarcaDeError />
      <FichaDeDialogo equipo={equipo} />
      <p>{mensaje ?? "No se pudo mandar la orden. Puede ser que se haya cortado la conexión con el servidor."}</p>
      {!incierto && (
        <Bloque titulo="Estado actual">
          El equipo sigue <strong>{equipo.estadoDeseado === "restringido" ? "Restringido" : "Activo"}</strong>. No se cambió
          nada.
          {mensaje === null && " Podés reintentar ahora o dejarlo para más tarde."}
        </Bloque>
      )}
    </Dialogo>
  );
}
