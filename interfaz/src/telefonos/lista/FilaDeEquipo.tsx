import { useContext } from "react";
import { Boton } from "../../kit/Boton";
import { fechaYHora } from "../../kit/fechaYHora";
import { haceCuanto } from "../../kit/haceCuanto";
import { useMarcaDeTiempo } from "../../kit/marcaDeTiempo";
import { MenuDeFila } from "../../kit/MenuDeFila";
import { localizacionAutorizada, type Equipo } from "../../peticiones/equipos/equipo";
import { ChipDeFila } from "./ChipDeFila";
import { IdentidadDeEquipo } from "./IdentidadDeEquipo";
import type { ManejadoresDeEquipos } from "./manejadores";
import { PulsoDeLista } from "./pulsoDeLista";
import { accionesDeFila, esAdministrable, type AccionesDisponibles, type AvisoDeEquipo } from "./reglas";

interface LugarDeFila {
  indice: number;
  enTab: boolean;
  entrando: boolean;
  poner: (el: HTMLDivElement | null) => void;
  alEnfocar: () => void;
}

// The row menu's release opens the list's own confirmation first.
type ManejadoresDeFila = Pick<ManejadoresDeEquipos, "alBloquear" | "alDesbloquear" | "alLocalizar" | "alRenombrar"> &
  AccionesDisponibles;

interface Props {
  equipo: Equipo;
  aviso: AvisoDeEquipo | null;
  hayServidor: boolean;
  zonaHoraria?: string;
  manejadores: ManejadoresDeFila;
  lugar: LugarDeFila;
}

const SIN_LOCALIZACION =
  "El cliente no autorizó la localización: se puede hacer sonar el equipo, no pedir dónde está. Si la firmó después, anotalo en «Autorización del cliente».";

function UltimaSenal({ instante }: { instante: number | null }) {
  // Drawn again at each reload, counted from the moment it is drawn.
  useMarcaDeTiempo(useContext(PulsoDeLista));
  if (instante === null) return <>Nunca reportó</>;
  return <span title={fechaYHora(instante)}>{haceCuanto(instante)}</span>;
}

export function FilaDeEquipo({ equipo, aviso, hayServidor, zonaHoraria, manejadores, lugar }: Props) {
  const { alBloquear, alDesbloquear, alLocalizar } = manejadores;
  const { nombre } = equipo;
  const restringido = equipo.estadoDeseado === "restringido";
  const conCandado = esAdministrable(equipo) && alBloquear !== undefined && alDesbloquear !== undefined;
  const textoCandado = restringido ? "Desbloquear" : "Bloquear";
  const clases = ["fila", equipo.estado, lugar.entrando && "entrando", equipo.liberado && "liberada"];
  if (!equipo.liberado && restringido) clases.push("marca-restringido");
  const items = accionesDeFila(equipo, manejadores);
  return (
    <div
      ref={lugar.poner}
      role="row"
      aria-rowindex={lugar.indice + 2}
      className={clases.filter(Boolean).join(" ")}
      data-accion={hayServidor && conCandado ? textoCandado : undefined}
      tabIndex={lugar.enTab ? 0 : -1}
      onFocus={(e) => {
        if (e.target === e.currentTarget) lugar.alEnfocar();
      }}
    >
      <div role="gridcell" className="col-equipo">
        <IdentidadDeEquipo
          equipo={equipo}
          aviso={aviso}
          zonaHoraria={zonaHoraria}
          hayServidor={hayServidor}
          alRenombrar={manejadores.alRenombrar}
          alAbrirCredito={manejadores.alAbrirCredito}
        />
      </div>
      <div role="gridcell" className="col-estado">
        <ChipDeFila equipo={equipo} />
      </div>
      <div role="gridcell" className="col-senal">
        <UltimaSenal instante={equipo.ultimaSenal} />
      </div>
      <div role="gridcell" className="col-acciones">
        {equipo.liberado ? (
          <span className="nota-fila">Ya no se administra</span>
        ) : equipo.liberacionEnCamino ? (
          <span className="nota-fila">Esperando al teléfono</span>
        ) : (
          <>
            {alLocalizar !== undefined && (
              <Boton
                variante="plano"
                disabled={!hayServidor}
                aria-label={`Ver dónde está el equipo de ${nombre}`}
                title={localizacionAutorizada(equipo) ? undefined : SIN_LOCALIZACION}
                onClick={() => alLocalizar(equipo)}
              >
                Localizar
              </Boton>
            )}
            {conCandado && (
              <Boton
                disabled={!hayServidor}
                aria-label={`${textoCandado} el equipo de ${nombre}`}
                onClick={() => (restringido ? alDesbloquear : alBloquear)(equipo)}
              >
                {textoCandado}
              </Boton>
            )}
          </>
        )}
        <MenuDeFila titulo={`Más acciones para el equipo de ${nombre}`} items={items} deshabilitado={!hayServidor} />
      </div>
    </div>
  );
}
