import { render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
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
