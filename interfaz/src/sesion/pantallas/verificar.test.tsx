import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { DialogoVerificarCorreo } from "./DialogoVerificarCorreo";
import { PantallaVerificar } from "./PantallaVerificar";

const SESION = { usuario: { id: "u1" }, negocio: { id: "n1", correoVerificado: true } };

let falso: PuenteFalso;
let api: (args: Record<string, unknown>) => unknown;
const alVerificado = vi.fn();

// Loaded up front, so the first host call does not wait on a module load.
beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
beforeEach(() => {
  falso = instalarPuenteFalso();
  api = () => ({ estado: 200, cuerpo: JSON.stringify(SESION) });
  falso.contestar("peticion_api", (args) => api(args));
  alVerificado.mockReset();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const codigo = () => screen.getByLabelText("Código de 8 dígitos");
const pedidos = () => falso.llamadas("peticion_api");

describe("la pantalla", () => {
  function abrir(correo = "beto@nueva.hn") {
    const alHacerloDespues = vi.fn();
    render(<PantallaVerificar correo={correo} alVerificado={alVerificado} alHacerloDespues={alHacerloDespues} />);
    return { u: userEvent.setup({ delay: null }), alHacerloDespues };
  }

  it.each([
    ["beto@nueva.hn", "beto@nueva.hn"],
    ["", "tu correo"],
  ])("dice a qué correo fue el código (%j)", (correo, negrita) => {
    abrir(correo);
    expect(screen.getByText(negrita, { selector: "strong" })).toBeInTheDocument();
    expect(codigo()).toHaveFocus();
  });

  it.each([
    ["12ab345678 9", "1234 5678"],
    ["123", "123"],
  ])("escribir %j muestra %j", async (escrito, visto) => {
    const { u } = abrir();
    await u.type(codigo(), escrito);
    expect(codigo()).toHaveValue(visto);
  });

  it("pegar 12 cifras deja las 8 primeras", async () => {
    const { u } = abrir();
    await u.click(codigo());
    await u.paste("123456789012");
    expect(codigo()).toHaveValue("1234 5678");
  });

  it("un código corto no se manda; uno completo va en cifras y devuelve la sesión", async () => {
    const { u } = abrir();
    await u.type(codigo(), "1234{Enter}");
    expect(codigo()).toHaveAccessibleDescription("El código tiene 8 dígitos.");
    expect(pedidos()).toHaveLength(0);
    await u.type(codigo(), "5678");
    await u.click(screen.getByRole("button", { name: "Verificar" }));
    await vi.waitFor(() => expect(alVerificado).toHaveBeenCalledOnce());
    expect(pedidos()).toStrictEqual([{ ruta: "/api/auth/verificar-correo", metodo: "POST", cuerpo: '{"codigo":"12345678"}' }]);
  });

  it("un código equivocado muestra el mensaje del servidor", async () => {
    api = () => ({ estado: 400, cuerpo: '{"error":"codigo","mensaje":"Ese código no es el último que mandamos."}' });
    const { u } = abrir();
    await u.type(codigo(), "12345678{Enter}");
    expect(await screen.findByRole("alert")).toHaveTextContent("Ese código no es el último que mandamos.");
  });

  it("mandar otro código: vacía el código, avisa que el anterior no sirve; una falla se muestra", async () => {
    const { u } = abrir();
    let soltar!: (v: unknown) => void;
    api = () => new Promise((r) => (soltar = r));
    await u.type(codigo(), "1234");
    await u.click(screen.getByRole("button", { name: "Mandame otro código" }));
    expect(screen.getByRole("button", { name: "Mandando…" })).toBeDisabled();
    soltar({ estado: 204, cuerpo: "" });
    expect(await screen.findByText("Te mandamos un código nuevo. El anterior ya no sirve.")).toBeInTheDocument();
    expect(codigo()).toHaveValue("");
    expect(pedidos().at(-1)).toStrictEqual({ ruta: "/api/auth/verificar-correo/reenviar", metodo: "POST", cuerpo: "{}" });

    api = () => Promise.reject("sin-conexion");
    await u.click(screen.getByRole("button", { name: "Mandame otro código" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("No hay conexión con el servidor.");
  });

  it("tras un código rechazado, el código nuevo se anuncia en lugar del error del campo", async () => {
    api = () => ({ estado: 400, cuerpo: '{"error":"codigo_incorrecto","mensaje":"Ese código no es el que te mandamos."}' });
    const { u } = abrir();
    await u.type(codigo(), "12345678{Enter}");
    await screen.findByRole("alert");
    api = () => ({ estado: 204, cuerpo: "" });
    await u.click(screen.getByRole("button", { name: "Mandame otro código" }));
    await vi.waitFor(() =>
      expect(codigo()).toHaveAccessibleDescription("Te mandamos un código nuevo. El anterior ya no sirve."),
    );
    expect(codigo()).toHaveValue("");
    expect(codigo()).not.toHaveAttribute("aria-invalid", "true");
    expect(screen.queryByRole("alert")).toBeNull();
    await u.type(codigo(), "1{Enter}");
    expect(codigo()).toHaveAccessibleDescription("El código tiene 8 dígitos.");
  });

  it("Hacerlo después sigue sin verificar", async () => {
    const { u, alHacerloDespues } = abrir();
    await u.click(screen.getByRole("button", { name: "Hacerlo después" }));
    expect(alHacerloDespues).toHaveBeenCalledOnce();
    expect(pedidos()).toHaveLength(0);
  });
});

describe("el diálogo", () => {
  function abrir() {
    const alCerrar = vi.fn();
    render(<DialogoVerificarCorreo correo="ana@tienda.hn" alVerificado={alVerificado} alCerrar={alCerrar} />);
    return { u: userEvent.setup({ delay: null }), alCerrar };
  }

  it("se abre con el foco en el código y verifica con Enter", async () => {
    const { u } = abrir();
    expect(screen.getByRole("dialog", { name: "Verificá el correo del negocio" })).toHaveTextContent(
      "El código se mandó a ana@tienda.hn.",
    );
    expect(codigo()).toHaveFocus();
    await u.keyboard("87654321{Enter}");
    await vi.waitFor(() => expect(alVerificado).toHaveBeenCalledOnce());
  });

  it("mientras verifica no se cierra; una falla se muestra en el bloque de aviso", async () => {
    let soltar!: (v: unknown) => void;
    api = () => new Promise((r) => (soltar = r));
    const { u, alCerrar } = abrir();
    await u.keyboard("87654321{Enter}");
    expect(screen.getByRole("button", { name: "Ahora no" })).toBeDisabled();
    await u.keyboard("{Escape}");
    expect(alCerrar).not.toHaveBeenCalled();
    soltar({ estado: 400, cuerpo: '{"mensaje":"Código vencido."}' });
    const aviso = await screen.findByRole("alert");
    expect(aviso).toHaveTextContent("No se pudo verificar");
    expect(aviso).toHaveTextContent("Código vencido.");
    await u.keyboard("{Escape}");
    expect(alCerrar).toHaveBeenCalledOnce();
  });
});
