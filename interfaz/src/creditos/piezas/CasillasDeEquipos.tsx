import { Casilla } from "../../kit/Casilla";
import { procedenciaDeEquipo, type EquipoConCredito } from "../../peticiones/creditos/equipos";

interface EquipoParaElegir extends EquipoConCredito {
  id: string;
  nombre: string;
  modelo?: string;
}

interface Props {
  equipos: readonly EquipoParaElegir[];
  elegidos: readonly string[];
  creditoId: string | null;
  alCambiar: (elegidos: string[]) => void;
  deshabilitado?: boolean;
}

// The devices that can be tied to a credit, each saying where it comes from
// when it last belonged to another credit.
export function CasillasDeEquipos({ equipos, elegidos, creditoId, alCambiar, deshabilitado = false }: Props) {
  const cambiar = (id: string, marcada: boolean) =>
    alCambiar(marcada ? [...elegidos.filter((e) => e !== id), id] : elegidos.filter((e) => e !== id));
  return (
    <ul className="lista-casillas">
      {equipos.map((equipo) => {
        const procedencia = procedenciaDeEquipo(equipo, creditoId);
        return (
          <li key={equipo.id}>
            <Casilla marcada={elegidos.includes(equipo.id)} alCambiar={(m) => cambiar(equipo.id, m)} deshabilitada={deshabilitado}>
              <span className="casilla-texto">
                {equipo.modelo ? `${equipo.nombre} · ${equipo.modelo}` : equipo.nombre}
                {procedencia !== null && <span className="procedencia-equipo">{procedencia}</span>}
              </span>
            </Casilla>
          </li>
        );
      })}
    </ul>
  );
}
