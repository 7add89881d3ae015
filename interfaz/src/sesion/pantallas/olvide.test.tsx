import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { PantallaOlvide } from "./PantallaOlvide";
import { PantallaSinServidor } from "./PantallaSinServidor";

let falso: PuenteFalso;
let api: (args: Record<string, unknown>) => unknown;
const alClaveNueva = vi.fn();
const alVolver = vi.fn();

// Loaded up front, so the first host call does not wait on a module load.
beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
beforeEach(() => {
  falso = instalarPuenteFalso();
  api = () => ({ estado: 204, cuerpo: "" });
  falso.contestar("peticion_api", (args) => api(args));
  alClaveNueva.mockReset();
  alVolver.mockReset();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

function abrir(correo = "") {
  render(<PantallaOlvide correo={correo} alClaveNueva={alClaveNueva} alVolver={alVolver} />);
  return userEvent.setup({ delay: null });
}

const pedidos = () => falso.llamadas("peticion_api");

it("pide el código, elige la contraseña nueva y vuelve a entrar con el correo", async () => {
  const u = abrir(" Ana@Tienda.HN ");
  expect(screen.getByLabelText("Correo")).toHaveFocus();
  await u.click(screen.getByRole("button", { name: "Mandarme el código" }));
  expect(await screen.findByRole("heading", { name: "Elegí una contraseña nueva" })).toBeInTheDocument();
  expect(screen.getByText("Ana@Tienda.HN", { selector: "strong" })).toBeInTheDocument();
  expect(screen.getByLabelText("Código de 8 dígitos")).toHaveFocus();

  await u.keyboard("1234567");
  await u.type(screen.getByLabelText("Contraseña nueva"), "nueva-clave");
  await u.type(screen.getByLabelText("Repetila"), "nueva-clavE{Enter}");
  expect(screen.getByLabelText("Código de 8 dígitos")).toHaveAccessibleDescription("El código tiene 8 dígitos.");
  expect(screen.getByLabelText("Repetila")).toHaveAccessibleDescription("Las dos contraseñas no coinciden.");
  expect(pedidos()).toHaveLength(1);

  await u.type(screen.getByLabelText("Código de 8 dígitos"), "8");
  await u.clear(screen.getByLabelText("Repetila"));
  await u.type(screen.getByLabelText("Repetila"), "nueva-clave");
  await u.click(screen.getByRole("button", { name: "Guardar la contraseña nueva" }));
  await vi.waitFor(() => expect(alClaveNueva).toHaveBeenCalledOnce());
  expect(pedidos()).toStrictEqual([
    { ruta: "/api/auth/restablecer/pedir", metodo: "POST", cuerpo: '{"correo":"ana@tienda.hn"}' },
    {
      ruta: "/api/auth/restablecer/confirmar",
      metodo: "POST",
      cuerpo: '{"correo":"ana@tienda.hn","codigo":"12345678","claveNueva":"nueva-clave"}',
    },
  ]);
  expect(alClaveNueva.mock.calls[0]![0].trim().toLowerCase()).toBe("ana@tienda.hn");
});

it("un correo incompleto no se manda", async () => {
  const u = abrir();
  await u.type(screen.getByLabelText("Correo"), "ana@{Enter}");
  expect(screen.getByLabelText("Correo")).toHaveAccessibleDescription("Escribí el correo de tu usuario.");
  expect(pedidos()).toHaveLength(0);
});

it("una falla muestra el límite de intentos; No me llegó el código vuelve a pedirlo sin el error", async () => {
  const u = abrir("ana@tienda.hn");
  await u.click(screen.getByRole("button", { name: "Mandarme el código" }));
  api = () => ({ estado: 429, cuerpo: '{"error":"espera","segundos":59.5}' });
  await u.type(await screen.findByLabelText("Código de 8 dígitos"), "12345678");
  await u.type(screen.getByLabelText("Contraseña nueva"), "nueva-clave");
  await u.type(screen.getByLabelText("Repetila"), "nueva-clave{Enter}");
  expect(await screen.findByRole("alert")).toHaveTextContent(
    "Por seguridad hay que esperar 1 minuto antes de volver a intentar.",
  );
  await u.click(screen.getByRole("button", { name: "No me llegó el código" }));
  expect(screen.getByRole("heading", { name: "Olvidé mi contraseña" })).toBeInTheDocument();
  expect(screen.queryByRole("alert")).toBeNull();
  expect(screen.getByLabelText("Correo")).toHaveValue("ana@tienda.hn");
});

it("Volver a Entrar en las dos fases", async () => {
  const u = abrir("ana@tienda.hn");
  await u.click(screen.getByRole("button", { name: "Volver a Entrar" }));
  await u.click(screen.getByRole("button", { name: "Mandarme el código" }));
  await u.click(await screen.findByRole("button", { name: "Volver a Entrar" }));
  expect(alVolver).toHaveBeenCalledTimes(2);
});

it("sin servidor: Volver a probar, y Probando… mientras prueba", async () => {
  const alReintentar = vi.fn();
  const { rerender } = render(<PantallaSinServidor reintentando={false} alReintentar={alReintentar} />);
  await userEvent.setup({ delay: null }).click(screen.getByRole("button", { name: "Volver a probar" }));
  expect(alReintentar).toHaveBeenCalledOnce();
  rerender(<PantallaSinServidor reintentando alReintentar={alReintentar} />);
  expect(screen.getByRole("button", { name: "Probando…" })).toBeDisabled();
});
