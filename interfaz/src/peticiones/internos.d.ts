// Object the desktop host injects before any page script runs.
interface InternosMorvasta {
  invocar(nombre: string, args: Record<string, unknown>): Promise<unknown>;
  escuchar(evento: string, fn: (datos: unknown) => void): Promise<() => void>;
  ventana(op: OperacionVentana): Promise<void>;
}

type OperacionVentana = "minimizar" | "alternarMaximizado" | "cerrar" | "arrastrar";

interface Window {
  readonly __MORVASTA_INTERNOS__?: InternosMorvasta;
}
