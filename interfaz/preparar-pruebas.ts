import { vi } from "vitest";

// How long findBy…, waitFor and vi.waitFor wait for what the code does on its
// own (a resolved promise, a module loaded on demand, a render). On a loaded
// machine that can take far more than the libraries' one second; a test whose
// code never gets there fails only after this.
const ESPERA_MS = 60_000;
const esperarOriginal = vi.waitFor;
type OpcionesDeEspera = Parameters<typeof vi.waitFor>[1];
vi.waitFor = ((condicion: Parameters<typeof vi.waitFor>[0], opciones?: OpcionesDeEspera) =>
  esperarOriginal(
    condicion,
    typeof opciones === "number" ? opciones : { timeout: ESPERA_MS, ...opciones },
  )) as typeof vi.waitFor;

// A test file without the DOM (Node's environment) needs none of its set-up.
if (typeof document !== "undefined") (await import("./preparar-dom")).prepararDom(ESPERA_MS);
