import { vi } from "vitest";

type Oyente = (datos: unknown) => void;
type Respuesta = (args: Record<string, unknown>) => unknown;

// Stand-in for the object the desktop host injects; used by tests only.
// Commands answer as the test scripts them; an unscripted one fails the way a
// host without that command's body does.
export function instalarPuenteFalso({ demorarRegistro = false } = {}) {
  const oyentes = new Map<string, Set<Oyente>>();
  const respuestas = new Map<string, Respuesta>();
  const pendientes: (() => void)[] = [];
  const liberar = vi.fn<(evento: string) => void>();
  const puente = {
    invocar: vi.fn<InternosMorvasta["invocar"]>(async (nombre, args) => {
      const respuesta = respuestas.get(nombre);
      if (respuesta === undefined) throw `{"error":"sin_construir","mensaje":"${nombre}"}`;
      return respuesta(args);
    }),
    // With demorarRegistro, registration waits for confirmarRegistro, as a slow host would.
    escuchar: vi.fn<InternosMorvasta["escuchar"]>((evento, fn) => {
      let lista = oyentes.get(evento);
      if (lista === undefined) oyentes.set(evento, (lista = new Set()));
      lista.add(fn);
      const soltar = () => {
        lista.delete(fn);
        liberar(evento);
      };
      if (!demorarRegistro) return Promise.resolve(soltar);
      return new Promise((resolver) => pendientes.push(() => resolver(soltar)));
    }),
    ventana: vi.fn<InternosMorvasta["ventana"]>(() => Promise.resolve()),
  };
  vi.stubGlobal("__MORVASTA_INTERNOS__", Object.freeze(puente));
  return {
    puente,
    liberar,
    contestar(nombre: string, respuesta: Respuesta) {
      respuestas.set(nombre, respuesta);
    },
    confirmarRegistro() {
      for (const confirmar of pendientes.splice(0)) confirmar();
    },
    emitir(evento: string, datos?: unknown) {
      for (const fn of [...(oyentes.get(evento) ?? [])]) fn(datos);
    },
    oyentes: (evento: string) => oyentes.get(evento)?.size ?? 0,
    llamadas: (nombre: string) => puente.invocar.mock.calls.filter(([n]) => n === nombre).map(([, args]) => args),
  };
}

export type PuenteFalso = ReturnType<typeof instalarPuenteFalso>;
