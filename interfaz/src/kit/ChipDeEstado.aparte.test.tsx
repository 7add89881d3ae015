// The chip's dot pauses out of sight through one observer shared by the
// page, made the first time a dot shows: this file runs apart, so that
// observer is made here, from the stand-in below.
import { render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { ChipDeEstado } from "./ChipDeEstado";

afterEach(() => vi.unstubAllGlobals());

// A fake observer standing for the engine's: the test says when the dot shows.
class ObservadorDePrueba {
  static ultimo: ObservadorDePrueba | null = null;
  observados = new Set<Element>();
  constructor(private avisar: (entradas: { target: Element; isIntersecting: boolean }[]) => void) {
    ObservadorDePrueba.ultimo = this;
  }
  observe(e: Element) {
    this.observados.add(e);
  }
  unobserve(e: Element) {
    this.observados.delete(e);
  }
  mostrar(visible: boolean) {
    this.avisar([...this.observados].map((target) => ({ target, isIntersecting: visible })));
  }
}

it("el punto que late se pausa mientras no se ve y deja de observarse al irse", () => {
  vi.stubGlobal("IntersectionObserver", ObservadorDePrueba);
  const { unmount } = render(<ChipDeEstado estado="activo" enTransito />);
  const punto = screen.getByRole("img").querySelector(".chip-punto")!;
  const observador = ObservadorDePrueba.ultimo!;
  expect(observador.observados.has(punto)).toBe(true);
  observador.mostrar(false);
  expect(punto).toHaveAttribute("data-fuera-de-vista");
  observador.mostrar(true);
  expect(punto).not.toHaveAttribute("data-fuera-de-vista");
  unmount();
  expect(observador.observados.size).toBe(0);
});
