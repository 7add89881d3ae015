import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { Dialogo } from "./Dialogo";
import { MenuDeFila, lugarDelMenu, type ItemDeMenu } from "./MenuDeFila";

const ITEMS = (llamados: string[]): ItemDeMenu[] => [
  { texto: "Renombrar", alElegir: () => llamados.push("Renombrar") },
  { texto: "Liberar", alElegir: () => llamados.push("Liberar"), motivoApagado: "Liberar un equipo lo hace un administrador." },
  { texto: "Ver ubicación", alElegir: () => llamados.push("Ver ubicación") },
];

const abrir = () => fireEvent.mouseDown(screen.getByRole("button", { name: "Más acciones" }), { button: 0 });

describe("lugarDelMenu", () => {
  const ventana = { ancho: 1100, alto: 700 };
  const boton = (top: number, right = 1000) => ({ top, bottom: top + 30, left: right - 30, right }) as DOMRect;
  it.each<[string, DOMRect, number, { top: number; right: number }]>([
    // 4 × 32 + 8 = 136 px would pass 700 − 12.
    ["4 ítems con el botón a 100 px del fondo: arriba", boton(570), 4, { top: 570 - 136 - 4, right: 100 }],
    ["4 ítems con espacio: abajo", boton(200), 4, { top: 234, right: 100 }],
    ["justo en el límite: abajo", boton(688 - 30 - 136), 4, { top: 688 - 136 + 4, right: 100 }],
    ["un píxel más: arriba", boton(688 - 30 - 136 + 1), 4, { top: 688 - 30 - 136 + 1 - 136 - 4, right: 100 }],
    ["un ítem cerca del fondo: abajo", boton(600), 1, { top: 634, right: 100 }],
  ])("%s", (_caso, rect, cantidad, esperado) => {
    expect(lugarDelMenu(rect, cantidad, ventana)).toStrictEqual(esperado);
  });
});

it("sin ítems no dibuja nada", () => {
  const { container } = render(<MenuDeFila titulo="Más acciones" items={[]} />);
  expect(container).toBeEmptyDOMElement();
});

it.each([
  ["el botón del ratón", abrir],
  ["Enter", () => fireEvent.keyDown(screen.getByRole("button", { name: "Más acciones" }), { key: "Enter" })],
  ["Espacio", () => fireEvent.keyDown(screen.getByRole("button", { name: "Más acciones" }), { key: " " })],
  ["flecha abajo", () => fireEvent.keyDown(screen.getByRole("button", { name: "Más acciones" }), { key: "ArrowDown" })],
])("se abre con %s y enfoca el primer ítem habilitado", (_caso, accion) => {
  render(<MenuDeFila titulo="Más acciones" items={ITEMS([])} />);
  act(accion);
  expect(screen.getByRole("menu", { name: "Más acciones" })).toBeInTheDocument();
  expect(screen.getByRole("button", { name: "Más acciones" })).toHaveAttribute("aria-expanded", "true");
  expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: "Renombrar" }));
});

it("el ítem apagado muestra su motivo y no se elige; las flechas lo saltan y dan la vuelta", async () => {
  const llamados: string[] = [];
  render(<MenuDeFila titulo="Más acciones" items={ITEMS(llamados)} />);
  act(abrir);
  const liberar = screen.getByRole("menuitem", { name: "Liberar" });
  expect(liberar).toBeDisabled();
  expect(liberar).toHaveAttribute("title", "Liberar un equipo lo hace un administrador.");
  const usuario = userEvent.setup();
  await usuario.keyboard("{ArrowDown}");
  expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: "Ver ubicación" }));
  await usuario.keyboard("{ArrowDown}");
  expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: "Renombrar" }));
  await usuario.keyboard("{ArrowUp}");
  expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: "Ver ubicación" }));
  await usuario.keyboard("{Enter}");
  expect(llamados).toStrictEqual(["Ver ubicación"]);
  expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  expect(document.activeElement).toBe(screen.getByRole("button", { name: "Más acciones" }));
});

it("un menú con su único ítem apagado abre sin ítem enfocado", () => {
  render(<MenuDeFila titulo="Más acciones" items={[{ texto: "Liberar", alElegir: () => {}, motivoApagado: "No se puede." }]} />);
  act(abrir);
  expect(screen.getByRole("menu")).toBeInTheDocument();
  expect(document.activeElement?.getAttribute("role")).not.toBe("menuitem");
  fireEvent.keyDown(screen.getByRole("menu"), { key: "ArrowDown" });
  expect(document.activeElement?.getAttribute("role")).not.toBe("menuitem");
});

it("elegir un ítem cierra el menú antes de correr su acción", async () => {
  let abiertoAlElegir: boolean | null = null;
  render(
    <MenuDeFila
      titulo="Más acciones"
      items={[{ texto: "Renombrar", alElegir: () => (abiertoAlElegir = screen.queryByRole("menu") !== null) }]}
    />,
  );
  act(abrir);
  await userEvent.setup().click(screen.getByRole("menuitem", { name: "Renombrar" }));
  expect(abiertoAlElegir).toBe(false);
});

it.each<[string, () => void]>([
  ["Escape", () => fireEvent.keyDown(document.activeElement!, { key: "Escape" })],
  ["un clic afuera", () => fireEvent.mouseDown(document.body)],
  ["un cambio de tamaño de la ventana", () => fireEvent(window, new Event("resize"))],
  ["un desplazamiento en cualquier parte", () => fireEvent.scroll(document.body)],
  ["otro clic en el botón", abrir],
])("se cierra con %s", (_caso, accion) => {
  render(<MenuDeFila titulo="Más acciones" items={ITEMS([])} />);
  act(abrir);
  act(accion);
  expect(screen.queryByRole("menu")).not.toBeInTheDocument();
});

it("Escape vuelve el foco al botón", () => {
  render(<MenuDeFila titulo="Más acciones" items={ITEMS([])} />);
  act(abrir);
  fireEvent.keyDown(document.activeElement!, { key: "Escape" });
  expect(document.activeElement).toBe(screen.getByRole("button", { name: "Más acciones" }));
});

it("dentro de un diálogo, Escape cierra el menú y no el diálogo", () => {
  const cerrarDialogo = vi.fn();
  render(
    <Dialogo titulo="Equipo" alCerrar={cerrarDialogo}>
      <MenuDeFila titulo="Más acciones" items={ITEMS([])} />
    </Dialogo>,
  );
  act(abrir);
  fireEvent.keyDown(document.activeElement!, { key: "Escape" });
  expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  expect(cerrarDialogo).not.toHaveBeenCalled();
  fireEvent.keyDown(document.activeElement!, { key: "Escape" });
  expect(cerrarDialogo).toHaveBeenCalledTimes(1);
});

it("el clic en el botón y dentro del menú no llega a la fila", () => {
  const alFila = vi.fn();
  render(
    <div onMouseDown={alFila}>
      <MenuDeFila titulo="Más acciones" items={ITEMS([])} />
    </div>,
  );
  act(abrir);
  fireEvent.mouseDown(screen.getByRole("menuitem", { name: "Renombrar" }));
  expect(alFila).not.toHaveBeenCalled();
});

it("con etiqueta visible es un botón suave con ese texto; deshabilitado no abre", () => {
  render(<MenuDeFila titulo="Más acciones del crédito" etiquetaVisible="Más" items={ITEMS([])} deshabilitado />);
  const boton = screen.getByRole("button", { name: "Más acciones del crédito" });
  expect(boton).toHaveTextContent("Más");
  expect(boton).toBeDisabled();
});
