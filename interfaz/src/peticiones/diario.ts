// The interface's entries in the host's journal, and the global handlers that
// write uncaught failures there.
import { esEscritorio, llamarHost } from "./host";

type NivelDiario = "info" | "warn" | "error";

// Never awaited and never failing: a journal problem must not reach the user.
export function anotarEnDiario(nivel: NivelDiario, evento: string, datos?: Record<string, unknown>): void {
  if (esEscritorio()) {
    llamarHost("diario_registrar", { nivel, evento, datos: datos ?? null }).catch(() => {});
    return;
  }
  if (nivel === "error") console.error(`[diario] ${evento}`, datos ?? {});
}

export const LARGO_PILA = 1500;
const LARGO_MOTIVO = 500;

function comoTexto(valor: unknown): string {
  try {
    return String(valor);
  } catch {
    // An object without a prototype has no way to become text.
    return Object.prototype.toString.call(valor);
  }
}

function pila(error: Error): string {
  return (typeof error.stack === "string" ? error.stack : "").slice(0, LARGO_PILA);
}

function alError(e: ErrorEvent): void {
  anotarEnDiario("error", "ventana.error", {
    mensaje: typeof e.message === "string" ? e.message : "",
    archivo: typeof e.filename === "string" ? e.filename : "",
    linea: typeof e.lineno === "number" ? e.lineno : null,
    columna: typeof e.colno === "number" ? e.colno : null,
    pila: e.error instanceof Error ? pila(e.error) : "",
  });
}

function alRechazo(e: PromiseRejectionEvent): void {
  const motivo: unknown = e.reason;
  anotarEnDiario("error", "ventana.promesa_sin_atrapar", {
    motivo: motivo instanceof Error ? motivo.message : comoTexto(motivo).slice(0, LARGO_MOTIVO),
    pila: motivo instanceof Error ? pila(motivo) : "",
  });
}

let instalados = false;

// Installed once, before the interface mounts. The default handling (the
// console line) is left alone.
export function instalarManejadoresGlobales(): void {
  if (instalados || typeof window === "undefined") return;
  instalados = true;
  window.addEventListener("error", alError);
  window.addEventListener("unhandledrejection", alRechazo);
}
