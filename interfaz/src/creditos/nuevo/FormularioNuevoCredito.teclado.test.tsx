// The new-sale form by keyboard: where the focus starts; the client search,
// where Enter never sends the whole form and neither it nor the arrows do
// anything of their own, while Escape, in the box or on a result, empties it
// first; a chosen client, after which the keyboard goes on in the sale; the
// new client's form, where Enter saves that client and not the sale; and the
// way back while the sale is being created.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, type PedidoRecibido } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { FormularioNuevoCredito } from "./FormularioNuevoCredito";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const MARTA = { id: "k1", nombre: "Marta López", telefono: "9999-1111", documento: "0801" };
const MARIO = { id: "k2", nombre: "Mario Paz", telefono: null, documento: null };
const ROSA = { id: "k3", nombre: "Rosa Díaz", telefono: "9999-3333", documento: null };

// The clients whose name holds the asked text.
function encontrados(p: PedidoRecibido) {
  const q = (new URL(p.ruta, "http://x").searchParams.get("q") ?? "").toLowerCase();
  return { items: [MARTA, MARIO, ROSA].filter((c) => c.nombre.toLowerCase().includes(q)), siguiente: null };
}

function abrir(clienteId?: string) {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/devices", () => []);
  servidor.contestar("POST", "/api/creditos/simular", () => ({ financiado: 0, cargoFinanciamiento: 0, total: 0, montoCuota: 0, cuotas: [] }));
  servidor.contestar("GET", "/api/clientes", encontrados);
  servidor.contestar("GET", "/api/clientes/k3", () => ({ cliente: ROSA, creditos: [] }));
  const props = { alCreado: vi.fn(), alCancelar: vi.fn() };
  const { unmount } = render(<FormularioNuevoCredito sesion={sesionDePrueba([...TODOS_LOS_PERMISOS, "creditos.crear"])} clienteId={clienteId} {...props} />);
  const busquedas = () => servidor.pedidos.filter((p) => p.ruta.startsWith("/api/clientes?"));
  return { servidor, props, busquedas, desmontar: unmount };
}

const buscador = () => screen.getByLabelText("Buscar un cliente");
// Types into the search and waits for its matches, `aparece` among them.
async function buscar(texto: string, aparece: string) {
  await userEvent.type(buscador(), texto);
  await screen.findByRole("button", { name: new RegExp(aparece) });
}
const resultado = (nombre: string) => within(screen.getByRole("group", { name: "Clientes encontrados" })).getByRole("button", { name: new RegExp(nombre) });
// Nothing of the whole form was checked or sent.
function sinEnviar({ servidor, props }: ReturnType<typeof abrir>) {
  expect(document.querySelectorAll("[aria-invalid=true]")).toHaveLength(0);
  expect(screen.queryByText("Elegí el cliente o creá uno nuevo.")).toBeNull();
  expect(servidor.pedidos.filter((p) => p.metodo === "POST" && p.ruta === "/api/creditos")).toStrictEqual([]);
  expect(props.alCreado).not.toHaveBeenCalled();
}

describe("el formulario de venta nueva por teclado", () => {
  it.each([
    ["sin cliente, en la búsqueda del cliente", undefined, "Buscar un cliente"],
    ["con el cliente elegido de antes, en qué se vendió", "k3", "¿Qué se vendió?"],
  ])("al abrir, el foco está en el primer campo: %s", async (_caso, clienteId, campo) => {
    abrir(clienteId);
    expect(screen.getByLabelText(campo)).toHaveFocus();
  });

  // Enter in the box never sends the sale, and does nothing else: it picks
  // no client and does not go to the matches. Nor do the arrows.
  it.each([
    ["Enter con un solo cliente encontrado", "rosa", "Rosa Díaz", "{Enter}"],
    ["Enter con varios encontrados", "ma", "Mario Paz", "{Enter}"],
    ["abajo", "ma", "Marta López", "{ArrowDown}"],
    ["abajo y arriba", "ma", "Marta López", "{ArrowDown}{ArrowUp}"],
  ])("%s en la búsqueda: el texto, los encontrados y el foco quedan como estaban, sin elegir ni mandar nada", async (_caso, texto, aparece, teclas) => {
    const abierto = abrir();
    await buscar(texto, aparece);
    await userEvent.keyboard(teclas);
    expect(buscador()).toHaveFocus();
    expect(buscador()).toHaveValue(texto);
    expect(resultado(aparece)).toBeVisible();
    expect(document.querySelector(".cliente-elegido")).toBeNull();
    expect(abierto.props.alCancelar).not.toHaveBeenCalled();
    sinEnviar(abierto);
  });

  // As in every search box, Escape empties a search that has text; with the
  // box empty it leaves the sale, as from any field.
  it.each([
    ["con los encontrados a la vista", "ma", "Mario Paz"],
    ["sin ninguno encontrado", "zz", "Ningún cliente coincide"],
  ])("Escape en la búsqueda %s la vacía y se queda; el siguiente sale", async (_caso, texto, aparece) => {
    const abierto = abrir();
    await userEvent.type(buscador(), texto);
    await screen.findByText(new RegExp(aparece));
    await userEvent.keyboard("{Escape}");
    expect(buscador()).toHaveValue("");
    expect(buscador()).toHaveFocus();
    expect(screen.queryByRole("group", { name: "Clientes encontrados" })).toBeNull();
    expect(abierto.props.alCancelar).not.toHaveBeenCalled();
    await userEvent.keyboard("{Escape}");
    expect(abierto.props.alCancelar).toHaveBeenCalledOnce();
    expect(document.querySelector(".cliente-elegido")).toBeNull();
    sinEnviar(abierto);
  });

  it("Enter con menos de dos letras no hace nada", async () => {
    const abierto = abrir();
    await userEvent.type(buscador(), "r{Enter}");
    expect(buscador()).toHaveFocus();
    expect(abierto.busquedas()).toStrictEqual([]);
    sinEnviar(abierto);
  });

  it("Enter antes de la pausa no busca: la búsqueda sale a los 300 ms, una sola vez", async () => {
    vi.useFakeTimers();
    const abierto = abrir();
    fireEvent.change(buscador(), { target: { value: "rosa" } });
    fireEvent.keyDown(buscador(), { key: "Enter" });
    await act(() => vi.advanceTimersByTimeAsync(299));
    expect(abierto.busquedas()).toStrictEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(abierto.busquedas().map((p) => p.ruta)).toStrictEqual(["/api/clientes?q=rosa"]);
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(abierto.busquedas()).toHaveLength(1);
    sinEnviar(abierto);
  });

  // The keyboard goes on to the article, so what the clerk types at once
  // (its space, a second Enter) never presses "Cambiar" and drops the client.
  it.each([
    ["con un clic", () => userEvent.click(resultado("Mario Paz"))],
    ["con Tab y Enter", () => userEvent.keyboard("{Tab}{Tab}{Enter}")],
    ["con Tab y espacio", () => userEvent.keyboard("{Tab}{Tab} ")],
  ])("un cliente encontrado se elige %s, y lo que se escribe enseguida va a qué se vendió", async (_caso, elegir) => {
    const abierto = abrir();
    await buscar("ma", "Mario Paz");
    await elegir();
    expect(screen.getByText("Mario Paz", { selector: ".cliente-elegido strong" })).toBeVisible();
    expect(screen.getByLabelText("¿Qué se vendió?")).toHaveFocus();
    await userEvent.keyboard("Samsung A15{Enter}");
    expect(screen.getByText("Mario Paz", { selector: ".cliente-elegido strong" })).toBeVisible();
    expect(screen.getByLabelText("¿Qué se vendió?")).toHaveValue("Samsung A15");
    expect(screen.queryByLabelText("Buscar un cliente")).toBeNull();
    expect(abierto.props.alCancelar).not.toHaveBeenCalled();
  });

  // The text changes while the keyboard is where the row says (as when the
  // clerk types on and tabs at once), and the new search's answer is held:
  // meanwhile what was shown stays, marked busy, with the keyboard on it.
  it.each([
    ["sin nada a la vista todavía: «Buscando…», y el foco sigue en la caja", null, null, "ma", [], null],
    ["el cliente con el foco sigue en la respuesta: lo conserva", "ma", "{Tab}{Tab}", "mar", ["Marta López", "Mario Paz"], "Mario Paz"],
    ["el cliente con el foco ya no está en la respuesta: el foco vuelve a la caja", "ma", "{Tab}{Tab}", "mart", ["Marta López", "Mario Paz"], null],
  ])("una búsqueda nueva %s", async (_caso, antes, hastaElCliente, despues, mientras, conElFoco) => {
    const abierto = abrir();
    if (antes !== null) await buscar(antes, "Mario Paz");
    if (hastaElCliente !== null) await userEvent.keyboard(hastaElCliente);
    const enfocado = document.activeElement;
    let soltar = () => {};
    abierto.servidor.contestar("GET", "/api/clientes", (p) => new Promise((listo) => (soltar = () => listo(encontrados(p)))));
    fireEvent.change(buscador(), { target: { value: despues } });
    await waitFor(() => expect(abierto.busquedas().at(-1)?.ruta).toBe(`/api/clientes?q=${despues}`));
    const grupo = screen.getByRole("group", { name: "Clientes encontrados" });
    expect(grupo).toHaveAttribute("aria-busy", "true");
    expect(within(grupo).queryAllByRole("button").map((b) => b.querySelector("strong")?.textContent)).toStrictEqual(mientras);
    expect(within(grupo).queryByText("Buscando…") !== null).toBe(mientras.length === 0);
    expect(document.activeElement).toBe(enfocado);
    await act(async () => soltar());
    await waitFor(() => expect(grupo).not.toHaveAttribute("aria-busy"));
    expect(conElFoco === null ? buscador() : resultado(conElFoco)).toHaveFocus();
    sinEnviar(abierto);
  });

  it("«Cambiar» suelta al cliente y el foco vuelve a la búsqueda", async () => {
    const abierto = abrir();
    await buscar("ma", "Mario Paz");
    await userEvent.click(resultado("Mario Paz"));
    await userEvent.click(screen.getByRole("button", { name: "Cambiar" }));
    expect(document.querySelector(".cliente-elegido")).toBeNull();
    expect(buscador()).toHaveFocus();
    expect(buscador()).toHaveValue("");
    sinEnviar(abierto);
  });

  // The results belong to the search: Escape on one of them empties the
  // search and puts the keyboard back in the box; the sale stays as it was.
  it.each([
    ["el primero", "{Tab}"],
    ["el último", "{Tab}{Tab}"],
  ])("Escape en un cliente encontrado (%s) vacía la búsqueda, vuelve a la caja y no sale", async (_caso, hastaElResultado) => {
    const abierto = abrir();
    await userEvent.type(screen.getByLabelText("¿Qué se vendió?"), "Moto E");
    await userEvent.click(buscador());
    await buscar("ma", "Mario Paz");
    await userEvent.keyboard(hastaElResultado);
    expect(document.activeElement?.closest(".resultados-cliente")).not.toBeNull();
    await userEvent.keyboard("{Escape}");
    expect(buscador()).toHaveFocus();
    expect(buscador()).toHaveValue("");
    expect(screen.queryByRole("group", { name: "Clientes encontrados" })).toBeNull();
    expect(screen.getByLabelText("¿Qué se vendió?")).toHaveValue("Moto E");
    expect(abierto.props.alCancelar).not.toHaveBeenCalled();
    await userEvent.keyboard("{Escape}");
    expect(abierto.props.alCancelar).toHaveBeenCalledOnce();
    sinEnviar(abierto);
  });

  // The new client's form sits inside the sale's: Enter in any of its
  // fields saves that client, as its own button, and leaves the sale alone.
  it.each(["Nombre completo", "Teléfono", "Documento (opcional)"])("Enter en «%s» del cliente nuevo lo guarda y lo elige, sin mandar ni revisar la venta", async (campo) => {
    const abierto = abrir();
    abierto.servidor.contestar("POST", "/api/clientes", (p) => ({ ...(p.cuerpo as object), id: "k9" }));
    await buscar("Zoila Ruiz", "Cliente nuevo");
    await userEvent.click(screen.getByRole("button", { name: "+ Cliente nuevo" }));
    const nuevo = screen.getByRole("group", { name: "Cliente nuevo" });
    await userEvent.type(within(nuevo).getByLabelText("Teléfono"), "9999-8888");
    await userEvent.type(within(nuevo).getByLabelText(campo), "{Enter}");
    expect(await screen.findByText("Zoila Ruiz", { selector: ".cliente-elegido strong" })).toBeVisible();
    const altas = abierto.servidor.pedidos.filter((p) => p.metodo === "POST" && p.ruta === "/api/clientes");
    expect(altas.map((p) => p.cuerpo)).toMatchObject([{ nombre: "Zoila Ruiz", telefono: "9999-8888", documento: null }]);
    sinEnviar(abierto);
  });

  // A second Enter right behind the one that saved the client lands in the
  // sale's next field, never on "Cambiar", which would drop the client.
  it("Enter dos veces en el cliente nuevo: queda elegido y el foco sigue en qué se vendió", async () => {
    const abierto = abrir();
    abierto.servidor.contestar("POST", "/api/clientes", (p) => ({ ...(p.cuerpo as object), id: "k9" }));
    await buscar("Zoila Ruiz", "Cliente nuevo");
    await userEvent.click(screen.getByRole("button", { name: "+ Cliente nuevo" }));
    await userEvent.type(within(screen.getByRole("group", { name: "Cliente nuevo" })).getByLabelText("Teléfono"), "9999-8888{Enter}");
    expect(await screen.findByText("Zoila Ruiz", { selector: ".cliente-elegido strong" })).toBeVisible();
    expect(screen.getByLabelText("¿Qué se vendió?")).toHaveFocus();
    await userEvent.keyboard("{Enter}");
    expect(screen.getByText("Zoila Ruiz", { selector: ".cliente-elegido strong" })).toBeVisible();
    expect(screen.queryByLabelText("Buscar un cliente")).toBeNull();
    expect(abierto.servidor.pedidos.filter((p) => p.metodo === "POST" && p.ruta === "/api/clientes")).toHaveLength(1);
    expect(abierto.servidor.pedidos.filter((p) => p.metodo === "POST" && p.ruta === "/api/creditos")).toStrictEqual([]);
  });

  it("Enter en el cliente nuevo sin nombre marca solo su nombre, y no manda nada", async () => {
    const abierto = abrir();
    await userEvent.click(screen.getByRole("button", { name: "+ Cliente nuevo" }));
    const nuevo = screen.getByRole("group", { name: "Cliente nuevo" });
    await userEvent.type(within(nuevo).getByLabelText("Teléfono"), "9999-8888{Enter}");
    expect(within(nuevo).getByLabelText("Nombre completo")).toHaveAccessibleDescription("Escribí el nombre completo.");
    expect(document.querySelectorAll("[aria-invalid=true]")).toHaveLength(1);
    expect(screen.queryByText("Elegí el cliente o creá uno nuevo.")).toBeNull();
    expect(abierto.servidor.pedidos.filter((p) => p.metodo === "POST")).toStrictEqual([]);
  });
});

// While the sale is being created the way back waits, as the footer's
// "Cancelar" does; an answer that arrives once the form is gone opens nothing.
describe("mientras se crea el crédito", () => {
  const CREDITO = { id: "c9", codigo: "C-0009", cliente: { id: "k3", nombre: "Rosa Díaz" }, articulo: "Moto G", estado: "ACTIVO", estadoCobro: "AL_DIA", saldo: 300000, equipos: [] };

  async function creando() {
    const abierto = abrir("k3");
    let contestar: (valor: unknown) => void = () => {};
    abierto.servidor.contestar("POST", "/api/creditos", () => new Promise((listo) => (contestar = listo)));
    await screen.findByText("Rosa Díaz", { selector: ".cliente-elegido strong" });
    await userEvent.type(screen.getByLabelText("¿Qué se vendió?"), "Moto G");
    await userEvent.type(screen.getByLabelText("Precio"), "3000");
    await userEvent.type(screen.getByLabelText("Cuotas"), "10");
    await userEvent.click(screen.getByRole("button", { name: "Crear el crédito" }));
    await screen.findByRole("button", { name: "Creando…" });
    return { ...abierto, contestar: (valor: unknown) => act(async () => contestar(valor)) };
  }

  it("Escape y los dos Cancelar esperan, y la respuesta abre el crédito", async () => {
    const { props, contestar } = await creando();
    await userEvent.keyboard("{Escape}");
    fireEvent.keyDown(window, { key: "Escape" });
    const [migas, pie] = [screen.getAllByRole("button", { name: "Cancelar" })[0]!, screen.getAllByRole("button", { name: "Cancelar" }).at(-1)!];
    expect(migas).toBeDisabled();
    expect(pie).toBeDisabled();
    expect(props.alCancelar).not.toHaveBeenCalled();
    await contestar(CREDITO);
    expect(props.alCreado).toHaveBeenCalledOnce();
    expect(props.alCreado.mock.calls[0]?.[0]).toMatchObject({ id: "c9" });
  });

  it("una respuesta que llega con el formulario ya cerrado no abre nada", async () => {
    const { props, contestar, desmontar } = await creando();
    desmontar();
    await contestar(CREDITO);
    expect(props.alCreado).not.toHaveBeenCalled();
  });
});
