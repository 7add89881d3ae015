import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, it, vi } from "vitest";
import { ControlSegmentado, type OpcionSegmento } from "./ControlSegmentado";

const OPCIONES: OpcionSegmento<string>[] = [
  { valor: "a", texto: "Uno" },
  { valor: "b", texto: "Dos", deshabilitada: true },
  { valor: "c", texto: "Tres", titulo: "La tercera" },
];

function Elegible({ inicial, alCambiar }: { inicial: string | null; alCambiar: (v: string) => void }) {
  const [valor, setValor] = useState(inicial);
  return (
    <ControlSegmentado
      opciones={OPCIONES}
      valor={valor}
      etiqueta="Cuál"
      alCambiar={(v) => {
        alCambiar(v);
        setValor(v);
      }}
    />
  );
}

it.each([
  ["{ArrowRight}", "a", "c"],
  ["{ArrowDown}", "c", "a"],
  ["{ArrowLeft}", "a", "c"],
  ["{ArrowUp}", "c", "a"],
])("radio: %s desde %s salta la deshabilitada, da la vuelta y elige %s", async (tecla, desde, hasta) => {
  const alCambiar = vi.fn();
  render(<Elegible inicial={desde} alCambiar={alCambiar} />);
  const u = userEvent.setup({ delay: null });
  await u.tab();
  await u.keyboard(tecla);
  expect(alCambiar).toHaveBeenCalledExactlyOnceWith(hasta);
  const elegida = screen.getByRole("radio", { checked: true });
  expect(elegida).toHaveFocus();
  expect(elegida).toHaveAttribute("tabindex", "0");
});

it("radio sin valor: la primera habilitada está en el orden de tabulación", () => {
  render(<ControlSegmentado opciones={OPCIONES.slice(1)} valor={null} etiqueta="Cuál" alCambiar={() => {}} />);
  expect(screen.getByRole("radiogroup", { name: "Cuál" })).toBeInTheDocument();
  expect(screen.getByRole("radio", { name: "Tres" })).toHaveAttribute("tabindex", "0");
  expect(screen.getByRole("radio", { name: "Dos" })).toHaveAttribute("tabindex", "-1");
});

it("navegación: marca la página actual y las flechas no eligen", async () => {
  const alCambiar = vi.fn();
  render(
    <ControlSegmentado opciones={OPCIONES} valor="c" etiqueta="Secciones" papel="navegacion" tamano="barra" alCambiar={alCambiar} />,
  );
  const nav = screen.getByRole("navigation", { name: "Secciones" });
  expect(nav).toHaveClass("segmentado", "en-barra");
  expect(screen.getByRole("button", { name: "Tres" })).toHaveAttribute("aria-current", "page");
  expect(screen.getByRole("button", { name: "Tres" })).toHaveAttribute("title", "La tercera");
  const u = userEvent.setup({ delay: null });
  await u.click(screen.getByRole("button", { name: "Uno" }));
  await u.keyboard("{ArrowRight}");
  expect(alCambiar.mock.calls).toStrictEqual([["a"]]);
});

it("deshabilitado entero: nada se puede elegir", () => {
  render(<ControlSegmentado opciones={OPCIONES} valor="a" etiqueta="Cuál" deshabilitado alCambiar={() => {}} />);
  for (const radio of screen.getAllByRole("radio")) expect(radio).toBeDisabled();
});
