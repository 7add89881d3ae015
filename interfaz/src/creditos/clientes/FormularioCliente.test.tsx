import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { leerCliente } from "../../peticiones/clientes";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { FormularioCliente } from "./FormularioCliente";

afterEach(() => {
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

function abrir(cliente?: ReturnType<typeof leerCliente>) {
  const props = { alCerrar: vi.fn(), alGuardado: vi.fn() };
  render(<FormularioCliente cliente={cliente} {...props} />);
  return props;
}

it("nuevo: el foco en el nombre, los errores recién al guardar y después siguen lo que se escribe", async () => {
  const servidor = instalarServidorFalso();
  abrir();
  const dialogo = screen.getByRole("dialog", { name: "Cliente nuevo" });
  expect(dialogo).toHaveTextContent("Solo el nombre es obligatorio. Lo demás se puede completar después.");
  const nombre = screen.getByLabelText("Nombre completo");
  expect(nombre).toHaveFocus();
  await userEvent.type(screen.getByLabelText("Teléfono"), "9999");
  expect(screen.getByLabelText("Teléfono")).not.toHaveAccessibleDescription();
  await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
  expect(nombre).toHaveAccessibleDescription("Escribí el nombre del cliente.");
  expect(screen.getByLabelText("Teléfono")).toHaveAccessibleDescription("Revisá el número: le faltan o le sobran dígitos.");
  expect(servidor.pedidos).toStrictEqual([]);
  await userEvent.type(nombre, "Ana");
  expect(nombre).not.toHaveAccessibleDescription();
  await userEvent.type(screen.getByLabelText("Teléfono"), "-8888");
  expect(screen.getByLabelText("Teléfono")).not.toHaveAccessibleDescription();
});

// The button pressed goes away or moves: the keyboard goes on inside the
// dialog, in the reference added, in the one that took the removed one's
// place, or on the add button when none did.
it.each<[string, number, number | null, number | "agregar"]>([
  ["agregar la primera", 1, null, 1],
  ["agregar la tercera, y el botón se va", 3, null, 3],
  ["quitar la del medio", 3, 2, 2],
  ["quitar la última de tres", 3, 3, "agregar"],
  ["quitar la única", 1, 1, "agregar"],
])("referencias, %s: el foco sigue dentro del diálogo", async (_caso, agregadas, quitar, foco) => {
  instalarServidorFalso();
  abrir();
  for (let i = 0; i < agregadas; i++) await userEvent.click(screen.getByRole("button", { name: "+ Agregar una referencia" }));
  const filas = () => screen.queryAllByRole("listitem");
  if (quitar !== null) {
    await userEvent.type(within(filas()[agregadas - 1]!).getByLabelText("Nombre"), "Última");
    await userEvent.click(screen.getByRole("button", { name: `Quitar la referencia ${quitar}` }));
  }
  expect(filas()).toHaveLength(quitar === null ? agregadas : agregadas - 1);
  const enfocado = foco === "agregar" ? screen.getByRole("button", { name: "+ Agregar una referencia" }) : within(filas()[foco - 1]!).getByLabelText("Nombre");
  expect(enfocado).toHaveFocus();
  expect(screen.getByRole("dialog", { name: "Cliente nuevo" })).toContainElement(enfocado);
  // The middle one removed, the last one took its place.
  if (quitar === 2) expect(enfocado).toHaveValue("Última");
});

it("las referencias: hasta tres, cada una con su error, y la fila en blanco no se manda", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", "/api/clientes", ({ cuerpo }) => ({ ...(cuerpo as object), id: "k9" }));
  const { alGuardado } = abrir();
  await escribir(screen.getByLabelText("Nombre completo"), "  Rosa   Martínez ");
  await escribir(screen.getByLabelText("Correo"), "Rosa@Correo.HN");
  const agregar = () => userEvent.click(screen.getByRole("button", { name: "+ Agregar una referencia" }));
  await agregar();
  await agregar();
  await agregar();
  expect(screen.queryByRole("button", { name: "+ Agregar una referencia" })).toBeNull();
  const [primera, segunda] = screen.getAllByRole("listitem");
  await userEvent.type(within(primera!).getByLabelText("Nombre"), "Luis");
  await userEvent.type(within(segunda!).getByLabelText("Teléfono"), "2233-4455");
  await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
  expect(within(primera!).getByRole("alert")).toHaveTextContent("A la referencia le falta el teléfono.");
  expect(within(segunda!).getByRole("alert")).toHaveTextContent("A la referencia le falta el nombre.");
  await userEvent.click(screen.getByRole("button", { name: "Quitar la referencia 2" }));
  await escribir(within(screen.getAllByRole("listitem")[0]!).getByLabelText("Teléfono"), "(504) 9999-8888");
  await userEvent.type(within(screen.getAllByRole("listitem")[0]!).getByLabelText("Relación"), "Hermano");
  expect(screen.queryByRole("alert")).toBeNull();
  await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
  await vi.waitFor(() => expect(alGuardado).toHaveBeenCalledTimes(1));
  expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([
    {
      nombre: "Rosa Martínez",
      documento: null,
      telefono: null,
      telefono2: null,
      correo: "rosa@correo.hn",
      direccion: null,
      referencias: [{ nombre: "Luis", telefono: "(504) 9999-8888", relacion: "Hermano" }],
      notas: null,
    },
  ]);
  expect(alGuardado.mock.calls[0]![0]).toMatchObject({ id: "k9", nombre: "Rosa Martínez" });
});

it("editar manda los cambios al cliente y cuenta la falla del servidor sin perder nada", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("PATCH", "/api/clientes/k1", () => respuestaJson({ error: "datos_invalidos", mensaje: "Ese documento ya es de otro cliente." }, 400));
  const cliente = leerCliente({ id: "k1", nombre: "José Peña", documento: "0801", referencias: [{ nombre: "Luis", telefono: "2233-4455" }] });
  const { alGuardado } = abrir(cliente);
  expect(screen.getByRole("dialog", { name: "Editar a José Peña" })).not.toHaveTextContent("Solo el nombre es obligatorio");
  expect(screen.getByLabelText("Documento de identidad")).toHaveValue("0801");
  await userEvent.type(screen.getByLabelText("Documento de identidad"), "-1990");
  await userEvent.click(screen.getByRole("button", { name: "Guardar cambios" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("Ese documento ya es de otro cliente.");
  expect(screen.getByLabelText("Documento de identidad")).toHaveValue("0801-1990");
  expect(servidor.pedidos[0]).toMatchObject({ metodo: "PATCH", cuerpo: { documento: "0801-1990", referencias: [{ nombre: "Luis", telefono: "2233-4455", relacion: null }] } });
  expect(alGuardado).not.toHaveBeenCalled();
});

it("sin respuesta del servidor dice que no se guardó", async () => {
  vi.stubGlobal("fetch", vi.fn(() => Promise.reject(new TypeError("Failed to fetch"))));
  abrir();
  await userEvent.type(screen.getByLabelText("Nombre completo"), "Ana");
  await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("No hay conexión con el servidor");
});

it("un documento que ya es de otro cliente: el aviso del servidor, con su nombre, va en la línea de aviso como cualquier rechazo", async () => {
  const servidor = instalarServidorFalso();
  const MENSAJE = "Ese documento ya es de «Dora Documentada»: revisá el número, o buscá a esa persona en Clientes.";
  servidor.contestar("POST", "/api/clientes", () =>
    respuestaJson({ error: "documento_repetido", mensaje: MENSAJE, campo: "documento", clienteId: "k1" }, 409),
  );
  const { alGuardado } = abrir();
  await escribir(screen.getByLabelText("Nombre completo"), "Otra Dora");
  const documento = screen.getByLabelText("Documento de identidad");
  await escribir(documento, "0801 1990 55555");
  await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
  const aviso = await screen.findByRole("alert");
  expect(aviso).toHaveTextContent(MENSAJE);
  expect(aviso).toHaveClass("aviso-linea atencion");
  expect(documento).not.toHaveAccessibleDescription();
  expect(documento).not.toBeInvalid();
  expect(alGuardado).not.toHaveBeenCalled();
});
