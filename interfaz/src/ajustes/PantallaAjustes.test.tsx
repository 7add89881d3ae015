import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Dialogo } from "../kit/Dialogo";
import type { Sesion } from "../peticiones/sesion/sesion";
import { PantallaAjustes } from "./PantallaAjustes";
import { sesionDePrueba } from "./pruebas";
import type { SeccionAjustes } from "./secciones";

afterEach(() => vi.unstubAllGlobals());

function abrir(sesion: Sesion | null = sesionDePrueba(), pedida?: SeccionAjustes) {
  const alVolver = vi.fn();
  const alCerrarSesion = vi.fn();
  function Marco() {
    const [seccion, setSeccion] = useState(pedida);
    return (
      <PantallaAjustes
        sesion={sesion}
        seccion={seccion}
        alCambiarSeccion={setSeccion}
        alVolver={alVolver}
        alCerrarSesion={alCerrarSesion}
        alNegocioCambiado={() => {}}
      />
    );
  }
  render(<Marco />);
  return { alVolver, alCerrarSesion };
}

const menu = () => screen.getByRole("navigation", { name: "Secciones de Ajustes" });
const escape = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });

describe("el menú", () => {
  it("muestra las secciones permitidas, marca la elegida y dice quién entró", async () => {
    abrir(sesionDePrueba({}, ["negocio.editar"]), "usuarios");
    const botones = within(menu()).getAllByRole("button");
    expect(botones.map((b) => b.textContent)).toStrictEqual(["Negocio", "Pantalla de bloqueo", "Cobranza", "Mi cuenta", "Este programa"]);
    // "usuarios" is not allowed: the first allowed section is shown.
    expect(within(menu()).getByRole("button", { current: "page" })).toHaveTextContent("Negocio");
    expect(screen.getByText("Ana Pérez")).toHaveAttribute("title", "ana@tienda.hn");
    await userEvent.click(within(menu()).getByRole("button", { name: "Este programa" }));
    expect(within(menu()).getByRole("button", { current: "page" })).toHaveTextContent("Este programa");
    expect(screen.getByRole("heading", { name: "Este programa" })).toBeInTheDocument();
  });

  it("sin nombre muestra el correo", () => {
    const sesion = sesionDePrueba();
    abrir({ ...sesion, usuario: { ...sesion.usuario, nombre: " " } });
    expect(within(screen.getByRole("navigation", { name: "Secciones de Ajustes" }).parentElement!).getByText("ana@tienda.hn")).toBeInTheDocument();
  });

  it("sin sesión queda solo Este programa, sin nombre, y Cerrar sesión sigue ahí", async () => {
    const { alCerrarSesion } = abrir(null, "negocio");
    expect(within(menu()).getAllByRole("button").map((b) => b.textContent)).toStrictEqual(["Este programa"]);
    expect(screen.queryByText("Ana Pérez")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Cerrar sesión" }));
    expect(alCerrarSesion).toHaveBeenCalledOnce();
  });

  it("cambiar de sección con cambios pregunta; al salir sin guardar no queda nada a medio editar", async () => {
    abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await userEvent.click(within(menu()).getByRole("button", { name: "Negocio" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await userEvent.click(within(menu()).getByRole("button", { name: "Este programa" }));
    await userEvent.click(within(screen.getByRole("dialog", { name: "¿Salir sin guardar?" })).getByRole("button", { name: "Seguir editando" }));
    expect(screen.getByLabelText("Teléfono")).toHaveValue("2233");
    await userEvent.click(within(menu()).getByRole("button", { name: "Este programa" }));
    await userEvent.click(screen.getByRole("button", { name: "Salir sin guardar" }));
    expect(within(menu()).getByRole("button", { current: "page" })).toHaveTextContent("Este programa");
    await userEvent.click(within(menu()).getByRole("button", { name: "Negocio" }));
    expect(screen.getByLabelText("Teléfono")).toHaveValue("");
  });

  it("cerrar sesión con cambios pregunta antes", async () => {
    const { alCerrarSesion } = abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await userEvent.click(screen.getByRole("button", { name: "Cerrar sesión" }));
    expect(alCerrarSesion).not.toHaveBeenCalled();
    await userEvent.click(within(screen.getByRole("dialog", { name: "¿Salir sin guardar?" })).getByRole("button", { name: "Salir sin guardar" }));
    expect(alCerrarSesion).toHaveBeenCalledOnce();
  });
});

describe("la cabecera", () => {
  it.each<[SeccionAjustes | undefined, string]>([
    [undefined, "Negocio"],
    ["marca", "Pantalla de bloqueo"],
    ["usuarios", "Usuarios"],
    ["cuentas-rescate", "Cuentas de rescate"],
    ["programa", "Este programa"],
  ])("la sección %s va en las migas como %s", (pedida, texto) => {
    abrir(sesionDePrueba(), pedida);
    const migas = screen.getByRole("navigation", { name: "Dónde estás" });
    expect(migas).toHaveTextContent(`Morvasta/Ajustes/${texto}`);
    expect(within(migas).getByText(texto)).toHaveAttribute("aria-current", "page");
  });

  it("Volver sale; con cambios sin guardar pregunta igual que Escape", async () => {
    const { alVolver } = abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await userEvent.click(screen.getByRole("button", { name: "Volver" }));
    expect(screen.getByRole("dialog", { name: "¿Salir sin guardar?" })).toBeInTheDocument();
    expect(alVolver).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Seguir editando" }));
    await userEvent.click(screen.getByRole("button", { name: "Descartar" }));
    await userEvent.click(screen.getByRole("button", { name: "Volver" }));
    expect(alVolver).toHaveBeenCalledOnce();
  });
});

describe("Escape", () => {
  it("sale de ajustes; con un diálogo abierto solo cierra el diálogo", () => {
    function ConDialogo() {
      const [abierto, setAbierto] = useState(true);
      return abierto ? <Dialogo titulo="Un diálogo" alCerrar={() => setAbierto(false)} /> : null;
    }
    const { alVolver } = abrir();
    const { unmount } = render(<ConDialogo />);
    escape();
    expect(screen.queryByRole("dialog", { name: "Un diálogo" })).toBeNull();
    expect(alVolver).not.toHaveBeenCalled();
    escape();
    expect(alVolver).toHaveBeenCalledOnce();
    unmount();
  });

  it("un menú abierto se queda con Escape", () => {
    const { alVolver } = abrir();
    render(<div role="menu" aria-label="Más" />);
    escape();
    expect(alVolver).not.toHaveBeenCalled();
  });

  it("con cambios sin guardar pregunta antes; seguir editando es lo que queda elegido", async () => {
    const { alVolver } = abrir();
    const telefono = screen.getByLabelText("Teléfono");
    await userEvent.type(telefono, "2233");
    await userEvent.keyboard("{Escape}");
    const dialogo = screen.getByRole("dialog", { name: "¿Salir sin guardar?" });
    expect(within(dialogo).getByRole("button", { name: "Seguir editando" })).toHaveFocus();
    await userEvent.keyboard("{Enter}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(telefono).toHaveValue("2233");
    expect(alVolver).not.toHaveBeenCalled();

    // Escape inside the question only closes it.
    await userEvent.keyboard("{Escape}");
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(alVolver).not.toHaveBeenCalled();

    await userEvent.keyboard("{Escape}");
    await userEvent.click(screen.getByRole("button", { name: "Salir sin guardar" }));
    expect(alVolver).toHaveBeenCalledOnce();
  });

  it("después de descartar ya no pregunta", async () => {
    const { alVolver } = abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await userEvent.click(screen.getByRole("button", { name: "Descartar" }));
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(alVolver).toHaveBeenCalledOnce();
  });
});
