// The back end's device routes: the list, orders and what became of them,
// the offline unlock code, the consent record, the name, the unlink, and the
// rescue-account settings. Every device id in a path goes through `segmento`.
import { pedirApi } from "../api";
import { lista, numeroONulo, objeto, texto, type Objeto } from "../lectura";
import { segmento } from "../rutas";
import { leerEquipo, leerInstante, type Consentimiento, type Equipo } from "./equipo";

type TipoDeOrden = "LOCK" | "UNLOCK" | "RELEASE" | "LOCATE" | "BEEP" | "BEEP_STOP" | "PING" | "FRP_SET" | "AVISO";

type EstadoDeOrden = "en-camino" | "aplicada" | "vencida" | "reemplazada" | "fallo";

interface EstadoOrden {
  estado: EstadoDeOrden;
  motivo: string | null;
}

export interface UbicacionDeEquipo {
  latitud: number;
  longitud: number;
  precisionM: number;
  cuando: number;
}

interface ConsultaDeEquipo {
  ubicacion: UbicacionDeEquipo | null;
  orden: EstadoOrden | null;
}

export interface CodigoSinInternet {
  codigo: string;
  formateado: string;
}

export interface CuentaDeRescate {
  numero: string;
  correo: string;
  conectadaEl: string | null;
}

export interface AjustesDeRescate {
  cuentasRescate: CuentaDeRescate[];
  maximoCuentas: number;
  confirmacion: unknown;
}

const ruta = (id: string, resto = "") => `/api/devices/${segmento(id)}${resto}`;

export async function listarEquipos(): Promise<Equipo[]> {
  const respuesta = await pedirApi("/api/devices");
  const items = Array.isArray(respuesta) ? respuesta : objeto(respuesta).devices;
  const ahora = Date.now();
  // Something that is not an object is no device item at all.
  return lista(items, (item) => (typeof item === "object" && item !== null && !Array.isArray(item) ? leerEquipo(item, ahora) : null));
}

interface OpcionesDeOrden {
  payload?: Record<string, unknown>;
  pausaHasta?: string;
}

export async function mandarOrden(
  id: string,
  type: TipoDeOrden,
  reason: string,
  opciones: OpcionesDeOrden = {},
): Promise<{ commandId: string }> {
  const cuerpo: Record<string, unknown> = { type, reason };
  if (opciones.payload !== undefined) cuerpo.payload = opciones.payload;
  if (opciones.pausaHasta !== undefined) cuerpo.pausaHasta = opciones.pausaHasta;
  const respuesta = objeto(await pedirApi(ruta(id, "/commands"), "POST", cuerpo));
  return { commandId: texto(respuesta.commandId) };
}

const FINALES: Readonly<Record<string, EstadoDeOrden>> = {
  APPLIED: "aplicada",
  FAILED: "fallo",
  EXPIRED: "vencida",
  SUPERSEDED: "reemplazada",
};

// An order neither pending nor ended in the trail is taken as failed.
export function leerEstadoOrden(respuesta: Objeto, ordenId: string): EstadoOrden {
  const pendientes = lista(respuesta.pendingCommands, (p) => texto(objeto(p).id));
  if (pendientes.includes(ordenId)) return { estado: "en-camino", motivo: null };
  const entrada = lista(respuesta.lastAudit, (e) => objeto(e)).find(
    (e) => texto(e.commandId) === ordenId && Object.hasOwn(FINALES, texto(e.event)),
  );
  if (entrada === undefined) return { estado: "fallo", motivo: null };
  const error = objeto(entrada.detail).error;
  return { estado: FINALES[texto(entrada.event)]!, motivo: typeof error === "string" ? error : null };
}

function leerUbicacion(device: Objeto): UbicacionDeEquipo | null {
  const latitud = numeroONulo(device.lastLat);
  const longitud = numeroONulo(device.lastLon);
  const cuando = leerInstante(device.lastLocationAt);
  if (latitud === null || longitud === null || cuando === null) return null;
  return { latitud, longitud, precisionM: numeroONulo(device.lastAccuracyM) ?? 5000, cuando };
}

export async function consultarEquipo(id: string, ordenId?: string): Promise<ConsultaDeEquipo> {
  const respuesta = objeto(await pedirApi(ruta(id)));
  const device = objeto(respuesta.device);
  // The trail sits beside the device; an older answer may carry it inside.
  const conRastro = "pendingCommands" in respuesta || "lastAudit" in respuesta ? respuesta : device;
  return {
    ubicacion: leerUbicacion(device),
    orden: ordenId === undefined ? null : leerEstadoOrden(conRastro, ordenId),
  };
}

export async function pedirCodigoSinInternet(id: string, motivo: string, pausaHasta?: string): Promise<CodigoSinInternet> {
  const cuerpo: Record<string, unknown> = { motivo };
  if (pausaHasta !== undefined) cuerpo.pausaHasta = pausaHasta;
  const respuesta = objeto(await pedirApi(ruta(id, "/codigo-desbloqueo"), "POST", cuerpo));
  return { codigo: texto(respuesta.codigo), formateado: texto(respuesta.formateado) };
}

export async function anotarConsentimiento(id: string, consentimiento: Consentimiento): Promise<void> {
  await pedirApi(ruta(id, "/consentimiento"), "PATCH", consentimiento);
}

export async function darDeBajaEquipo(id: string): Promise<void> {
  await pedirApi(ruta(id, "/desvincular"), "POST", {});
}

// An empty label clears the name: the row then shows the serial.
export async function renombrarEquipo(id: string, etiqueta: string): Promise<void> {
  await pedirApi(ruta(id, "/etiqueta"), "PATCH", { etiqueta });
}

function leerCuenta(valor: unknown): CuentaDeRescate | null {
  const c = objeto(valor);
  if (typeof c.numero !== "string") return null;
  return { numero: c.numero, correo: texto(c.correo), conectadaEl: typeof c.conectadaEl === "string" ? c.conectadaEl : null };
}

export async function leerAjustesDeRescate(): Promise<AjustesDeRescate> {
  const r = objeto(await pedirApi("/api/negocio/ajustes"));
  return {
    cuentasRescate: lista(r.cuentasRescate, leerCuenta),
    maximoCuentas: numeroONulo(r.maximoCuentas) ?? 2,
    confirmacion: r.confirmacion ?? null,
  };
}

export interface Propagacion {
  encolados: number;
  sinSoporte: number;
}

export interface CambioDeCuentas {
  cuentas: CuentaDeRescate[];
  propagacion: Propagacion | null;
}

function leerCambioDeCuentas(valor: unknown): CambioDeCuentas {
  const r = objeto(valor);
  const p = objeto(r.propagacion);
  const encolados = numeroONulo(p.encolados);
  return {
    cuentas: lista(r.cuentasRescate, leerCuenta),
    propagacion: encolados === null ? null : { encolados, sinSoporte: numeroONulo(p.sinSoporte) ?? 0 },
  };
}

// An account of the list to save. A newly connected one also carries the ID
// token of its Google sign-in, so the server can check the account is the
// one that signed in.
interface CuentaAGuardar extends CuentaDeRescate {
  idToken?: string;
}

// The whole list, as the screen has it after adding or removing one account.
export async function guardarCuentasDeRescate(cuentas: CuentaAGuardar[]): Promise<CambioDeCuentas> {
  return leerCambioDeCuentas(await pedirApi("/api/negocio/ajustes/cuentas-rescate", "PUT", { cuentas }));
}

export async function confirmarMuro(): Promise<unknown> {
  return objeto(await pedirApi("/api/negocio/ajustes/confirmacion-muro", "PUT", {})).confirmacion ?? null;
}
