// Phones on the cable: the host's phone and enrolment commands, with what a
// plain browser does instead (simulate, for reviewing texts, or refuse).
import { esObjeto } from "./errores";
import { interruptor } from "./configuracion";
import { esEscritorio, llamarHost, suscribir } from "./host";
import { informarActividad } from "./actividad";

// The words below are the host's own; the drift check holds them to it.

// A phone's situation. The interface adds "sin-conectar", the guide's phone
// the cable has not shown yet, and "" for a record that says nothing yet.
type SituacionDelHost =
  | "listo"
  | "no-contesta"
  | "sin-permiso"
  | "offline"
  | "conectando"
  | "sin-controlador"
  | "modo-especial"
  | "desconocido"
  | "serial-invalido";

// The stages of the host's enrolment. The interface adds its own two
// around the host's run: the ticket request and the wait for the phone to
// register.
type EtapaDelHost =
  | "revisando"
  | "limpiando"
  | "instalando"
  | "esperando-cable"
  | "haciendo-dueno"
  | "deshaciendo"
  | "verificando"
  | "entregando-boleto"
  | "ahorro-energia";
export type EtapaDeAlta = EtapaDelHost | "permiso" | "registrando";

// The battery-exemption stage's text, also shown when the interface asks
// for the exemption alone.
export const TEXTO_AHORRO_DE_ENERGIA = "Sacando la aplicación del ahorro de energía.";

// How the ticket's delivery ended.
const ENTREGAS = ["entregado", "ya-registrado", "boleto-invalido", "sin-respuesta"] as const;
type EntregaBoleto = (typeof ENTREGAS)[number];

export interface Telefono {
  serial: string;
  estado: string;
  fabricante: string;
  modelo: string;
  versionAndroid: string;
  situacion: SituacionDelHost | "sin-conectar" | "";
  problema: string;
  queHacer: string;
  segundosAsi: number;
  yaConfigurado: boolean;
  versionAgente: number | null;
  versionAgenteIncluida: number | null;
  actualizacionPendiente: boolean;
  agenteSuelto: boolean;
  otroAdministrador: string;
  bateria: number | null;
  duplicado: boolean;
}

export interface EstadoAdb {
  ok: boolean;
  causa: string;
  titulo: string;
  texto: string;
  queHacer: string;
  detalle: string;
  version: string;
}

export interface AvisoActualizacionAgente {
  serial: string;
  estado: "actualizando" | "lista" | "fallo";
  versionAnterior: number;
  versionNueva: number;
  mensaje: string;
}

export interface ProgresoAlta {
  serial: string;
  etapa: EtapaDeAlta;
  texto: string;
  intento: number;
}

export interface ResultadoAlta {
  serial: string;
  deviceOwner: boolean;
  detalle: string;
  advertencias: string[];
  exentoDeAhorro: boolean;
  boletoEntregado: boolean;
  entregaBoleto: EntregaBoleto;
}

export interface ConsultaAlta {
  estado: "registrado" | "sin-registro" | "sin-agente";
  motivo: string | null;
}

export interface EstadoAsistente {
  visible: boolean;
  estado: string;
  autorizado: boolean;
  setupTerminado: boolean | null;
  modoArchivos: boolean | null;
  instalarViaUsb: boolean | null;
  depuracionSeguridad: boolean | null;
  cuentas: number | null;
}

export interface RevisionPrevia {
  oemDesbloqueado: boolean;
  bateria: number | null;
}

// A phone record that says nothing yet; the other records build on it.
export function telefonoSinDatos(serial = ""): Telefono {
  return {
    serial,
    estado: "",
    fabricante: "",
    modelo: "",
    versionAndroid: "",
    situacion: "",
    problema: "",
    queHacer: "",
    segundosAsi: 0,
    yaConfigurado: false,
    versionAgente: null,
    versionAgenteIncluida: null,
    actualizacionPendiente: false,
    agenteSuelto: false,
    otroAdministrador: "",
    bateria: null,
    duplicado: false,
  };
}

const ADB_LISTO: EstadoAdb = { ok: true, causa: "listo", titulo: "", texto: "", queHacer: "", detalle: "", version: "" };

// Follows the phones for the program window: the host's events, one list at
// once, and the window's activity. The returned function stops all of it.
export function seguirTelefonos(
  alTelefonos: (lista: Telefono[]) => void,
  alAdb: (estado: EstadoAdb) => void,
  alAviso: (aviso: AvisoActualizacionAgente) => void,
): () => void {
  if (!esEscritorio()) return () => {};
  let vigente = true;
  let yaLlego = false;
  const suscripciones = [
    suscribir("telefonos-cambiaron", (d) => {
      yaLlego = true;
      alTelefonos(d as Telefono[]);
    }),
    suscribir("adb-fallo", (d) => alAdb(d as EstadoAdb)),
    suscribir("agente-actualizacion", (d) => alAviso(d as AvisoActualizacionAgente)),
    suscribir("adb-ok", () => alAdb({ ...ADB_LISTO })),
  ];
  const soltar = suscripciones.map((s) => s.soltar);
  // The list is asked only once every listener is in place, so a change
  // the watcher reports meanwhile is never lost.
  void Promise.all(suscripciones.map((s) => s.listo))
    .then(() => (vigente ? llamarHost<Telefono[]>("listar_telefonos") : null))
    .then(
      (lista) => {
        // The watcher's event is newer than an answer still on its way.
        if (vigente && lista && !yaLlego) alTelefonos(lista);
      },
      () => {},
    );
  const pararActividad = informarActividad();
  return () => {
    if (!vigente) return;
    vigente = false;
    for (const s of soltar) s();
    pararActividad();
  };
}

export async function reintentarAdb(): Promise<string> {
  return esEscritorio() ? llamarHost<string>("reintentar_adb") : "navegador";
}

export function leerResultadoAlta(valor: unknown): ResultadoAlta {
  const v = esObjeto(valor) ? valor : {};
  return {
    serial: typeof v.serial === "string" ? v.serial : "",
    deviceOwner: v.deviceOwner === true,
    detalle: typeof v.detalle === "string" ? v.detalle : "",
    advertencias: Array.isArray(v.advertencias) ? v.advertencias.filter((a): a is string => typeof a === "string") : [],
    exentoDeAhorro: v.exentoDeAhorro === true,
    boletoEntregado: v.boletoEntregado === true,
    // A word the host does not have is read as no answer, the one outcome
    // that claims nothing: the back end is then asked whether the phone registered.
    entregaBoleto: ENTREGAS.find((e) => e === v.entregaBoleto) ?? "sin-respuesta",
  };
}

export function leerConsultaAlta(valor: unknown): ConsultaAlta {
  const v = typeof valor === "string" ? { estado: valor } : esObjeto(valor) ? valor : {};
  const estado = v.estado === "registrado" || v.estado === "sin-registro" ? v.estado : "sin-agente";
  const motivo = estado === "sin-registro" && typeof v.motivo === "string" && v.motivo.trim() !== "" ? v.motivo.trim() : null;
  return { estado, motivo };
}

export const TEXTO_ALTA_SOLO_ESCRITORIO =
  "El alta de un equipo solo funciona en la aplicación instalada, porque necesita hablar con el teléfono por el cable. En el navegador se puede recorrer el asistente para revisar los textos, pero no instalar nada.";

const ETAPAS_SIMULADAS = [
  ["revisando", "Revisando el teléfono."],
  ["instalando", "Instalando la aplicación."],
  ["haciendo-dueno", "Poniendo el candado."],
  ["ahorro-energia", TEXTO_AHORRO_DE_ENERGIA],
] as const;

const esperar = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

interface OpcionesAlta {
  boleto: string;
  alAvanzar?: (progreso: ProgresoAlta) => void;
  permitirVarios?: boolean;
}

async function simularAlta(serial: string, alAvanzar?: (p: ProgresoAlta) => void): Promise<ResultadoAlta> {
  for (const [etapa, texto] of ETAPAS_SIMULADAS) {
    alAvanzar?.({ serial, etapa, texto, intento: 1 });
    await esperar(400);
  }
  const boleto = interruptor("boleto") !== "no";
  return {
    serial,
    deviceOwner: true,
    detalle: "alta simulada en el navegador",
    advertencias: (interruptor("avisos") ?? "").split("|").filter((a) => a !== ""),
    exentoDeAhorro: interruptor("exento") !== "no",
    boletoEntregado: boleto,
    entregaBoleto: boleto ? "entregado" : "sin-respuesta",
  };
}

// Fails with the host's raw text, which the enrolment screens word.
export async function darDeAlta(serial: string, { boleto, alAvanzar, permitirVarios = false }: OpcionesAlta): Promise<ResultadoAlta> {
  if (!esEscritorio()) {
    if (interruptor("alta") === "lista") return simularAlta(serial, alAvanzar);
    throw TEXTO_ALTA_SOLO_ESCRITORIO;
  }
  // Progress of another phone's enrolment is not this caller's business.
  const { soltar, listo } = alAvanzar
    ? suscribir("alta-progreso", (d) => {
        if (esObjeto(d) && d.serial === serial) alAvanzar(d as unknown as ProgresoAlta);
      })
    : { soltar: () => {}, listo: Promise.resolve() };
  try {
    // The first stages follow at once: listen before asking.
    await listo;
    return leerResultadoAlta(await llamarHost("dar_de_alta", { serial, permitirVarios, boleto }));
  } finally {
    soltar();
  }
}

export async function consultarAlta(serial: string): Promise<ConsultaAlta> {
  if (esEscritorio()) return leerConsultaAlta(await llamarHost("consultar_alta", { serial }));
  return leerConsultaAlta({ estado: interruptor("consulta"), motivo: interruptor("motivo") });
}

function asistenteSimulado(): EstadoAsistente | null {
  const avance = interruptor("avance");
  if (avance === null) return null;
  const marcas = new Set(avance.split(","));
  const a = marcas.has("autorizado");
  return {
    visible: a || marcas.has("visible"),
    estado: a ? "device" : marcas.has("visible") ? "unauthorized" : "",
    autorizado: a,
    setupTerminado: a ? marcas.has("setup") : null,
    modoArchivos: a ? marcas.has("mtp") : null,
    instalarViaUsb: a && marcas.has("interruptores") ? true : null,
    depuracionSeguridad: a && marcas.has("interruptores") ? true : null,
    cuentas: a ? (marcas.has("sin-cuentas") ? 0 : 2) : null,
  };
}

export async function estadoAsistente(serial: string): Promise<EstadoAsistente | null> {
  if (!esEscritorio()) return asistenteSimulado();
  if (serial === "") return null;
  return llamarHost<EstadoAsistente>("estado_asistente", { serial });
}

export async function revisarAntesDelAlta(serial: string): Promise<RevisionPrevia> {
  if (esEscritorio()) return llamarHost<RevisionPrevia>("revisar_antes_del_alta", { serial });
  const bateria = interruptor("bateria");
  const numero = bateria === null || bateria.trim() === "" ? Number.NaN : Number(bateria);
  return { oemDesbloqueado: interruptor("oem") === "1", bateria: Number.isFinite(numero) ? numero : null };
}

const exencionIntentada = new Set<string>();

export async function reintentarExencion(serial: string): Promise<boolean> {
  if (esEscritorio()) return llamarHost<boolean>("reintentar_exencion_de_ahorro", { serial });
  // The browser lets a reviewer see both outcomes: a failure first, then success.
  await esperar(900);
  const antes = exencionIntentada.has(serial);
  exencionIntentada.add(serial);
  return antes;
}

interface PasoComprobable {
  inicial?: boolean;
  comprobacion?: string;
  // The phone may lack the extra switches; one it does not report counts as on.
  interruptorAusenteCumple?: boolean;
}

// Whether the phone's last known state shows the wizard step done.
export function pasoCumplido(paso: PasoComprobable, estado: EstadoAsistente | null): boolean {
  if (estado === null) return false;
  if (paso.inicial) return estado.setupTerminado === true;
  switch (paso.comprobacion) {
    case "depuracion":
      return estado.visible;
    case "interruptores-extra": {
      const encendido = (v: boolean | null) => v === true || (v === null && paso.interruptorAusenteCumple === true);
      return estado.visible && encendido(estado.instalarViaUsb) && encendido(estado.depuracionSeguridad);
    }
    case "modo-archivos":
      return estado.modoArchivos === true;
    case "autorizado":
      return estado.autorizado;
    case "sin-cuentas":
      return estado.autorizado && estado.cuentas === 0;
    default:
      return false;
  }
}
