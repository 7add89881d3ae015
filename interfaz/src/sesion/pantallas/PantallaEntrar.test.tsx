import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { PantallaEntrar } from "./PantallaEntrar";

const SESION = { usuario: { id: "u1", correo: "ana@tienda.hn" }, negocio: { id: "n1", nombre: "Centro" } };
const ELEGIR = {
  elegirNegocio: true,
  negocios: [
    { id: "n1", nombre: "Centro", rol: "DUENO" },
    { id: "n2", nombre: "Norte", rol: "SUPERVISOR" },
  ],
};
const rechazo = (estado: number, cuerpo: unknown) => Promise.reject(JSON.stringify({ cuerpo: JSON.stringify(cuerpo), estado }));

let falso: PuenteFalso;
let respuesta: (args: Record<string, unknown>) => unknown;
const alEntrar = vi.fn();
const alOlvide = vi.fn();

// Loaded up front, so the first host call does not wait on a module load.
beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
beforeEach(() => {
  falso = instalarPuenteFalso();
  respuesta = () => SESION;
  falso.contestar("iniciar_sesion", (args) => respuesta(args));
  alEntrar.mockReset();
  alOlvide.mockReset();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

function abrir(correo?: string) {
  render(<PantallaEntrar correo={correo} alEntrar={alEntrar} alCrear={() => {}} alOlvide={alOlvide} />);
  return userEvent.setup({ delay: null });
}

const correo = () => screen.getByLabelText("Correo");
const clave = () => screen.getByLabelText("Contraseña");
const entrar = () => screen.getByRole("button", { name: "Entrar" });

it("empieza con el correo del estado y el foco en él", () => {
  abrir("ana@tienda.hn");
  expect(correo()).toHaveValue("ana@tienda.hn");
  expect(correo()).toHaveFocus();
});

it.each([
  ["", "", "Escribí tu correo.", "Escribí tu contraseña."],
  ["ana@tienda", "x", "Ese correo no parece completo.", null],
])("errores de campo solo tras el primer intento: %j", async (c, k, errorCorreo, errorClave) => {
  const u = abrir();
  if (c) await u.type(correo(), c);
  if (k) await u.type(clave(), k);
  expect(correo()).not.toHaveAttribute("aria-invalid");
  await u.click(entrar());
  expect(correo()).toHaveAccessibleDescription(errorCorreo);
  if (errorClave === null) expect(clave()).not.toHaveAttribute("aria-invalid");
  else expect(clave()).toHaveAccessibleDescription(errorClave);
  expect(falso.llamadas("iniciar_sesion")).toHaveLength(0);
});

it("entra con el correo recortado y en minúsculas, con Enter", async () => {
  const u = abrir();
  await u.type(correo(), " Ana@Tienda.HN ");
  await u.type(clave(), "mi clave{Enter}");
  await vi.waitFor(() => expect(alEntrar).toHaveBeenCalledOnce());
  expect(falso.llamadas("iniciar_sesion")).toStrictEqual([{ correo: "ana@tienda.hn", clave: "mi clave", negocioId: null }]);
  expect(alEntrar.mock.calls[0]![0]).toMatchObject({ usuario: { id: "u1" } });
});

describe("una falla", () => {
  it.each([
    ["una contraseña rechazada", () => rechazo(401, { error: "credenciales", mensaje: "El correo o la contraseña no coinciden." }), "El correo o la contraseña no coinciden."],
    ["un límite de intentos", () => rechazo(429, { error: "espera", segundos: 61 }), "Por seguridad hay que esperar 2 minutos antes de volver a intentar."],
    ["sin conexión", () => Promise.reject("sin-conexion"), "No hay conexión con el servidor. Revisá el internet de esta computadora y volvé a intentar."],
  ])("%s: la línea de error, la contraseña vacía, el correo queda y los errores de campo esperan", async (_caso, falla, texto) => {
    respuesta = falla;
    const u = abrir();
    await u.type(correo(), "ana@tienda.hn");
    await u.type(clave(), "mala");
    await u.click(entrar());
    expect(await screen.findByRole("alert")).toHaveTextContent(texto);
    expect(correo()).toHaveValue("ana@tienda.hn");
    expect(clave()).toHaveValue("");
    expect(clave()).not.toHaveAttribute("aria-invalid");
    expect(alEntrar).not.toHaveBeenCalled();
  });
});

describe("elegir negocio", () => {
  it("lista los negocios con su rol, con el foco en el primero; se puede volver a elegir tras una falla", async () => {
    respuesta = () => ELEGIR;
    const u = abrir();
    await u.type(correo(), "ana@tienda.hn");
    await u.type(clave(), "clave");
    await u.click(entrar());
    expect(await screen.findByRole("heading", { name: "¿En qué negocio entrás?" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Centro Dueño" })).toHaveFocus();
    expect(screen.getByRole("button", { name: "Norte Cobrador" })).toBeInTheDocument();

    let soltar!: (v: unknown) => void;
    respuesta = () => new Promise((r) => (soltar = r));
    await u.click(screen.getByRole("button", { name: "Norte Cobrador" }));
    expect(screen.getByRole("button", { name: "Norte Entrando…" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Centro Dueño" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Entrar con otra cuenta" })).toBeDisabled();
    soltar(Promise.reject(JSON.stringify({ cuerpo: '{"error":"espera","segundos":30}', estado: 429 })));
    expect(await screen.findByRole("alert")).toHaveTextContent("No se pudo hacer. Revisá los datos y volvé a intentar.");
    expect(clave()).toHaveValue("");

    respuesta = () => ELEGIR;
    await u.type(clave(), "clave");
    await u.click(entrar());
    respuesta = (args) => ({ ...SESION, negocio: { id: args.negocioId, nombre: "Norte" } });
    await u.click(await screen.findByRole("button", { name: "Norte Cobrador" }));
    await vi.waitFor(() => expect(alEntrar).toHaveBeenCalledOnce());
    expect(falso.llamadas("iniciar_sesion").at(-1)).toStrictEqual({ correo: "ana@tienda.hn", clave: "clave", negocioId: "n2" });
  });

  it("entrar con otra cuenta vuelve al formulario sin la contraseña", async () => {
    respuesta = () => ELEGIR;
    const u = abrir();
    await u.type(correo(), "ana@tienda.hn");
    await u.type(clave(), "clave");
    await u.click(entrar());
    await u.click(await screen.findByRole("button", { name: "Entrar con otra cuenta" }));
    expect(correo()).toHaveValue("ana@tienda.hn");
    expect(clave()).toHaveValue("");
  });
});

it("Olvidé mi contraseña lleva el correo escrito, recortado", async () => {
  const u = abrir();
  await u.type(correo(), "  ana@tienda.hn ");
  await u.click(screen.getByRole("button", { name: "Olvidé mi contraseña" }));
  expect(alOlvide).toHaveBeenCalledExactlyOnceWith("ana@tienda.hn");
});

it("el aviso del estado se muestra sobre el formulario", () => {
  render(
    <PantallaEntrar
      aviso={{ tono: "atencion", texto: "Tu sesión se cerró." }}
      alEntrar={alEntrar}
      alCrear={() => {}}
      alOlvide={alOlvide}
    />,
  );
  const tarjeta = screen.getByRole("region", { name: "Entrá a Morvasta" });
  expect(within(tarjeta).getByRole("status")).toHaveTextContent("Tu sesión se cerró.");
});
