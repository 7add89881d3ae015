import { render, screen } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { PantallaCrear } from "./PantallaCrear";

const SESION = { usuario: { id: "u1", correo: "beto@nueva.cr" }, negocio: { id: "n9", nombre: "Nueva" } };

let falso: PuenteFalso;
const alCreado = vi.fn();

// Loaded up front, so the first host call does not wait on a module load.
beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
beforeEach(() => {
  falso = instalarPuenteFalso();
  falso.contestar("registrar_negocio", () => SESION);
  falso.contestar("abrir_enlace", () => null);
  alCreado.mockReset();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

function abrir() {
  render(<PantallaCrear alCreado={alCreado} alEntrar={() => {}} />);
  return userEvent.setup({ delay: null });
}

async function llenar(u: UserEvent, { pais = "Costa Rica", telefono = "" } = {}) {
  await u.type(screen.getByLabelText("Nombre del negocio"), "Nueva");
  await u.selectOptions(screen.getByLabelText("País"), pais);
  if (telefono) await u.type(screen.getByLabelText("Teléfono (opcional)"), telefono);
  await u.type(screen.getByLabelText("Tu nombre"), "Beto");
  await u.type(screen.getByLabelText("Tu correo"), "Beto@Nueva.CR");
  await u.type(screen.getByLabelText("Contraseña"), "clave-segura");
  await u.click(screen.getByRole("checkbox"));
}

const crear = (u: UserEvent) => u.click(screen.getByRole("button", { name: "Crear mi negocio" }));
const moneda = () => screen.getByLabelText<HTMLSelectElement>("Moneda en la que cobrás");

it("sin país la moneda espera, y el foco empieza en el nombre del negocio", () => {
  abrir();
  expect(screen.getByLabelText("Nombre del negocio")).toHaveFocus();
  expect(moneda()).toBeDisabled();
  expect(moneda()).toHaveDisplayValue("Primero el país");
});

it("con Costa Rica y la moneda sin tocar manda CRC, y el teléfono vacío no va", async () => {
  const u = abrir();
  await llenar(u);
  expect(moneda()).toHaveDisplayValue("Colón (₡)");
  await crear(u);
  await vi.waitFor(() => expect(alCreado).toHaveBeenCalledOnce());
  expect(falso.llamadas("registrar_negocio")).toStrictEqual([
    {
      datos: {
        negocio: { nombre: "Nueva", pais: "CR", moneda: "CRC" },
        dueno: { nombre: "Beto", correo: "beto@nueva.cr", clave: "clave-segura" },
        aceptaTerminos: { version: "2026-09-27" },
      },
    },
  ]);
  expect(alCreado.mock.calls[0]![1]).toBe("Beto@Nueva.CR");
});

it("elegir dólares y después cambiar a Honduras deja los dólares", async () => {
  const u = abrir();
  await llenar(u, { telefono: "+506 8888-7777" });
  await u.selectOptions(moneda(), "Dólar estadounidense ($)");
  await u.selectOptions(screen.getByLabelText("País"), "Honduras");
  expect(moneda()).toHaveDisplayValue("Dólar estadounidense ($)");
  await crear(u);
  await vi.waitFor(() => expect(alCreado).toHaveBeenCalledOnce());
  expect(falso.llamadas("registrar_negocio")[0]).toMatchObject({
    datos: { negocio: { pais: "HN", moneda: "USD", telefono: "+506 8888-7777" } },
  });
});

it("un teléfono de 6 cifras con separadores no pasa", async () => {
  const u = abrir();
  await llenar(u, { telefono: "88-88-77" });
  await crear(u);
  expect(screen.getByLabelText("Teléfono (opcional)")).toHaveAccessibleDescription("Revisá el número: le faltan dígitos.");
  expect(falso.llamadas("registrar_negocio")).toHaveLength(0);
});

it("vacío, cada campo dice lo suyo tras el primer intento", async () => {
  const u = abrir();
  await crear(u);
  expect(screen.getByLabelText("Nombre del negocio")).toHaveAccessibleDescription("Escribí el nombre de tu negocio.");
  expect(screen.getByLabelText("País")).toHaveAccessibleDescription("Elegí tu país.");
  expect(screen.getByLabelText("Tu nombre")).toHaveAccessibleDescription("Escribí tu nombre.");
  expect(screen.getByLabelText("Tu correo")).toHaveAccessibleDescription("Escribí tu correo. Ahí te llega el código para verificarlo.");
  expect(screen.getByLabelText("Contraseña")).toHaveAccessibleDescription("Usá al menos 8 caracteres.");
  expect(screen.getByRole("checkbox")).toHaveAccessibleDescription("Para crear el negocio hace falta aceptar los términos.");
  await u.type(screen.getByLabelText("Tu nombre"), "Beto");
  expect(screen.getByLabelText("Tu nombre")).not.toHaveAttribute("aria-invalid");
});

it.each([
  ["términos del servicio", "https://morvasta.app/terminos/"],
  ["política de privacidad", "https://morvasta.app/privacidad/"],
])("el enlace a %s se abre afuera y no marca la casilla", async (texto, url) => {
  const u = abrir();
  await u.click(screen.getByRole("link", { name: texto }));
  expect(falso.llamadas("abrir_enlace")).toStrictEqual([{ url }]);
  expect(screen.getByRole("checkbox")).not.toBeChecked();
});

it("una falla del registro se muestra con el límite de intentos en palabras", async () => {
  falso.contestar("registrar_negocio", () => Promise.reject('{"cuerpo":"{\\"error\\":\\"espera\\",\\"segundos\\":20}","estado":429}'));
  const u = abrir();
  await llenar(u);
  await crear(u);
  expect(await screen.findByRole("alert")).toHaveTextContent("Por seguridad hay que esperar 20 segundos antes de volver a intentar.");
  expect(screen.getByLabelText("Contraseña")).toHaveValue("clave-segura");
});
