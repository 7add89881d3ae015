import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// The set-up of a test file that runs in jsdom; `espera` bounds what
// findBy… and waitFor wait for.
export function prepararDom(espera: number) {
  configure({ asyncUtilTimeout: espera });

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
}
