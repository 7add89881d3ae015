// The orders the interface sends to a phone, each with the reason the back
// end records for it.
import { mandarOrden } from "./llamadas";

export type AccionDeBloqueo = "bloquear" | "desbloquear";

const bloquear = (id: string) => mandarOrden(id, "LOCK", "bloquear desde la aplicación");

export const desbloquear = (id: string, pausaHasta?: string) =>
  mandarOrden(id, "UNLOCK", "desbloquear desde la aplicación", pausaHasta === undefined ? {} : { pausaHasta });

export const ordenDeBloqueo = (id: string, accion: AccionDeBloqueo, pausaHasta?: string) =>
  accion === "bloquear" ? bloquear(id) : desbloquear(id, pausaHasta);

export const liberarEquipo = (id: string) => mandarOrden(id, "RELEASE", "liberación definitiva desde la aplicación");

export const pedirUbicacion = (id: string) => mandarOrden(id, "LOCATE", "pedido de ubicación desde la aplicación");

export const hacerSonar = (id: string, segundos = 30) =>
  mandarOrden(id, "BEEP", "bipeo desde la aplicación", { payload: { segundos } });

export const pararSonido = (id: string) => mandarOrden(id, "BEEP_STOP", "parar el bipeo desde la aplicación");

export const probarContacto = (id: string) => mandarOrden(id, "PING", "prueba de contacto desde la aplicación");

export const ponerMuro = (id: string, numeros: readonly string[]) =>
  mandarOrden(id, "FRP_SET", "muro de cuenta al dar de alta", { payload: { accountIds: [...numeros] } });

export const mandarAviso = (id: string, titulo: string, mensaje: string) =>
  mandarOrden(id, "AVISO", "aviso desde Morvasta", { payload: { titulo, mensaje } });
