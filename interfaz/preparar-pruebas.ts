import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";

// How long findBy…, waitFor and vi.waitFor wait for what the code does on its
// own (a resolved promise, a module loaded on demand, a render). On a loaded
// machine that can take far more than the libraries' one second; a test whose
// code never gets there fails only after this.
const ESPERA_MS = 60_000;
configure({ asyncUtilTimeout: ESPERA_MS });
const esperarOriginal = vi.waitFor;
type OpcionesDeEspera = Parameters<typeof vi.waitFor>[1];
vi.waitFor = ((condicion: Parameters<typeof vi.waitFor>[0], opciones?: OpcionesDeEspera) =>
  esperarOriginal(
    condicion,
    typeof opciones === "number" ? opciones : { timeout: ESPERA_MS, ...opciones },
  )) as typeof vi.waitFor;

// Vitest runs without globals, so Testing Library cannot register its own cleanup.
afterEach(() => {
  cleanup();
});

// jsdom has no layout, so offsetParent is always null there. Browsers give null
// for an element that is not displayed; this stands in for that much.
Object.defineProperty(HTMLElement.prototype, "offsetParent", {
  configurable: true,
  get(this: HTMLElement) {
    for (let el: HTMLElement | null = this; el !== null; el = el.parentElement) {
      if (el.hidden || getComputedStyle(el).display === "none") return null;
    }
    return this.isConnected ? this.parentElement : null;
  },
});
