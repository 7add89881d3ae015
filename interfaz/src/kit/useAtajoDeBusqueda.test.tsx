import { fireEvent, render, screen } from "@testing-library/react";
import { useRef } from "react";
import { expect, it } from "vitest";
import { useAtajoDeBusqueda } from "./useAtajoDeBusqueda";

function Lista({ ctrlF, velo = false }: { ctrlF: boolean; velo?: boolean }) {
  const buscador = useRef<HTMLInputElement>(null);
  useAtajoDeBusqueda(buscador, { ctrlF });
  return (
    <>
      <input ref={buscador} type="search" defaultValue="ana" />
      <input aria-label="Nota" />
      <button type="button">Fila</button>
      {velo && <div className="velo" />}
    </>
  );
}

it.each<[string, boolean, boolean, string, KeyboardEventInit, boolean]>([
  ["«/» desde un botón", false, false, "Fila", { key: "/" }, true],
  ["«/» escribiendo en otro campo", true, false, "Nota", { key: "/" }, false],
  ["«/» con Ctrl", true, false, "Fila", { key: "/", ctrlKey: true }, false],
  ["«/» con un diálogo abierto", true, true, "Fila", { key: "/" }, false],
  ["Ctrl+F, si la lista lo pide, aun escribiendo", true, false, "Nota", { key: "f", ctrlKey: true }, true],
  ["Cmd+F, si la lista lo pide", true, false, "Fila", { key: "F", metaKey: true }, true],
  ["Ctrl+Alt+F", true, false, "Fila", { key: "f", ctrlKey: true, altKey: true }, false],
  ["Ctrl+F en una lista que no lo pide", false, false, "Fila", { key: "f", ctrlKey: true }, false],
  ["Ctrl+F con un diálogo abierto", true, true, "Fila", { key: "f", ctrlKey: true }, false],
])("%s", (_caso, ctrlF, velo, desde, tecla, va) => {
  render(<Lista ctrlF={ctrlF} velo={velo} />);
  const origen = desde === "Nota" ? screen.getByRole("textbox", { name: "Nota" }) : screen.getByRole("button", { name: "Fila" });
  origen.focus();
  const siguio = fireEvent.keyDown(origen, tecla);
  const caja = screen.getByRole("searchbox") as HTMLInputElement;
  expect(caja === document.activeElement).toBe(va);
  expect(siguio).toBe(!va);
  if (va) expect([caja.selectionStart, caja.selectionEnd]).toStrictEqual([0, 3]);
});
