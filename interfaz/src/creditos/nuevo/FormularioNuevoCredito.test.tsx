import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { FormularioNuevoCredito } from "./FormularioNuevoCredito";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function abrir(permisos: readonly string[] = [...TODOS_LOS_PERMISOS, "creditos.crear"]) {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/devices", () => []);
  servidor.contestar("POST", "/api/creditos/simular", () => ({ financiado: 0, cargoFinanciamiento: 0, total: 0, montoCuota: 0, cuotas: [] }));
  const props = { alCreado: vi.fn(), alCancelar: vi.fn() };
  render(<FormularioNuevoCredito sesion={sesionDePrueba(permisos)} {...props} />);
  return { servidor, props };
}

it("sin permiso para vender no hay formulario, y el motivo", async () => {
  const { props } = abrir(["clientes.ver"]);
  expect(screen.getByText("No podés registrar ventas")).toBeVisible();
  expect(screen.getByText("Registrar ventas al crédito no está habilitado para tu usuario.")).toBeVisible();
  await userEvent.click(screen.getByRole("button", { name: "Volver a Cobros" }));
  expect(props.alCancelar).toHaveBeenCalled();
});

it("un vendedor no ve la sección del crédito que ya existía; un administrador sí", () => {
  abrir(["clientes.ver", "creditos.crear"]);
  expect(screen.queryByRole("region", { name: "Crédito que ya existía" })).toBeNull();
});

it("precio 300 y prima 300: dice que es de contado, no simula, y no manda nada; el foco va al cliente que falta", async () => {
  // The page's clock runs on its own, and is then moved far past any wait.
  vi.useFakeTimers({ shouldAdvanceTime: true });
  const { servidor } = abrir();
  expect(screen.getByRole("region", { name: "Crédito que ya existía" })).toBeVisible();
  const venta = screen.getByRole("region", { name: "La venta" });
  await userEvent.type(within(venta).getByLabelText("Precio"), "300");
  await userEvent.type(within(venta).getByLabelText("Prima"), "300");
  await userEvent.type(within(screen.getByRole("region", { name: "El plan" })).getByLabelText("Cuotas"), "4");
  await userEvent.click(screen.getByRole("button", { name: "Crear el crédito" }));
  expect(await screen.findByText("La prima tiene que ser menor que el precio. Si paga todo, es una venta de contado.")).toBeVisible();
  expect(screen.getByText("Elegí el cliente o creá uno nuevo.")).toBeVisible();
  await vi.waitFor(() => expect(screen.getByLabelText("Buscar un cliente")).toHaveFocus());
  // Far past the plan's 400 ms pause: a simulation sent late is caught too.
  await act(() => vi.advanceTimersByTimeAsync(60_000));
  expect(screen.getByText("Completá el precio, las cuotas y la primera fecha para ver el plan.")).toBeVisible();
  expect(servidor.pedidos.filter((p) => p.metodo === "POST")).toStrictEqual([]);
});

it("la tasa sobre lo financiado sugiere «Ej. 15»", async () => {
  abrir();
  const plan = screen.getByRole("region", { name: "El plan" });
  await userEvent.click(within(plan).getByRole("radio", { name: "Tasa" }));
  expect(within(plan).getByLabelText("Tasa sobre lo financiado (%)")).toHaveAttribute("placeholder", "Ej. 15");
});

// A sale and a new client half typed.
async function aMedioEscribir(servidor: ReturnType<typeof abrir>["servidor"]) {
  servidor.contestar("GET", "/api/clientes", () => ({ items: [], siguiente: null }));
  await userEvent.type(screen.getByLabelText("Buscar un cliente"), "Rosa");
  await userEvent.click(await screen.findByRole("button", { name: "+ Cliente nuevo" }));
  fireEvent.change(screen.getByLabelText("¿Qué se vendió?"), { target: { value: "Samsung A15" } });
}

// The form's own ways out, Escape among them: no question, and nothing is
// written.
it.each<[string, () => void]>([
  ["Escape en la página", () => fireEvent.keyDown(window, { key: "Escape" })],
  ["Escape en un campo", () => fireEvent.keyDown(screen.getByLabelText("¿Qué se vendió?"), { key: "Escape" })],
  ["el Cancelar de las migas", () => fireEvent.click(screen.getAllByRole("button", { name: "Cancelar" })[0]!)],
  ["el Cancelar del pie", () => fireEvent.click(screen.getAllByRole("button", { name: "Cancelar" }).at(-1)!)],
])("%s con una venta a medio escribir sale sin preguntar y sin guardar nada", async (_caso, salir) => {
  const { servidor, props } = abrir();
  await aMedioEscribir(servidor);
  salir();
  expect(props.alCancelar).toHaveBeenCalledOnce();
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(servidor.pedidos.filter((p) => p.metodo !== "GET")).toStrictEqual([]);
});

// Escape meant for a part of the sale is that part's: the new client's form
// closes as its "Cancelar" does, and the sale stays as typed. Only a second
// Escape, from the search box it leaves empty, leaves the sale.
it("Escape en el cliente nuevo lo cierra y deja la venta; el siguiente Escape sale", async () => {
  const { servidor, props } = abrir();
  await aMedioEscribir(servidor);
  fireEvent.keyDown(screen.getByLabelText("Nombre completo"), { key: "Escape" });
  expect(screen.queryByRole("group", { name: "Cliente nuevo" })).toBeNull();
  expect(screen.getByLabelText("Buscar un cliente")).toHaveFocus();
  expect(screen.getByLabelText("¿Qué se vendió?")).toHaveValue("Samsung A15");
  expect(props.alCancelar).not.toHaveBeenCalled();
  await userEvent.clear(screen.getByLabelText("Buscar un cliente"));
  fireEvent.keyDown(screen.getByLabelText("Buscar un cliente"), { key: "Escape" });
  expect(props.alCancelar).toHaveBeenCalledOnce();
  expect(servidor.pedidos.filter((p) => p.metodo !== "GET")).toStrictEqual([]);
});

it.each([
  ["con permiso para vender", [...TODOS_LOS_PERMISOS, "creditos.crear"]],
  ["sin permiso para vender", ["clientes.ver"]],
])("%s, la vuelta de las migas anuncia Escape, y Escape vuelve", (_caso, permisos) => {
  const { props } = abrir(permisos);
  expect(screen.getAllByRole("button", { name: "Cancelar" })[0]).toHaveAttribute("title", "Escape");
  fireEvent.keyDown(window, { key: "Escape" });
  expect(props.alCancelar).toHaveBeenCalledOnce();
});

it("un cliente nuevo con un documento que ya es de otro: el aviso del servidor, con su nombre, va en el aviso de la falla", async () => {
  const { servidor } = abrir();
  const MENSAJE = "Ese documento ya es de «Dora Documentada»: revisá el número, o buscá a esa persona en Clientes.";
  servidor.contestar("GET", "/api/clientes", () => ({ items: [], siguiente: null }));
  servidor.contestar("POST", "/api/clientes", () =>
    respuestaJson({ error: "documento_repetido", mensaje: MENSAJE, campo: "documento", clienteId: "k1" }, 409),
  );
  await userEvent.type(screen.getByLabelText("Buscar un cliente"), "Dora Repetida");
  await userEvent.click(await screen.findByRole("button", { name: "+ Cliente nuevo" }));
  const nuevo = screen.getByRole("group", { name: "Cliente nuevo" });
  const documento = within(nuevo).getByLabelText("Documento (opcional)");
  await userEvent.type(documento, "0801 1990 55555");
  await userEvent.click(within(nuevo).getByRole("button", { name: "Guardar cliente" }));
  expect(await within(nuevo).findByRole("alert")).toHaveTextContent(MENSAJE);
  expect(documento).not.toHaveAccessibleDescription();
});
