// The device list's actions and the permission each needs. A handler that is
// not given hides its control; the back end refuses the route anyway.
import type { Equipo } from "../../peticiones/equipos/equipo";

export interface ManejadoresDeEquipos {
  alAgregar?: () => void;
  alBloquear?: (equipo: Equipo) => void;
  alDesbloquear?: (equipo: Equipo) => void;
  alLocalizar?: (equipo: Equipo) => void;
  alRenombrar?: (equipo: Equipo) => void;
  // Settles when the order went out; its failure is shown by the list.
  alLiberar?: (equipo: Equipo) => Promise<void>;
  alProbarContacto?: (equipo: Equipo) => void;
  alPonerMuro?: (equipo: Equipo) => void;
  alCodigoSinInternet?: (equipo: Equipo) => void;
  alAbrirCredito?: (creditoId: string) => void;
  alEnviarAviso?: (equipo: Equipo) => void;
  alAutorizacion?: (equipo: Equipo) => void;
  alDarDeBaja?: (equipo: Equipo) => void;
}

const PERMISO_DE: Readonly<Record<keyof ManejadoresDeEquipos, string>> = {
  alAgregar: "equipos.alta",
  alBloquear: "equipos.ordenes",
  alDesbloquear: "equipos.ordenes",
  alLocalizar: "equipos.ordenes",
  alProbarContacto: "equipos.ordenes",
  alPonerMuro: "equipos.ordenes",
  alCodigoSinInternet: "equipos.ordenes",
  alEnviarAviso: "equipos.ordenes",
  alRenombrar: "equipos.renombrar",
  alLiberar: "equipos.liberar",
  alDarDeBaja: "equipos.liberar",
  alAutorizacion: "equipos.alta",
  alAbrirCredito: "clientes.ver",
};

// With a permission list only the handlers it allows pass; without one
// (offline, no session) every handler does.
export function permitirManejadores(
  manejadores: ManejadoresDeEquipos,
  permisos: readonly string[] | undefined,
): ManejadoresDeEquipos {
  if (permisos === undefined) return manejadores;
  const permitidos: ManejadoresDeEquipos = {};
  for (const clave of Object.keys(manejadores) as (keyof ManejadoresDeEquipos)[]) {
    if (permisos.includes(PERMISO_DE[clave])) Object.assign(permitidos, { [clave]: manejadores[clave] });
  }
  return permitidos;
}
