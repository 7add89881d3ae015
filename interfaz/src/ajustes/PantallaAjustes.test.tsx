import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Dialogo } from "../kit/Dialogo";
import type { Sesion } from "../peticiones/sesion/sesion";
import { PantallaAjustes } from "./PantallaAjustes";
import { instalarServidorFalso } from "../pruebas/servidor-falso";
import { sesionDePrueba } from "../pruebas/ajustes";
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

  it("cambiar de sección descarta lo que estaba a medio editar", async () => {
    abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await userEvent.click(within(menu()).getByRole("button", { name: "Este programa" }));
    await userEvent.click(within(menu()).getByRole("button", { name: "Negocio" }));
    expect(screen.getByLabelText("Teléfono")).toHaveValue("");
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

  // Every way out leaves at once, even with edits: the section is built anew
  // next time, and nothing typed is sent.
  it.each<[string, (r: ReturnType<typeof abrir>) => [() => Promise<unknown>, () => void]]>([
    ["Escape", ({ alVolver }) => [() => userEvent.keyboard("{Escape}"), () => expect(alVolver).toHaveBeenCalledOnce()]],
    ["Volver", ({ alVolver }) => [() => userEvent.click(screen.getByRole("button", { name: "Volver" })), () => expect(alVolver).toHaveBeenCalledOnce()]],
    [
      "otra sección",
      () => [
        () => userEvent.click(within(menu()).getByRole("button", { name: "Este programa" })),
        () => expect(within(menu()).getByRole("button", { current: "page" })).toHaveTextContent("Este programa"),
      ],
    ],
    [
      "Cerrar sesión",
      ({ alCerrarSesion }) => [() => userEvent.click(screen.getByRole("button", { name: "Cerrar sesión" })), () => expect(alCerrarSesion).toHaveBeenCalledOnce()],
    ],
  ])("%s con cambios sin guardar sale sin preguntar y sin guardar nada", async (_caso, como) => {
    const servidor = instalarServidorFalso();
    const [salir, salio] = como(abrir());
    await userEvent.type(screen.getByLabelText("Teléfono"), "2233");
    await salir();
    salio();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(servidor.pedidos).toStrictEqual([]);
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
});
