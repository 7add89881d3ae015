import { Boton } from "../../kit/Boton";
import { ListaVacia } from "../../kit/ListaVacia";
import type { Vacio } from "./filtros";

interface Props {
  vacio: NonNullable<Vacio>;
  alBorrarBusqueda: () => void;
  alVerLiberados: () => void;
  alVerTodos: () => void;
}

const DE_ESTADO = {
  activo: "Ahora mismo no hay ningún equipo activo.",
  restringido: "No hay ningún equipo restringido. Están todos al día.",
  "sin-senal": "Todos los equipos reportaron hace poco.",
} as const;

// Why the list shows nothing, and the way back to something.
export function VacioDeEquipos({ vacio, alBorrarBusqueda, alVerLiberados, alVerTodos }: Props) {
  const verTodos = <Boton onClick={alVerTodos}>Ver todos los equipos</Boton>;
  switch (vacio.tipo) {
    case "sin-servidor":
      return (
        <ListaVacia titulo="No se pudo traer la lista de equipos">
          <p>
            No hay conexión con el servidor. Esto no quiere decir que no tengas equipos: quiere decir que ahora mismo no se
            puede preguntar. Los teléfonos siguen como estaban, bloqueados o no.
          </p>
        </ListaVacia>
      );
    case "busqueda": {
      const uno = vacio.liberados === 1;
      return (
        <ListaVacia
          titulo={`Ningún equipo coincide con «${vacio.texto}»`}
          acciones={
            <>
              <Boton onClick={alBorrarBusqueda}>Borrar la búsqueda</Boton>
              {vacio.liberados > 0 && <Boton onClick={alVerLiberados}>{uno ? "Ver el liberado" : "Ver los liberados"}</Boton>}
            </>
          }
        >
          <p>Se busca por nombre, modelo, serie o IMEI.</p>
          {vacio.liberados > 0 && (
            <p>
              {uno
                ? "Hay 1 equipo ya liberado que coincide, y los liberados no salen acá."
                : `Hay ${vacio.liberados} equipos ya liberados que coinciden, y los liberados no salen acá.`}
            </p>
          )}
        </ListaVacia>
      );
    }
    case "atencion":
      return <ListaVacia titulo="Ningún equipo necesita atención. Están todos sanos." acciones={verTodos} />;
    case "estado":
      return <ListaVacia titulo={DE_ESTADO[vacio.estado]} acciones={verTodos} />;
  }
}
