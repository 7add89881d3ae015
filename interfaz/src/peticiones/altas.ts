// Enrolments on the back end: the one-time ticket a phone registers with, and
// the wait until the phone has used it. The ticket is handed to the host and
// to nobody else: never stored, logged or shown.
import { pedirApi } from "./api";
import type { RegistroDeConsentimiento } from "./consentimiento";
import { objeto, textoLleno } from "./lectura";
import { segmento } from "./rutas";

export interface DatosDeAlta {
  consentimiento: RegistroDeConsentimiento;
  creditoId?: string;
  reemplazaDeviceId?: string;
}

interface PedidoDeAlta {
  etiqueta: string;
  serial: string;
  consentimiento: RegistroDeConsentimiento;
  creditoId?: string;
  reemplazaDeviceId?: string;
}

interface AltaCreada {
  id: string;
  boleto: string;
}

export interface RechazoDeAlta {
  motivo: string | null;
  mensaje: string;
}

type EstadoDeAlta = "pendiente" | "usado" | "vencido" | "rechazado";

export interface LecturaDeAlta {
  id: string;
  estado: EstadoDeAlta;
  deviceId: string | null;
  rechazo?: RechazoDeAlta;
}

export type ResultadoDelServidor =
  | { resultado: "usado"; deviceId: string | null }
  | { resultado: "vencido" }
  | { resultado: "rechazado"; rechazo: RechazoDeAlta }
  | { resultado: "en-camino" };

export const MOTIVO_YA_REGISTRADO = "equipo_ya_registrado";

const MENSAJE_YA_REGISTRADO =
  "Este teléfono ya está en tu lista de equipos. Para volver a configurarlo, elegí cuál de tus equipos es y se reprovisiona esa fila.";
const MENSAJE_RECHAZADO =
  "El servidor no aceptó el registro del teléfono. El candado quedó puesto: cuando se resuelva, volvé a conectarlo por cable y el programa retoma el alta.";

function leerRechazo(valor: unknown): RechazoDeAlta {
  const v = objeto(valor);
  const motivo = typeof v.motivo === "string" && v.motivo !== "" ? v.motivo : null;
  const propio = textoLleno(v.mensaje);
  if (propio !== null) return { motivo, mensaje: propio.trim() };
  return { motivo, mensaje: motivo === MOTIVO_YA_REGISTRADO ? MENSAJE_YA_REGISTRADO : MENSAJE_RECHAZADO };
}

const ESTADOS_FINALES: readonly string[] = ["rechazado", "usado", "vencido"];

export function leerLecturaDeAlta(valor: unknown, idPedido: string): LecturaDeAlta {
  const v = objeto(valor);
  const estado = (ESTADOS_FINALES.includes(v.estado as string) ? v.estado : "pendiente") as EstadoDeAlta;
  const lectura: LecturaDeAlta = {
    id: typeof v.id === "string" && v.id !== "" ? v.id : idPedido,
    estado,
    deviceId: estado !== "rechazado" && typeof v.deviceId === "string" && v.deviceId !== "" ? v.deviceId : null,
  };
  if (estado === "rechazado") lectura.rechazo = leerRechazo(v);
  return lectura;
}

export async function crearAlta(pedido: PedidoDeAlta): Promise<AltaCreada> {
  const cuerpo: Record<string, unknown> = { consentimiento: pedido.consentimiento };
  const etiqueta = pedido.etiqueta.trim();
  if (etiqueta !== "") cuerpo.etiqueta = etiqueta;
  if (pedido.creditoId) cuerpo.creditoId = pedido.creditoId;
  if (pedido.serial !== "") cuerpo.serialAdb = pedido.serial;
  if (pedido.reemplazaDeviceId) cuerpo.reemplazaDeviceId = pedido.reemplazaDeviceId;
  const r = objeto(await pedirApi("/api/altas", "POST", cuerpo));
  return { id: typeof r.id === "string" ? r.id : "", boleto: typeof r.boleto === "string" ? r.boleto : "" };
}

export async function leerAlta(id: string): Promise<LecturaDeAlta> {
  return leerLecturaDeAlta(await pedirApi(`/api/altas/${segmento(id)}`), id);
}

export const CADA_CONSULTA_MS = 3_000;
export const ESPERA_MAXIMA_MS = 180_000;

const dormir = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

// Asks at once and then every 3 s, for at most 180 s from the start; a failed
// question is no answer, and the wait goes on.
export async function esperarRegistro(id: string, preguntar: (id: string) => Promise<LecturaDeAlta> = leerAlta): Promise<ResultadoDelServidor> {
  const inicio = Date.now();
  for (;;) {
    const lectura = await preguntar(id).catch(() => null);
    if (lectura?.estado === "usado") return { resultado: "usado", deviceId: lectura.deviceId };
    if (lectura?.estado === "vencido") return { resultado: "vencido" };
    if (lectura?.estado === "rechazado") return { resultado: "rechazado", rechazo: lectura.rechazo ?? leerRechazo({}) };
    if (Date.now() - inicio + CADA_CONSULTA_MS > ESPERA_MAXIMA_MS) return { resultado: "en-camino" };
    await dormir(CADA_CONSULTA_MS);
  }
}
