import { act, render, screen } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarPuenteFalso } from "../peticiones/puente-falso";
import { Aplicacion } from "./Aplicacion";

afterEach(() => {
  vi.unstubAllGlobals();
});

it.each([
  ["la versión", () => Promise.resolve({ version: "0.3.1" }), "0.3.1"],
  ["el texto del error", () => Promise.reject("comando desconocido: version_del_programa"), "comando desconocido: version_del_programa"],
])("en el escritorio muestra %s", async (_caso, contestar, texto) => {
  const { puente } = instalarPuenteFalso();
  puente.invocar.mockImplementation(contestar);
  render(<Aplicacion />);

  expect(await screen.findByText(texto)).toBeInTheDocument();
  expect(puente.invocar).toHaveBeenCalledExactlyOnceWith("version_del_programa", {});
});

it("en un navegador muestra Versión web, sin botones de ventana", () => {
  render(<Aplicacion />);
  expect(screen.getByRole("heading", { name: "Morvasta" })).toBeInTheDocument();
  expect(screen.getByText("Versión web")).toBeInTheDocument();
  expect(screen.queryByRole("button")).toBeNull();
});

it.each<[string, (u: UserEvent) => Promise<void>, OperacionVentana]>([
  ["Minimizar", (u) => u.click(screen.getByRole("button", { name: "Minimizar" })), "minimizar"],
  ["Maximizar", (u) => u.click(screen.getByRole("button", { name: "Maximizar" })), "alternarMaximizado"],
  ["Cerrar", (u) => u.click(screen.getByRole("button", { name: "Cerrar" })), "cerrar"],
  ["pulsar el título", (u) => u.pointer({ keys: "[MouseLeft>]", target: screen.getByRole("heading") }), "arrastrar"],
])("%s pide al host una sola operación de ventana", async (_caso, accion, op) => {
  const { puente } = instalarPuenteFalso();
  render(<Aplicacion />);

  await accion(userEvent.setup());

  await vi.waitFor(() => expect(puente.ventana.mock.calls).toStrictEqual([[op]]));
});

it("avisa cuando la sesión vence y deja de escuchar al desmontarse", async () => {
  const falso = instalarPuenteFalso({ demorarRegistro: true });
  const { unmount } = render(<Aplicacion />);
  await vi.waitFor(() => expect(falso.puente.escuchar).toHaveBeenCalledWith("sesion-vencida", expect.any(Function)));
  falso.confirmarRegistro();

  act(() => falso.emitir("sesion-vencida"));
  expect(await screen.findByRole("alert")).toHaveTextContent("Sesión vencida");

  unmount();
  await vi.waitFor(() => expect(falso.liberar).toHaveBeenCalledOnce());
});
