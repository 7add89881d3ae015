// What the credit side reads of the signed-in session: who is working, for
// which business, with which permissions. The window's session record fits
// this shape as it is, so the credit views never import the session area.
import { fechaEnZona, hoyDesde, hoyEnPais } from "../peticiones/fechas";
import { clavePerfil } from "../peticiones/paises";

export interface SesionDeCobro {
  usuario: { id: string; nombre: string; correo: string };
  permisos: readonly string[];
  negocio: {
    nombre: string;
    pais: string;
    moneda: string;
    zonaHoraria: string;
    documentoFiscal: string | null;
    tieneLogo: boolean;
    hoy: string;
    // When `hoy` was read; without it, `hoy` stays as it is.
    hoyLeidoEn?: number | null;
    marca: { mensajePago?: string };
    cobranza: {
      maxDiasPromesa: number;
      desbloquearAlPagar: boolean;
      bloqueoAutomatico?: { activo: boolean };
      diasGracia?: number;
      mora?: { tipo: string; valor: number };
    };
  };
}

export function puede(sesion: SesionDeCobro, permiso: string): boolean {
  return sesion.permisos.includes(permiso);
}

// The key of the business's money profile.
export function claveDe(sesion: SesionDeCobro): string {
  return clavePerfil(sesion.negocio);
}

// The business's today: the server's date, turned at each midnight of the
// business's zone since it was read; else the date in the business's own
// zone (never the computer's), else in its country's.
export function hoyDe(sesion: SesionDeCobro, ahora: number = Date.now()): string {
  const { hoy, hoyLeidoEn, zonaHoraria } = sesion.negocio;
  return hoyDesde(hoy, hoyLeidoEn, zonaHoraria, ahora) || fechaEnZona(ahora, zonaHoraria) || hoyEnPais(claveDe(sesion), ahora);
}

// Who is signed in, as a person reads it.
export function nombreDeUsuario(sesion: SesionDeCobro): string {
  return sesion.usuario.nombre.trim() || sesion.usuario.correo;
}
