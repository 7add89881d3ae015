// What the collector's screens read of the session: today for the business,
// its money profile, who is working and what they may do.
import { fechaEnZona, hoyDesde, hoyEnPais } from "../peticiones/fechas";
import { clavePerfil } from "../peticiones/paises";
import type { Sesion } from "../peticiones/sesion/sesion";

export interface ContextoCobrador {
  hoy: string;
  clave: string;
  usuarioId: string;
  nombre: string;
  permisos: readonly string[];
  maxDiasPromesa: number;
  esCobrador: boolean;
}

export function contextoCobrador(sesion: Sesion, ahora: number = Date.now()): ContextoCobrador {
  const { negocio, usuario } = sesion;
  const clave = clavePerfil(negocio);
  // The server's date (turned at the business's midnight since it was read),
  // else the date in the business's own zone, never the phone's.
  const hoy = hoyDesde(negocio.hoy, negocio.hoyLeidoEn, negocio.zonaHoraria, ahora) || fechaEnZona(ahora, negocio.zonaHoraria) || hoyEnPais(clave, ahora);
  return {
    hoy,
    clave,
    usuarioId: usuario.id,
    nombre: usuario.nombre.trim() || usuario.correo,
    permisos: sesion.permisos,
    maxDiasPromesa: negocio.cobranza.maxDiasPromesa,
    esCobrador: usuario.rol === "COBRADOR",
  };
}

export const puede = (ctx: ContextoCobrador, permiso: string) => ctx.permisos.includes(permiso);
