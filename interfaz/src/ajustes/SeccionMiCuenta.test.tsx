import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { leerSesion } from "../peticiones/sesion/sesion";
import { servidorFalso } from "../pruebas/ajustes";
import { SeccionMiCuenta } from "./SeccionMiCuenta";

afterEach(() => vi.unstubAllGlobals());

const SESIONES = [
  { id: "s-otra", tipo: "web", negocio: "Centro", actual: false, creadaAt: "2026-03-01T12:00:00Z", ultimoUsoAt: "2026-03-09T12:00:00Z" },
  { id: "s-esta", tipo: "escritorio", etiqueta: "Caja 1", negocio: "Centro", actual: true, creadaAt: "2026-02-01T12:00:00Z", ultimoUsoAt: "2026-03-01T12:00:00Z" },
];

function abrir(rol = "DUENO", nombre = "Ana Pérez") {
  const alCerrarSesion = vi.fn();
  const sesion = leerSesion({
    usuario: { id: "u1", nombre, correo: "ana@tienda.hn", rol },
    negocio: { id: "n1", nombre: "Celulares Centro", pais: "HN" },
  });
  render(<SeccionMiCuenta sesion={sesion} alCerrarSesion={alCerrarSesion} />);
  return { alCerrarSesion };
}

const quienSos = () => screen.getByRole("region", { name: "Quién sos" });
const lista = () => screen.getByRole("list");

describe("quién sos", () => {
  it.each([
    ["DUENO", "Ana Pérez", "Ana Pérez", "Dueño en Celulares Centro", "Tu nombre y tu rol los cambia otro dueño del negocio, desde Usuarios."],
    ["COBRADOR", " ", "Sin nombre", "Cobrador en Celulares Centro", "Para cambiar tu nombre o tu rol, pedíselo al dueño del negocio."],
  ])("%s", (rol, nombre, visto, rolVisto, texto) => {
    servidorFalso({ "GET /api/auth/sesiones": () => ({ cuerpo: [] }) });
    abrir(rol, nombre);
    expect(within(quienSos()).getByText(visto)).toBeInTheDocument();
    expect(within(quienSos()).getByText(rolVisto)).toBeInTheDocument();
    expect(within(quienSos()).getByText("ana@tienda.hn")).toBeInTheDocument();
    expect(within(quienSos()).getByText(texto)).toBeInTheDocument();
  });

  it("Cerrar sesión sale de esta computadora", async () => {
    servidorFalso({ "GET /api/auth/sesiones": () => ({ cuerpo: [] }) });
    const { alCerrarSesion } = abrir();
    await userEvent.click(screen.getByRole("button", { name: "Cerrar sesión" }));
    expect(alCerrarSesion).toHaveBeenCalledOnce();
  });
});

describe("cambiar mi clave", () => {
  const escribir = (etiqueta: string, texto: string) => fireEvent.change(screen.getByLabelText(etiqueta), { target: { value: texto } });
  const boton = () => screen.getByRole("button", { name: "Cambiar la clave" });

  it("la repetición vacía nunca muestra error; llena, dice qué falla", () => {
    servidorFalso({ "GET /api/auth/sesiones": () => ({ cuerpo: [] }) });
    abrir();
    escribir("Clave actual", "vieja-123");
    escribir("Clave nueva", "corta");
    const repetida = screen.getByLabelText("Repetí la clave nueva");
    expect(repetida).not.toHaveAttribute("aria-invalid");
    expect(boton()).toBeDisabled();
    escribir("Repetí la clave nueva", "corta");
    expect(repetida).toHaveAccessibleDescription("La clave necesita al menos 8 caracteres.");
    escribir("Clave nueva", "nueva-clave");
    expect(repetida).toHaveAccessibleDescription("Las dos claves nuevas no coinciden.");
    expect(boton()).toBeDisabled();
    escribir("Repetí la clave nueva", "nueva-clave");
    expect(repetida).not.toHaveAttribute("aria-invalid");
    expect(boton()).toBeEnabled();
    escribir("Clave actual", "");
    expect(boton()).toBeDisabled();
  });

  it("con Enter cambia la clave, vacía los campos y vuelve a traer las sesiones", async () => {
    const servidor = servidorFalso({
      "GET /api/auth/sesiones": () => ({ cuerpo: SESIONES }),
      "POST /api/auth/clave": () => ({ estado: 204 }),
    });
    abrir();
    await screen.findByText("Caja 1");
    escribir("Clave actual", "vieja-123");
    escribir("Clave nueva", "nueva-clave");
    escribir("Repetí la clave nueva", "nueva-clave");
    await userEvent.type(screen.getByLabelText("Repetí la clave nueva"), "{Enter}");
    await screen.findByText("Listo. Tu clave cambió y se cerraron tus otras sesiones; esta sigue abierta.");
    expect(servidor.de("POST /api/auth/clave").map((p) => p.cuerpo)).toStrictEqual([{ claveActual: "vieja-123", claveNueva: "nueva-clave" }]);
    expect(screen.getByLabelText("Clave actual")).toHaveValue("");
    expect(screen.getByLabelText("Clave nueva")).toHaveValue("");
    await waitFor(() => expect(servidor.de("GET /api/auth/sesiones")).toHaveLength(2));
  });

  it("un rechazo muestra el mensaje del servidor, deja lo escrito, y escribir lo borra", async () => {
    servidorFalso({
      "GET /api/auth/sesiones": () => ({ cuerpo: [] }),
      "POST /api/auth/clave": () => ({ estado: 400, cuerpo: { error: "clave_actual", mensaje: "La clave actual no es esa. Revisala y volvé a intentar." } }),
    });
    abrir();
    escribir("Clave actual", "otra-123");
    escribir("Clave nueva", "nueva-clave");
    escribir("Repetí la clave nueva", "nueva-clave");
    await userEvent.click(boton());
    expect(await screen.findByRole("alert")).toHaveTextContent("La clave actual no es esa. Revisala y volvé a intentar.");
    expect(screen.getByLabelText("Clave actual")).toHaveValue("otra-123");
    escribir("Clave actual", "vieja-123");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("dónde está abierta", () => {
  it("busca, pone esta primero y cierra otra", async () => {
    const servidor = servidorFalso({
      "GET /api/auth/sesiones": () => ({ cuerpo: SESIONES }),
      "DELETE /api/auth/sesiones/s-otra": () => ({ estado: 204 }),
    });
    abrir();
    expect(screen.getByText("Buscando tus sesiones…")).toBeInTheDocument();
    await screen.findByText("Caja 1");
    const filas = within(lista()).getAllByRole("listitem");
    expect(filas.map((f) => f.querySelector(".sesion-nombre")?.textContent)).toStrictEqual(["Caja 1esta", "Navegador"]);
    expect(within(filas[1]!).getByText(/^Web · abierta el 1 mar 2026 · usada hace/)).toBeInTheDocument();
    expect(within(filas[0]!).queryByRole("button")).toBeNull();
    await userEvent.click(within(filas[1]!).getByRole("button", { name: "Cerrar" }));
    await waitFor(() => expect(within(lista()).getAllByRole("listitem")).toHaveLength(1));
    expect(servidor.de("DELETE /api/auth/sesiones/s-otra")).toHaveLength(1);
  });

  it("con sesiones en dos negocios, el detalle nombra el negocio", async () => {
    servidorFalso({
      "GET /api/auth/sesiones": () => ({ cuerpo: [SESIONES[1], { ...SESIONES[0], negocio: "Tecno Crédito" }] }),
    });
    abrir();
    expect(await screen.findByText(/^Tecno Crédito · Web · abierta el/)).toBeInTheDocument();
    expect(screen.getByText(/^Centro · Programa de Windows · abierta el/)).toBeInTheDocument();
  });

  it("si no se pueden traer, lo dice y Reintentar vuelve a pedir", async () => {
    let veces = 0;
    servidorFalso({
      "GET /api/auth/sesiones": () => (++veces === 1 ? { estado: 500 } : { cuerpo: SESIONES }),
    });
    abrir();
    expect(await screen.findByRole("alert")).toHaveTextContent("El servidor tuvo un problema.");
    await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    await screen.findByText("Caja 1");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("si no se puede cerrar, la sesión queda y se dice por qué", async () => {
    servidorFalso({
      "GET /api/auth/sesiones": () => ({ cuerpo: SESIONES }),
      "DELETE /api/auth/sesiones/s-otra": () => ({ estado: 404, cuerpo: { error: "no_encontrado" } }),
    });
    abrir();
    await userEvent.click(await screen.findByRole("button", { name: "Cerrar" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("No se pudo hacer.");
    expect(within(lista()).getAllByRole("listitem")).toHaveLength(2);
  });
});
