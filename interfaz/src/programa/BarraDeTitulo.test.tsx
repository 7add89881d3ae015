import { fireEvent, render, screen } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso } from "../pruebas/puente-falso";
import { BarraDeTitulo } from "./BarraDeTitulo";

const NEGOCIOS = [
  { id: "n1", nombre: "Centro", rol: "DUENO" as const, actual: true },
  { id: "n2", nombre: "Norte", rol: "ADMIN" as const, actual: false },
  { id: "n3", nombre: "Sur", rol: "ADMIN" as const, actual: false },
];

beforeAll(async () => {
  await import("../peticiones/escritorio/window");
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe("en el escritorio", () => {
  it.each<[string, (u: UserEvent) => Promise<void>, OperacionVentana]>([
    ["Minimizar", (u) => u.click(screen.getByRole("button", { name: "Minimizar" })), "minimizar"],
    ["Maximizar", (u) => u.click(screen.getByRole("button", { name: "Maximizar" })), "alternarMaximizado"],
    ["Cerrar", (u) => u.click(screen.getByRole("button", { name: "Cerrar" })), "cerrar"],
    ["pulsar la marca", (u) => u.pointer({ keys: "[MouseLeft>]", target: screen.getByText("Morvasta") }), "arrastrar"],
    ["pulsar el nombre del negocio", (u) => u.pointer({ keys: "[MouseLeft>]", target: screen.getByText("Centro") }), "arrastrar"],
  ])("%s pide al host una sola operación de ventana", async (_caso, accion, op) => {
    const { puente } = instalarPuenteFalso();
    render(<BarraDeTitulo negocio="Centro" />);
    await accion(userEvent.setup({ delay: null }));
    await vi.waitFor(() => expect(puente.ventana.mock.calls).toStrictEqual([[op]]));
  });

  it.each([
    ["el botón de ajustes", () => screen.getByRole("button", { name: "Ajustes" })],
    ["una sección", () => screen.getByRole("button", { name: "Cobros" })],
    ["el botón derecho sobre la marca", null],
  ])("%s no mueve la ventana", async (_caso, objetivo) => {
    const { puente } = instalarPuenteFalso();
    render(<BarraDeTitulo negocio="Centro" secciones={["equipos", "cobros"]} alSeccion={() => {}} alAjustes={() => {}} />);
    if (objetivo === null) fireEvent.mouseDown(screen.getByText("Morvasta"), { button: 2 });
    else fireEvent.mouseDown(objetivo(), { button: 0 });
    await new Promise((r) => setTimeout(r, 0));
    expect(puente.ventana).not.toHaveBeenCalled();
  });
});

it("en un navegador no hay botones de ventana", () => {
  render(<BarraDeTitulo />);
  expect(screen.getByText("Morvasta")).toBeInTheDocument();
  expect(screen.queryByRole("button")).toBeNull();
});

it.each([
  [["equipos", "cobros", "clientes"], ["Equipos", "Cobros", "Clientes"]],
  [["cobros", "clientes"], ["Cobros", "Clientes"]],
  [["equipos"], null],
] as const)("secciones %j", (secciones, botones) => {
  render(<BarraDeTitulo negocio="Centro" secciones={[...secciones]} seccion="cobros" alSeccion={() => {}} />);
  const nav = screen.queryByRole("navigation", { name: "Secciones" });
  if (botones === null) expect(nav).toBeNull();
  else expect(Array.from(nav!.querySelectorAll("button"), (b) => b.textContent)).toStrictEqual(botones);
});

describe("selector de negocio", () => {
  it("con un solo negocio es solo el nombre", () => {
    render(<BarraDeTitulo negocio="Centro" negocios={NEGOCIOS.slice(0, 1)} alCambiarNegocio={() => {}} />);
    expect(screen.getByText("Centro")).toHaveAttribute("title", "Centro");
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("con el teclado: abre, salta el actual, da la vuelta, Escape devuelve el foco", async () => {
    const alCambiar = vi.fn();
    render(<BarraDeTitulo negocio="Centro" negocios={NEGOCIOS} alCambiarNegocio={alCambiar} />);
    const boton = screen.getByRole("button", { name: /Centro/ });
    expect(boton).toHaveAttribute("title", "Centro: cambiar de negocio");
    const u = userEvent.setup({ delay: null });
    await u.tab();
    await u.keyboard("{ArrowDown}");
    const menu = screen.getByRole("menu", { name: "Tus negocios" });
    expect(boton).toHaveClass("abierto");
    expect(screen.getByRole("menuitemradio", { name: /Centro/ })).toBeDisabled();
    expect(screen.getByRole("menuitemradio", { name: /Centro/ })).toBeChecked();
    expect(screen.getByRole("menuitemradio", { name: "Norte" })).toHaveFocus();
    await u.keyboard("{ArrowDown}");
    expect(screen.getByRole("menuitemradio", { name: "Sur" })).toHaveFocus();
    await u.keyboard("{ArrowDown}");
    expect(screen.getByRole("menuitemradio", { name: "Norte" })).toHaveFocus();
    await u.keyboard("{ArrowUp}");
    expect(screen.getByRole("menuitemradio", { name: "Sur" })).toHaveFocus();
    await u.keyboard("{Escape}");
    expect(menu).not.toBeInTheDocument();
    expect(boton).toHaveFocus();
    await u.keyboard("{Enter}");
    await u.keyboard("{ArrowDown}{Enter}");
    expect(alCambiar).toHaveBeenCalledExactlyOnceWith("n3");
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it.each([
    ["pulsar fuera", () => fireEvent.mouseDown(document.body)],
    ["cambiar el tamaño de la ventana", () => fireEvent(window, new Event("resize"))],
    ["pulsar otra vez el botón", () => fireEvent.mouseDown(screen.getByRole("button", { name: /Centro/ }), { button: 0 })],
  ])("%s lo cierra", (_caso, hacer) => {
    render(<BarraDeTitulo negocio="Centro" negocios={NEGOCIOS} alCambiarNegocio={() => {}} />);
    fireEvent.mouseDown(screen.getByRole("button", { name: /Centro/ }), { button: 0 });
    expect(screen.getByRole("menu")).toBeInTheDocument();
    hacer();
    expect(screen.queryByRole("menu")).toBeNull();
  });
});
