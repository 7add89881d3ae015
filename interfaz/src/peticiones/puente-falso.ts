import { vi } from "vitest";

// Stand-in for the object the desktop host injects; used by tests only.
export function instalarPuenteFalso() {
  const oyentes = new Map<string, (datos: unknown) => void>();
  let confirmar: (liberar: () => void) => void = () => {};
  const liberar = vi.fn();
  const puente = {
    invocar: vi.fn<InternosMorvasta["invocar"]>(() => new Promise(() => {})),
    // Registration stays pending until the test calls confirmarRegistro, as a slow host would.
    escuchar: vi.fn<InternosMorvasta["escuchar"]>((evento, fn) => {
      oyentes.set(evento, fn);
      return new Promise((resolver) => {
        confirmar = resolver;
      });
    }),
    ventana: vi.fn<InternosMorvasta["ventana"]>(() => Promise.resolve()),
  };
  vi.stubGlobal("__MORVASTA_INTERNOS__", Object.freeze(puente));
  return {
    puente,
    liberar,
    confirmarRegistro: () => confirmar(liberar),
    emitir: (evento: string, datos?: unknown) => oyentes.get(evento)?.(datos),
  };
}
