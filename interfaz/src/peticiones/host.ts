// The only module that touches the object the desktop host injects. The three
// modules it loads on demand stay out of the browser bundle's entry.
import type { EventoHost } from "./eventos";

// Read on every call, never cached: the host injects it before page scripts,
// and tests install and remove it between cases.
function internos(): InternosMorvasta | undefined {
  return typeof window === "undefined" ? undefined : window.__MORVASTA_INTERNOS__;
}

export function esEscritorio(): boolean {
  return internos() !== undefined;
}

// The page's first act in the desktop window is a host call (the session
// check): its module is fetched while the page starts, not after the first
// render asked for it.
if (esEscritorio()) void import("./escritorio/core");

// Calls a host command; fails with the host's raw error text, untouched.
export async function llamarHost<T>(nombre: string, args: Record<string, unknown> = {}): Promise<T> {
  const puente = internos();
  if (puente === undefined) {
    throw "sin-escritorio";
  }
  const { invocar } = await import("./escritorio/core");
  return (await invocar(puente, nombre, args)) as T;
}

export function escuchar(evento: EventoHost, fn: (datos: unknown) => void): () => void {
  return suscribir(evento, fn).soltar;
}

// Like escuchar, and `listo` settles once the host has the listener: what
// is asked after it cannot miss an event emitted in between.
export function suscribir(
  evento: EventoHost,
  fn: (datos: unknown) => void,
): { soltar: () => void; listo: Promise<void> } {
  const puente = internos();
  if (puente === undefined) {
    return { soltar: () => {}, listo: Promise.resolve() };
  }
  let soltado = false;
  let liberar: (() => void) | undefined;
  // Events can still arrive between unsubscribing and the host confirming the registration.
  const oyente = (datos: unknown): void => {
    if (!soltado) fn(datos);
  };
  const listo = import("./escritorio/event")
    .then(({ registrar }) => registrar(puente, evento, oyente))
    .then(
      (soltar) => {
        if (soltado) soltar();
        else liberar = soltar;
      },
      (error: unknown) => {
        console.error(`escuchar ${evento}:`, error);
      },
    );
  const soltar = () => {
    if (soltado) return;
    soltado = true;
    liberar?.();
    liberar = undefined;
  };
  return { soltar, listo };
}

// Window buttons mean nothing in a plain browser, so there it quietly does nothing.
export async function operarVentana(op: OperacionVentana): Promise<void> {
  const puente = internos();
  if (puente === undefined) return;
  const { operar } = await import("./escritorio/window");
  await operar(puente, op);
}
