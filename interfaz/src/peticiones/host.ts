import type { EventoHost } from "./eventos";

// The global is read on every call, not cached: the host injects it before page
// scripts, and tests install and remove it between cases.
function internos(): InternosMorvasta | undefined {
  return window.__MORVASTA_INTERNOS__;
}

export function esEscritorio(): boolean {
  return internos() !== undefined;
}

export async function invocarComando<T>(nombre: string, args: Record<string, unknown>): Promise<T> {
  const puente = internos();
  if (puente === undefined) {
    throw "sin-escritorio";
  }
  const { invocar } = await import("../programa/escritorio/core");
  // The host rejects with the error text; it passes through untouched.
  return (await invocar(puente, nombre, args)) as T;
}

export function escuchar(evento: EventoHost, fn: (datos: unknown) => void): () => void {
  const puente = internos();
  if (puente === undefined) {
    return () => {};
  }
  let soltado = false;
  let liberar: (() => void) | undefined;
  // Events can still arrive between unsubscribing and the host confirming the registration.
  const oyente = (datos: unknown): void => {
    if (!soltado) fn(datos);
  };
  import("../programa/escritorio/event")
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
  return () => {
    if (soltado) return;
    soltado = true;
    liberar?.();
    liberar = undefined;
  };
}

// Window buttons mean nothing in a plain browser, so there it quietly does nothing.
export async function operarVentana(op: OperacionVentana): Promise<void> {
  const puente = internos();
  if (puente === undefined) return;
  const { operar } = await import("../programa/escritorio/window");
  await operar(puente, op);
}
