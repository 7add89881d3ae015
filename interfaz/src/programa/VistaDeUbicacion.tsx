import { localizacionAutorizada, type Equipo } from "../peticiones/equipos/equipo";
import { permitirManejadores } from "../telefonos/lista/manejadores";
import { PantallaDeUbicacion } from "../telefonos/ubicacion/PantallaDeUbicacion";
import type { Vista } from "./navegacion";
import type { AccionesDeEquipos } from "./useAccionesDeEquipos";

interface Props {
  vista: Extract<Vista, { en: "ubicacion" }>;
  equipos: readonly Equipo[];
  permisos?: readonly string[];
  acciones: AccionesDeEquipos;
  alVolver: () => void;
}

// The location view of the device the window opened it for, with its record
// as the list last read it; a new device or a change of its location consent
// starts the view afresh.
export function VistaDeUbicacion({ vista, equipos, permisos, acciones, alVolver }: Props) {
  const equipo = equipos.find((e) => e.id === vista.equipo.id) ?? vista.equipo;
  const anotar = permitirManejadores(acciones.manejadores, permisos).alAutorizacion;
  return (
    <PantallaDeUbicacion
      key={`${equipo.id}:${localizacionAutorizada(equipo)}`}
      equipo={equipo}
      alVolver={alVolver}
      alAutorizacion={anotar && (() => anotar(equipo))}
    />
  );
}
