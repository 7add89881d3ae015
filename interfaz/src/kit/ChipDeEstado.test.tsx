import { render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { ChipDeEstado, type EstadoEquipo } from "./ChipDeEstado";

const chip = () => screen.getByRole("img");

it("no anima al aparecer; de activo a en tránsito y de vuelta anima dos veces", () => {
  const { rerender } = render(<ChipDeEstado estado="activo" />);
  const primero = chip();
  expect(primero).toHaveClass("chip activo");
  expect(primero).not.toHaveClass("recien-cambiado");

  rerender(<ChipDeEstado estado="activo" enTransito />);
  const segundo = chip();
  expect(segundo).toHaveClass("chip en-transito recien-cambiado");
  expect(segundo).not.toBe(primero);

  rerender(<ChipDeEstado estado="activo" enTransito />);
  expect(chip()).toBe(segundo);

  rerender(<ChipDeEstado estado="activo" />);
  expect(chip()).toHaveClass("chip activo recien-cambiado");
  expect(chip()).not.toBe(segundo);
});

it.each<[EstadoEquipo, boolean, string, string]>([
  ["activo", false, "activo", "Activo"],
  ["restringido", false, "restringido", "Restringido"],
  ["sin-senal", false, "sin-senal", "Sin señal reciente"],
  ["restringido", true, "en-transito", "Aplicando…"],
  ["sin-senal", true, "espera", "Orden en espera"],
])("%s en tránsito %s → %s «%s»", (estado, enTransito, clase, corto) => {
  render(<ChipDeEstado estado={estado} enTransito={enTransito} />);
  expect(chip()).toHaveClass(`chip ${clase}`, { exact: true });
  expect(chip()).toHaveTextContent(corto);
  expect(chip().getAttribute("title")).toBe(chip().getAttribute("aria-label"));
  expect(chip()).toHaveAccessibleName(/\.$/);
});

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

it("el punto que late se pausa mientras no se ve y deja de observarse al irse", async () => {
  vi.stubGlobal("IntersectionObserver", ObservadorDePrueba);
  vi.resetModules();
  const { ChipDeEstado: Chip } = await import("./ChipDeEstado");
  const { unmount } = render(<Chip estado="activo" enTransito />);
  const punto = chip().querySelector(".chip-punto")!;
  const observador = ObservadorDePrueba.ultimo!;
  expect(observador.observados.has(punto)).toBe(true);
  observador.mostrar(false);
  expect(punto).toHaveAttribute("data-fuera-de-vista");
  observador.mostrar(true);
  expect(punto).not.toHaveAttribute("data-fuera-de-vista");
  unmount();
  expect(observador.observados.size).toBe(0);
  vi.unstubAllGlobals();
});
