import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Rol } from "../peticiones/sesion/sesion";
import { sesionDePrueba, servidorFalso } from "../pruebas/ajustes";
import { SeccionUsuarios } from "./SeccionUsuarios";

afterEach(() => vi.unstubAllGlobals());

const PERSONAS = [
  { id: "u4", nombre: "Zoe Cobra", correo: "zoe@tienda.hn", rol: "COBRADOR", activo: true, ultimoIngresoAt: null },
  { id: "u9", nombre: "Óscar Viejo", correo: "oscar@tienda.hn", rol: "VENDEDOR", activo: false, ultimoIngresoAt: "2026-01-10T15:00:00Z" },
  { id: "u3", nombre: "Álvaro Venta", correo: "alvaro@tienda.hn", rol: "VENDEDOR", activo: true, ultimoIngresoAt: "2026-03-02T15:00:00Z" },
  { id: "u1", nombre: "Ana Pérez", correo: "ana@tienda.hn", rol: "DUENO", activo: true, ultimoIngresoAt: "2026-03-03T15:00:00Z" },
  { id: "u2", nombre: "", correo: "admin@tienda.hn", rol: "ADMIN", activo: true, ultimoIngresoAt: null },
];

function abrir(rol: Rol = "DUENO", rutas: Parameters<typeof servidorFalso>[0] = {}) {
  const servidor = servidorFalso({ "GET /api/usuarios": () => ({ cuerpo: PERSONAS }), ...rutas });
  const base = sesionDePrueba();
  const yo = rol === "ADMIN" ? { ...base.usuario, id: "u2", correo: "admin@tienda.hn", nombre: "", rol } : base.usuario;
  render(<SeccionUsuarios sesion={{ ...base, usuario: yo }} />);
  return servidor;
}

const filas = () => within(screen.getByRole("list")).getAllByRole("listitem");
// The row whose name (without the "vos" marker) is `nombre`, once the list is in.
async function fila(nombre: string) {
  await screen.findByText(/personas? activas?$/);
  const encontrada = filas().find((f) => f.querySelector(".usuario-nombre")?.firstChild?.textContent === nombre);
  if (encontrada === undefined) throw new Error(`no hay fila de ${nombre}`);
  return encontrada;
}

describe("la lista", () => {
  it("activos primero, por rol y por nombre; quién soy, cuándo entró cada uno y cuántos están activos", async () => {
    abrir();
    expect(screen.getByText("Cargando…")).toBeVisible();
    expect(await screen.findByText("4 personas activas")).toBeVisible();
    expect(filas().map((f) => f.querySelector(".usuario-nombre")?.textContent)).toStrictEqual([
      "Ana Pérezvos",
      "admin@tienda.hn",
      "Álvaro Venta",
      "Zoe Cobra",
      "Óscar Viejo",
    ]);
    const yo = await fila("Ana Pérez");
    expect(yo).toHaveTextContent("Sos vos. Tu clave se cambia en Mi cuenta.");
    expect(within(yo).queryByRole("button")).toBeNull();
    expect(within(yo).queryByRole("combobox")).toBeNull();
    expect(await fila("Zoe Cobra")).toHaveTextContent("Todavía no entró");
    expect(await fila("Álvaro Venta")).toHaveTextContent("Entró por última vez el 2 mar 2026");
    const inactivo = await fila("Óscar Viejo");
    expect(inactivo).toHaveClass("inactivo");
    expect(inactivo).toHaveTextContent("Desactivado");
    expect(within(inactivo).queryByRole("combobox")).toBeNull();
    expect(within(inactivo).getByRole("button", { name: "Volver a activar" })).toBeVisible();
  });

  it("un administrador ve al dueño sin acciones y solo da vendedor o cobrador", async () => {
    abrir("ADMIN");
    const dueno = await fila("Ana Pérez");
    expect(dueno).toHaveTextContent("Solo el dueño cambia a otro dueño o administrador.");
    expect(within(dueno).queryByRole("button")).toBeNull();
    expect(within(dueno).getByText("Dueño")).toHaveClass("rol-fijo");
    const rol = within(await fila("Zoe Cobra")).getByRole("combobox", { name: "Rol de Zoe Cobra" });
    expect(within(rol).getAllByRole("option").map((o) => o.textContent)).toStrictEqual(["Cobrador", "Vendedor"]);
  });

  it("si no se pudo traer: el mensaje y Reintentar", async () => {
    let veces = 0;
    abrir("DUENO", {
      "GET /api/usuarios": () => (veces++ === 0 ? { estado: 503, cuerpo: { error: "x", mensaje: "El servidor está en mantenimiento." } } : { cuerpo: PERSONAS }),
    });
    expect(await screen.findByText("No se pudo traer la lista")).toBeVisible();
    expect(screen.getByText("El servidor está en mantenimiento.")).toBeVisible();
    await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    expect(await screen.findByText("4 personas activas")).toBeVisible();
  });
});

describe("agregar una persona", () => {
  it("con el formulario vacío muestra los tres errores juntos, recién al intentar", async () => {
    const servidor = abrir();
    await userEvent.click(await screen.findByRole("button", { name: "Agregar una persona" }));
    const dialogo = screen.getByRole("dialog", { name: "Agregar una persona" });
    expect(within(dialogo).getByLabelText("Nombre")).toHaveFocus();
    expect(within(dialogo).getByLabelText("Rol")).toHaveValue("VENDEDOR");
    await userEvent.clear(within(dialogo).getByLabelText("Clave inicial"));
    expect(dialogo.querySelectorAll(".nota-campo.error")).toHaveLength(0);
    await userEvent.click(within(dialogo).getByRole("button", { name: "Agregar" }));
    expect([...dialogo.querySelectorAll(".nota-campo.error")].map((e) => e.textContent)).toStrictEqual([
      "Escribí el nombre.",
      "Escribí un correo completo.",
      "La clave necesita al menos 8 caracteres.",
    ]);
    expect(servidor.de("POST /api/usuarios")).toHaveLength(0);
  });

  it("se crea con el correo en minúsculas y la clave se muestra una vez", async () => {
    const servidor = abrir("DUENO", {
      "POST /api/usuarios": (c) => ({ estado: 201, cuerpo: { id: "u7", ...(c as object), activo: true, ultimoIngresoAt: null } }),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Agregar una persona" }));
    const dialogo = screen.getByRole("dialog");
    await userEvent.type(within(dialogo).getByLabelText("Nombre"), "  Carla Cobros ");
    await userEvent.type(within(dialogo).getByLabelText("Correo"), " Carla@Tienda.HN ");
    await userEvent.selectOptions(within(dialogo).getByLabelText("Rol"), "COBRADOR");
    expect(within(dialogo).getByText("Ve la cartera, cobra y anota gestiones. No crea ventas.")).toBeVisible();
    const clave = (within(dialogo).getByLabelText("Clave inicial") as HTMLInputElement).value;
    expect(clave).toMatch(/^[a-hj-km-np-z2-9]{10}$/);
    await userEvent.keyboard("{Enter}");

    expect(servidor.de("POST /api/usuarios")[0]?.cuerpo).toStrictEqual({ nombre: "Carla Cobros", correo: "carla@tienda.hn", rol: "COBRADOR", clave });
    const listo = await screen.findByRole("dialog", { name: "Listo, ya puede entrar" });
    expect(within(listo).getByText(clave)).toHaveClass("clave-visible");
    await userEvent.click(within(listo).getByRole("button", { name: "Entendido" }));
    expect(screen.queryByText(clave)).toBeNull();
    expect(await fila("Carla Cobros")).toHaveTextContent("Todavía no entró");
    expect(screen.getByText("5 personas activas")).toBeVisible();
  });

  it("un correo que ya tenía cuenta no muestra clave", async () => {
    abrir("DUENO", {
      "POST /api/usuarios": () => ({ estado: 201, cuerpo: { id: "u8", nombre: "Beto", correo: "beto@otro.hn", rol: "VENDEDOR", cuentaExistente: true } }),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Agregar una persona" }));
    const dialogo = screen.getByRole("dialog");
    await userEvent.type(within(dialogo).getByLabelText("Nombre"), "Beto");
    await userEvent.type(within(dialogo).getByLabelText("Correo"), "beto@otro.hn");
    const clave = (within(dialogo).getByLabelText("Clave inicial") as HTMLInputElement).value;
    await userEvent.click(within(dialogo).getByRole("button", { name: "Agregar" }));
    const listo = await screen.findByRole("dialog", { name: "Listo, ya puede entrar" });
    expect(listo).toHaveTextContent("beto@otro.hn ya tenía cuenta en Morvasta, así que entra con su contraseña de siempre");
    expect(within(listo).queryByText(clave)).toBeNull();
  });

  it("una negativa del servidor queda en el diálogo con lo escrito", async () => {
    abrir("DUENO", {
      "POST /api/usuarios": () => ({ estado: 409, cuerpo: { error: "ya_en_el_negocio", mensaje: "Esa persona ya está en el negocio." } }),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Agregar una persona" }));
    const dialogo = screen.getByRole("dialog");
    await userEvent.type(within(dialogo).getByLabelText("Nombre"), "Zoe");
    await userEvent.type(within(dialogo).getByLabelText("Correo"), "zoe@tienda.hn");
    await userEvent.click(within(dialogo).getByRole("button", { name: "Agregar" }));
    expect(await within(dialogo).findByRole("alert")).toHaveTextContent("Esa persona ya está en el negocio.");
    expect(within(dialogo).getByLabelText("Correo")).toHaveValue("zoe@tienda.hn");
  });
});

describe("cambios de una persona", () => {
  const cambio = (respuesta: (c: unknown) => { estado?: number; cuerpo?: unknown }) => ({ "PATCH /api/usuarios/u4": respuesta });

  it("el rol: se manda solo el rol y la fila toma la respuesta", async () => {
    const servidor = abrir("DUENO", cambio((c) => ({ cuerpo: { ...PERSONAS[0], ...(c as object) } })));
    await userEvent.selectOptions(within(await fila("Zoe Cobra")).getByRole("combobox", { name: "Rol de Zoe Cobra" }), "VENDEDOR");
    expect(await screen.findByText("Zoe Cobra ahora es vendedor.")).toBeVisible();
    expect(servidor.de("PATCH /api/usuarios/u4").map((p) => p.cuerpo)).toStrictEqual([{ rol: "VENDEDOR" }]);
    expect(within(await fila("Zoe Cobra")).getByRole("combobox")).toHaveValue("VENDEDOR");
  });

  it("una negativa del servidor se muestra y el rol queda como estaba", async () => {
    abrir("DUENO", cambio(() => ({ estado: 403, cuerpo: { error: "permiso", mensaje: "No podés cambiar a esa persona." } })));
    await userEvent.selectOptions(within(await fila("Zoe Cobra")).getByRole("combobox"), "ADMIN");
    expect(await screen.findByRole("alert")).toHaveTextContent("No podés cambiar a esa persona.");
    expect(within(await fila("Zoe Cobra")).getByRole("combobox")).toHaveValue("COBRADOR");
  });

  it("desactivar pregunta antes; después se puede volver a activar", async () => {
    const servidor = abrir("DUENO", cambio((c) => ({ cuerpo: { ...PERSONAS[0], ...(c as object) } })));
    await userEvent.click(within(await fila("Zoe Cobra")).getByRole("button", { name: "Desactivar" }));
    const dialogo = screen.getByRole("dialog", { name: "¿Desactivar a Zoe Cobra?" });
    await userEvent.click(within(dialogo).getByRole("button", { name: "Desactivar" }));
    expect(await screen.findByText("Zoe Cobra ya no puede entrar. Se cerraron sus sesiones abiertas.")).toBeVisible();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("3 personas activas")).toBeVisible();
    await userEvent.click(within(await fila("Zoe Cobra")).getByRole("button", { name: "Volver a activar" }));
    expect(await screen.findByText("Zoe Cobra puede volver a entrar.")).toBeVisible();
    expect(servidor.de("PATCH /api/usuarios/u4").map((p) => p.cuerpo)).toStrictEqual([{ activo: false }, { activo: true }]);
  });

  it("la clave de otro: al azar, no menos de 8, y el aviso al terminar", async () => {
    const servidor = abrir("DUENO", cambio((c) => ({ cuerpo: { ...PERSONAS[0], ...(c as object) } })));
    await userEvent.click(within(await fila("Zoe Cobra")).getByRole("button", { name: "Cambiar clave" }));
    const dialogo = screen.getByRole("dialog", { name: "Clave nueva para Zoe Cobra" });
    const campo = within(dialogo).getByLabelText("Clave nueva");
    expect(campo).toHaveFocus();
    expect((campo as HTMLInputElement).value).toHaveLength(10);
    await userEvent.clear(campo);
    await userEvent.type(campo, "corta");
    expect(within(dialogo).getByText("La clave necesita al menos 8 caracteres.")).toBeVisible();
    expect(within(dialogo).getByRole("button", { name: "Cambiar la clave" })).toBeDisabled();
    await userEvent.type(campo, "-y-larga");
    await userEvent.click(within(dialogo).getByRole("button", { name: "Cambiar la clave" }));
    expect(await screen.findByText("Listo. Zoe Cobra ya entra con la clave nueva; sus sesiones abiertas se cerraron.")).toBeVisible();
    expect(servidor.de("PATCH /api/usuarios/u4").map((p) => p.cuerpo)).toStrictEqual([{ clave: "corta-y-larga" }]);
  });
});
