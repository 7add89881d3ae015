// Devices for tests, read from back-end items as the list reads them; used by tests only.
import { leerEquipo, type Equipo } from "../peticiones/equipos/equipo";

export const AHORA_DE_PRUEBA = Date.parse("2026-03-10T12:00:00Z");

// Signal a minute old unless the item says otherwise.
export const equipoDePrueba = (item: Record<string, unknown> = {}, ahora = AHORA_DE_PRUEBA): Equipo =>
  leerEquipo({ id: "e-000001", lastSeenAt: new Date(ahora - 60_000).toISOString(), ...item }, ahora);
