import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso } from "../pruebas/puente-falso";
import { SeccionPrograma } from "./SeccionPrograma";

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
});
afterEach(() => vi.unstubAllGlobals());

const VERSION = { version: "2.2.0", build: "a1b2c3d", instalacion: "mor_0123456789ab", so: "Windows 11 · WebView2 131" };

describe("en el programa de escritorio", () => {
  it("muestra el archivo de diagnóstico con su carpeta y la versión", async () => {
    const falso = instalarPuenteFalso();
    falso.contestar("ruta_bitacora", () => "C:\\Users\\ana\\AppData\\Local\\work.brenik.morvasta\\logs\\morvasta-cable.log");
    falso.contestar("version_del_programa", () => VERSION);
    falso.contestar("abrir_bitacora", () => null);
    render(<SeccionPrograma />);
    expect(await screen.findByText(/morvasta-cable\.log$/)).toHaveClass("ajustes-ruta");
    expect(await screen.findByText("Morvasta 2.2.0 · build a1b2c3d · equipo mor_0123456789ab")).toBeInTheDocument();
    expect(screen.getByText("Windows 11 · WebView2 131")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Abrir la carpeta del diagnóstico" }));
    expect(falso.llamadas("abrir_bitacora")).toHaveLength(1);
  });

  it.each([
    ["la ruta falla", { ruta: false, version: true }],
    ["la versión falla", { ruta: true, version: false }],
  ])("si %s, esa parte no se muestra y la otra sí", async (_caso, { ruta, version }) => {
    const falso = instalarPuenteFalso();
    falso.contestar("ruta_bitacora", () => (ruta ? "C:\\logs\\morvasta-cable.log" : Promise.reject("sin carpeta")));
    falso.contestar("version_del_programa", () => (version ? VERSION : Promise.reject("sin versión")));
    render(<SeccionPrograma />);
    await vi.waitFor(() => expect(falso.llamadas("version_del_programa")).toHaveLength(1));
    if (ruta) await screen.findByText("Archivo de diagnóstico");
    else await screen.findByText("Esta versión");
    expect(screen.queryByText("Archivo de diagnóstico") !== null).toBe(ruta);
    expect(screen.queryByText("Esta versión") !== null).toBe(version);
  });

  it("una ruta vacía deja el botón pero no el texto de la ruta", async () => {
    const falso = instalarPuenteFalso();
    falso.contestar("ruta_bitacora", () => "");
    falso.contestar("version_del_programa", () => VERSION);
    render(<SeccionPrograma />);
    await screen.findByRole("button", { name: "Abrir la carpeta del diagnóstico" });
    expect(document.querySelector(".ajustes-ruta")).toBeNull();
  });
});

it("en un navegador no hay archivo de diagnóstico y la versión es la del navegador", async () => {
  render(<SeccionPrograma />);
  expect(await screen.findByText("Morvasta dev · build navegador · equipo sin-identificar")).toBeInTheDocument();
  expect(screen.queryByText("Archivo de diagnóstico")).toBeNull();
});
