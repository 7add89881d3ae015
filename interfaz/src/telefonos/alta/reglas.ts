// The enrolment's small rules: what stops it, which listed device a phone
// is, what to tell when it fails and what to check before touching a phone.
import { compararEnEspanol } from "../../kit/ordenEspanol";
import { ErrorApi } from "../../peticiones/errores";
import { telefonoSinDatos, type EtapaDeAlta, type RevisionPrevia, type Telefono } from "../../peticiones/telefonos";

// What the enrolment needs to know of a listed device.
export interface EquipoDeAlta {
  id: string;
  serial?: string | null;
  nombre: string;
  nombrePropio: boolean;
  modelo: string;
  liberado: boolean;
  credito: { codigo?: unknown } | null;
  // The agent told the back end it is still under Android's battery optimisation.
  faltaExencionDeAhorro?: boolean;
}

interface NegocioDeAlta {
  correoVerificado: boolean;
  puedeDarDeAlta: boolean;
}

export const RC = "Volver a configurar un teléfono que ya está en tu lista lo hace el dueño o un administrador.";

// Without a business (offline) nothing is known to stop it; the ticket
// request then tells what is wrong.
export function impedimentoDeAlta(negocio: NegocioDeAlta | null, rol: string | null): string | null {
  if (negocio === null) return null;
  if (!negocio.correoVerificado) {
    return rol === null || rol === "DUENO"
      ? "Falta verificar el correo del negocio. Escribí el código que te mandamos por correo (lo podés pedir de nuevo desde la banda de arriba)."
      : "Falta que el dueño del negocio verifique su correo. Hasta entonces no se pueden dar de alta equipos.";
  }
  if (!negocio.puedeDarDeAlta) return "Hoy el servidor no está aceptando altas nuevas para este negocio.";
  return null;
}

const normal = (serial: string) => serial.trim().toUpperCase();

export function equipoConSerial<E extends EquipoDeAlta>(equipos: readonly E[], serial: string): E | null {
  if (serial.trim() === "") return null;
  return equipos.find((e) => !e.liberado && typeof e.serial === "string" && normal(e.serial) === normal(serial)) ?? null;
}

// A phone on the cable that this business already has: our agent owns it,
// it is registered and it is among the listed devices. A new attempt on it
// has nothing to install, only the battery exemption to ask for again.
export function equipoDelNegocio<E extends EquipoDeAlta>(
  telefono: Telefono,
  consulta: { estado: string } | undefined,
  equipos: readonly E[],
): E | null {
  if (!telefono.yaConfigurado || consulta?.estado !== "registrado") return null;
  return equipoConSerial(equipos, telefono.serial);
}

export function equiposParaReemplazo<E extends EquipoDeAlta>(equipos: readonly E[]): E[] {
  return equipos.filter((e) => !e.liberado).sort((a, b) => compararEnEspanol(a.nombre, b.nombre));
}

export const codigoDeCredito = (equipo: EquipoDeAlta): string | null =>
  typeof equipo.credito?.codigo === "string" && equipo.credito.codigo !== "" ? equipo.credito.codigo : null;

const CORTE_DE_CABLE =
  "Se cortó la comunicación con el teléfono a mitad de la instalación.\n\nRevisá que el cable siga conectado y que el teléfono no se haya bloqueado, y volvé a intentar.";

// Marks of a failure inside the program rather than one the host worded.
const FALLA_INTERNA = /TypeError|undefined|null|Object\b|\bat [A-Za-zÁÉÍÓÚÑáéíóúñü]+/;

export function explicarFallo(error: unknown): string {
  if (error instanceof ErrorApi) return error.mensaje;
  const texto = error instanceof Error ? error.message : String(error);
  // An error's kind (a TypeError) counts among its marks, not only its text.
  const marcas = error instanceof Error ? `${error.name}: ${texto}` : texto;
  return FALLA_INTERNA.test(marcas) ? CORTE_DE_CABLE : texto;
}

export function esMarcaMi(fabricante: string): boolean {
  const f = fabricante.toLowerCase();
  return f.includes("xiaomi") || f.includes("redmi") || f.includes("poco");
}

export interface ProblemaPrevio {
  clave: "oem" | "sin-servidor" | "bateria";
  titulo: string;
  queEs: string;
  comoSeArregla: string;
  siSeSigue: string;
  seArreglaDespues: boolean;
}

export const BATERIA_BAJA = 15;

export function problemasAntesDelAlta(revision: RevisionPrevia, hayServidor: boolean): ProblemaPrevio[] {
  const problemas: ProblemaPrevio[] = [];
  if (revision.oemDesbloqueado) {
    problemas.push({
      clave: "oem",
      titulo: "El «Desbloqueo de OEM» está encendido",
      queEs:
        "Es un interruptor de Opciones de desarrollador. Mientras siga encendido, el sistema ignora entero el muro de cuenta: el equipo va a figurar protegido en tu lista y no lo va a estar. Si alguien lo restablece de fábrica, lo puede volver a usar sin tu cuenta.",
      comoSeArregla:
        "En el teléfono, Ajustes → Opciones de desarrollador → apagá «Desbloqueo de OEM». Después tocá «Ya lo arreglé, revisar».",
      siSeSigue: "El equipo queda sin ninguna protección contra el restablecimiento de fábrica.",
      seArreglaDespues: false,
    });
  }
  if (!hayServidor) {
    problemas.push({
      clave: "sin-servidor",
      titulo: "No hay conexión con el servidor",
      queEs:
        "Antes de tocar el teléfono se le pide al servidor el permiso para que el equipo se registre en tu lista. Sin conexión no se puede pedir, y el alta no va a arrancar.",
      comoSeArregla: "Revisá el internet de la computadora y tocá «Ya lo arreglé, revisar».",
      siSeSigue:
        "El alta se detiene antes de instalar nada: el teléfono queda como está y se puede reintentar cuando vuelva internet.",
      seArreglaDespues: true,
    });
  }
  if (revision.bateria !== null && revision.bateria < BATERIA_BAJA) {
    problemas.push({
      clave: "bateria",
      titulo: `El teléfono tiene ${revision.bateria} % de batería`,
      queEs: "La configuración tarda varios minutos. Si el equipo se apaga en el medio hay que empezar de nuevo, y el cable carga despacio.",
      comoSeArregla: "Dejalo cargando un rato y tocá «Ya lo arreglé, revisar».",
      siSeSigue: "Puede que el alta se corte a mitad de camino y haya que rehacerla.",
      seArreglaDespues: true,
    });
  }
  return problemas;
}

// A guide started before the computer sees the phone.
export function telefonoManual(fabricante: string): Telefono {
  return {
    ...telefonoSinDatos(),
    fabricante,
    situacion: "sin-conectar",
    problema: "El teléfono todavía no se ve por el cable.",
    queHacer: "Es lo esperable en un equipo nuevo: los pasos de la guía lo hacen aparecer.",
  };
}

// Stages after which the agent is the phone's owner.
const CON_CANDADO: readonly EtapaDeAlta[] = ["verificando", "entregando-boleto", "ahorro-energia"];
// The host's words for an agent it could not take off the phone, and for
// an undo that left the phone as it was.
const QUEDO_INSTALADA = "quedó instalada";
const COMO_ESTABA = "Dejamos el equipo como estaba";

// Whether a failed run left the phone as it was before. Only a failure known
// to come before any lasting change counts: a resumed run (the agent was
// already the owner), an agent that stayed installed, a clean-up of an old
// agent (its removal may have failed silently) or a lock that was put and
// could not be taken back never read as clean.
export function quedoComoEstaba(motivo: string, etapas: ReadonlySet<EtapaDeAlta>, retomado: boolean): boolean {
  if (retomado) return false;
  if (motivo.includes(QUEDO_INSTALADA)) return false;
  if (etapas.has("limpiando")) return false;
  if (CON_CANDADO.some((e) => etapas.has(e))) return motivo.includes(COMO_ESTABA);
  return true;
}
