// The enrolled phone as the back end keeps it, read into `Equipo`: every
// member has its default, so an item with missing keys still makes a row.
import { objeto, texto, numeroONulo, monto, type Objeto } from "../lectura";
import { estaDesactualizado } from "../rutas";
import { nombreOSinIdentificar } from "../nombreDelTelefono";

type EstadoDeEquipo = "activo" | "restringido" | "sin-senal";
type EstadoDeseado = "activo" | "restringido";

// The device's credit: the members the list and the dialogs read.
interface CreditoDeEquipo {
  id: string;
  codigo: string;
  clienteNombre: string;
  estadoCobro: string;
  diasAtraso: number;
  vencido: number;
}

// What the client signed when the phone was enrolled.
export interface Consentimiento {
  version: string;
  firmado: boolean;
  localizacion: boolean;
  fecha: string;
}

// Health and protection facts of a device.
interface EquipoSalud {
  liberacionEnCamino: boolean;
  liberacionFallo: boolean;
  protegidoAnteReset: boolean;
  puedeProteger: boolean;
  desbloqueoOemActivo: boolean;
  muroEnCamino: boolean;
  muroFallo: boolean;
  segundoPlanoFrenado: boolean | null;
  faltaExencionDeAhorro: boolean;
  contactoMs: number | null;
  contactoEl: number | null;
  intentosFallidosOffline: number | null;
  bloqueadoPorMora?: boolean;
}

export interface Equipo extends EquipoSalud {
  id: string;
  serial: string | null;
  imei: string | null;
  nombre: string;
  nombrePropio: boolean;
  modelo: string;
  fabricante: string;
  versionAndroid: string;
  estado: EstadoDeEquipo;
  estadoDeseado: EstadoDeseado;
  estadoReportado: EstadoDeseado;
  enTransito: boolean;
  ultimaSenal: number | null;
  esDeviceOwner: boolean;
  liberado: boolean;
  fechaAlta: number | null;
  liberadoEl: number | null;
  credito: CreditoDeEquipo | null;
  consentimiento: Consentimiento | null;
}

const lleno = (valor: unknown): string => (typeof valor === "string" ? valor : "");

// Instants come as ISO texts or Unix milliseconds.
export function leerInstante(valor: unknown): number | null {
  if (typeof valor === "number") return Number.isFinite(valor) ? valor : null;
  if (typeof valor !== "string" || valor.trim() === "") return null;
  const ms = Date.parse(valor);
  return Number.isFinite(ms) ? ms : null;
}

const deseado = (valor: unknown): EstadoDeseado => (valor === "RESTRICTED" ? "restringido" : "activo");

function leerCreditoDeEquipo(valor: unknown): CreditoDeEquipo | null {
  if (typeof valor !== "object" || valor === null || Array.isArray(valor)) return null;
  const c = objeto(valor);
  return {
    id: texto(c.id),
    codigo: texto(c.codigo),
    clienteNombre: texto(c.clienteNombre),
    estadoCobro: texto(c.estadoCobro),
    diasAtraso: monto(c.diasAtraso),
    vencido: monto(c.vencido),
  };
}

// Location is never authorised without the lock authorisation.
export function leerConsentimiento(valor: unknown): Consentimiento | null {
  if (typeof valor !== "object" || valor === null || Array.isArray(valor)) return null;
  const c = objeto(valor);
  const firmado = c.firmado === true;
  return { version: texto(c.version), firmado, localizacion: firmado && c.localizacion === true, fecha: texto(c.fecha) };
}

function nombreDe(item: Objeto, id: string): string {
  for (const candidato of [item.nombre, item.etiqueta, item.serial]) {
    if (lleno(candidato) !== "") return lleno(candidato);
  }
  return id.slice(-6);
}

function salud(item: Objeto): EquipoSalud {
  const datos: EquipoSalud = {
    liberacionEnCamino: item.releasePending === true,
    liberacionFallo: item.releaseFailed === true,
    protegidoAnteReset: item.frpActive === true,
    puedeProteger: item.frpSupported === true,
    desbloqueoOemActivo: item.oemUnlockAllowed === true,
    muroEnCamino: item.frpPendiente === true,
    muroFallo: item.frpFallo === true,
    segundoPlanoFrenado: typeof item.segundoPlanoSano === "boolean" ? !item.segundoPlanoSano : null,
    // Absent means nothing is known, which is not a fault.
    faltaExencionDeAhorro: item.exentoDeAhorro === false,
    contactoMs: numeroONulo(item.contactoMs),
    contactoEl: leerInstante(item.contactoAt),
    intentosFallidosOffline: numeroONulo(item.intentosFallidosOffline),
  };
  if (typeof item.bloqueadoPorMora === "boolean") datos.bloqueadoPorMora = item.bloqueadoPorMora;
  return datos;
}

export function leerEquipo(valor: unknown, ahora: number = Date.now()): Equipo {
  const item = objeto(valor);
  const id = texto(item.id);
  const ultimaSenal = leerInstante(item.lastSeenAt);
  const estadoDeseado = deseado(item.desiredState);
  const estadoReportado = deseado(item.reportedState);
  const fabricante = lleno(item.manufacturer);
  const liberadoEl = leerInstante(item.releasedAt);
  return {
    id,
    serial: typeof item.serial === "string" ? item.serial : null,
    imei: typeof item.imei === "string" ? item.imei : null,
    nombre: nombreDe(item, id),
    nombrePropio: lleno(item.nombre) !== "" || lleno(item.etiqueta) !== "",
    modelo: nombreOSinIdentificar(fabricante, lleno(item.model)),
    fabricante,
    versionAndroid: lleno(item.androidVersion),
    estado: estaDesactualizado(item, ultimaSenal === null ? null : new Date(ultimaSenal), ahora) ? "sin-senal" : estadoDeseado,
    estadoDeseado,
    estadoReportado,
    enTransito: estadoDeseado !== estadoReportado,
    ultimaSenal,
    esDeviceOwner: item.isDeviceOwner === true,
    liberado: lleno(item.releasedAt) !== "" || typeof item.releasedAt === "number",
    fechaAlta: leerInstante(item.createdAt),
    liberadoEl,
    ...salud(item),
    credito: leerCreditoDeEquipo(item.credito),
    consentimiento: leerConsentimiento(item.consentimiento),
  };
}

// The name a device falls back to without an own name.
export function nombreSinPropio(equipo: Pick<Equipo, "serial" | "id">): string {
  return equipo.serial !== null && equipo.serial !== "" ? equipo.serial : equipo.id.slice(-6);
}

export function localizacionAutorizada(equipo: Pick<Equipo, "consentimiento">): boolean {
  return equipo.consentimiento?.localizacion === true;
}
