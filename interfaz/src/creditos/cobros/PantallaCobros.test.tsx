import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { formatearMonto } from "../../peticiones/dinero";
import { instalarServidorFalso, type PedidoRecibido, type ServidorFalso } from "../../pruebas/servidor-falso";
import { creditoDePrueba, HOY, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { NOTA_DE_COBROS_MS, PantallaCobros } from "./PantallaCobros";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function diferida<T>() {
  let resolver!: (v: T) => void;
  const promesa = new Promise<T>((si) => (resolver = si));
  return { promesa, resolver };
}

type Cambios = Parameters<typeof creditoDePrueba>[0];
const credito = (id: string, nombre: string, cambios: Cambios = {}) =>
  creditoDePrueba({ id, codigo: `C-${id}`, cliente: { id: `k${id}`, nombre, telefono: null }, ...cambios });
const TOTALES = { cantidad: 3, porCobrar: 450000, vencido: 30000, cobradoHoy: 0, cobradoMes: 120000 };
const AGENDA_VACIA = { fecha: HOY, promesasHoy: [], vencenHoy: [], atrasados: [], porLiberar: [] };
const consulta = (p: PedidoRecibido) => Object.fromEntries(new URL(p.ruta, "http://x").searchParams);

const filas = () => within(screen.getByRole("grid", { name: "Créditos" })).getAllByRole("row").slice(1);
const clientes = () => filas().map((f) => f.querySelector(".cobro-cliente")?.textContent ?? "");
const pedidosDe = (servidor: ServidorFalso, ruta: string) => servidor.pedidos.filter((p) => p.ruta.split("?")[0] === ruta);

// The list answers by a script keyed on `estado`, `q` and `cursor`; without a
// script for that key, an empty page with the totals.
function servidorDeCobros(agenda: unknown = AGENDA_VACIA) {
  const servidor = instalarServidorFalso();
  const listas = new Map<string, () => unknown>();
  servidor.contestar("GET", "/api/creditos", (p) => {
    const { estado = "", q = "", cursor = "" } = consulta(p);
    const guion = listas.get(`${estado}|${q}|${cursor}`);
    return guion ? guion() : { items: [], siguiente: null, totales: TOTALES };
  });
  servidor.contestar("GET", "/api/reportes/agenda", () => agenda);
  return { servidor, lista: (clave: string, respuesta: () => unknown) => listas.set(clave, respuesta) };
}

function abrir(permisos: readonly string[] = TODOS_LOS_PERMISOS, hayServidor = true) {
  const props = {
    alAbrirCredito: vi.fn(),
    alAbrirCliente: vi.fn(),
    alNuevaVenta: vi.fn(),
    alImportar: vi.fn(),
    alReportes: vi.fn(),
  };
  render(<PantallaCobros sesion={sesionDePrueba(permisos)} hayServidor={hayServidor} {...props} />);
  return props;
}

describe("la agenda de hoy", () => {
  const agenda = {
    fecha: HOY,
    promesasHoy: [credito("1", "Ana Castillo", { estadoCobro: "ATRASADO", diasAtraso: 2 })],
    vencenHoy: [credito("2", "José Peña", { estadoCobro: "POR_VENCER", vencido: 0, diasAtraso: 0, proximoVence: HOY })],
    atrasados: [
      credito("3", "Luis Mejía", { diasAtraso: 3 }),
      credito("1", "Ana Castillo", { estadoCobro: "ATRASADO", diasAtraso: 2 }),
      credito("4", "Rosa Díaz", { diasAtraso: 30, cliente: { id: "k4", nombre: "Rosa Díaz", telefono: "7777-8888" } }),
    ],
    porLiberar: [],
  };

  it("una promesa de hoy que también está atrasada sale una sola vez, primera; después vence hoy y los atrasados por días", async () => {
    servidorDeCobros(agenda);
    abrir();
    await screen.findByText("Ana Castillo");
    expect(clientes()).toStrictEqual(["Ana Castillo", "José Peña", "Rosa Díaz", "Luis Mejía"]);
    // The reason of today's list under the next instalment, every one but "atrasado",
    // even when the instalment's own text says the same.
    const motivo = (fila: number) => filas()[fila]!.querySelector(".motivo-hoy")?.textContent ?? null;
    expect([0, 1, 2, 3].map(motivo)).toStrictEqual(["Prometió pagar hoy", "Vence hoy", null, null]);
    expect(filas()[1]!.querySelector(".cobro-vence")).toHaveTextContent("Vence hoy");
    expect(screen.getByText("11 mar 2026 · 4 créditos para atender")).toBeVisible();
  });

  it("bajo el saldo, «de» y el total, también cuando los recargos suben el saldo por encima del total", async () => {
    servidorDeCobros({ ...agenda, vencenHoy: [], atrasados: [credito("5", "Rosa Díaz", { saldo: 555000, total: 550000 })] });
    abrir();
    await screen.findByText("Rosa Díaz");
    expect(filas()[1]!.querySelector(".col-monto .cobro-saldo")).toHaveTextContent(/^L\s5,550\.00$/);
    const total = filas()[1]!.querySelector(".col-monto .cobro-dato");
    expect(total).toHaveTextContent(/^de L\s5,500\.00$/);
    expect(total).not.toHaveAttribute("title");
    expect(filas()[0]!.querySelector(".col-monto .cobro-dato")).toHaveTextContent(/^de L\s2,400\.00$/);
  });

  it("se busca en pantalla, al instante y sin pedir nada: el teléfono por sus dígitos, el código como texto", async () => {
    // The page's clock runs on its own, and is then moved far past any wait.
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { servidor } = servidorDeCobros(agenda);
    abrir();
    await screen.findByText("Ana Castillo");
    const antes = servidor.pedidos.length;
    const buscador = screen.getByRole("searchbox", { name: "Buscar un crédito por cliente, documento, teléfono o código" });
    fireEvent.change(buscador, { target: { value: "8888" } });
    expect(clientes()).toStrictEqual(["Rosa Díaz"]);
    fireEvent.change(buscador, { target: { value: "c-3" } });
    expect(clientes()).toStrictEqual(["Luis Mejía"]);
    fireEvent.change(buscador, { target: { value: "nadie" } });
    expect(screen.getByText("Ningún crédito coincide con «nadie»")).toBeVisible();
    expect(screen.getByText("En la agenda de hoy se busca por nombre del cliente, teléfono, artículo o código del crédito.")).toBeVisible();
    const vacio = screen.getByText("Ningún crédito coincide con «nadie»").closest(".lista-vacia") as HTMLElement;
    await userEvent.click(within(vacio).getByRole("button", { name: "Borrar la búsqueda" }));
    expect(clientes()).toHaveLength(4);
    expect(buscador).toHaveFocus();
    // Far past the search's 300 ms pause: a request sent late is caught too.
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(servidor.pedidos.length).toBe(antes);
  });

  it("sin nada para hoy ofrece ver todos los créditos", async () => {
    const { lista } = servidorDeCobros();
    lista("||", () => ({ items: [credito("9", "Pedro Ríos")], siguiente: null, totales: TOTALES }));
    abrir();
    expect(await screen.findByText("Hoy no hay nada pendiente")).toBeVisible();
    await userEvent.click(screen.getByRole("button", { name: "Ver todos los créditos" }));
    expect(await screen.findByText("Pedro Ríos")).toBeVisible();
    expect(screen.getByRole("tab", { name: "Todos" })).toHaveAttribute("aria-selected", "true");
  });
});

it("la lista de una pestaña que llega tarde nunca se muestra bajo otra", async () => {
  const { lista } = servidorDeCobros();
  const todos = diferida<unknown>();
  lista("||", () => todos.promesa);
  lista("EN_MORA||", () => ({ items: [credito("5", "Carla Mora")], siguiente: null, totales: TOTALES }));
  abrir();
  await screen.findByText("Hoy no hay nada pendiente");
  await userEvent.click(screen.getByRole("tab", { name: "Todos" }));
  await userEvent.click(screen.getByRole("tab", { name: "En mora" }));
  await screen.findByText("Carla Mora");
  await act(async () => todos.resolver({ items: [credito("6", "Daniel Viejo")], siguiente: null, totales: TOTALES }));
  expect(clientes()).toStrictEqual(["Carla Mora"]);
  expect(screen.queryByText("Daniel Viejo")).toBeNull();
});

it("las flechas cambian de pestaña en ronda y llevan el foco", async () => {
  servidorDeCobros();
  abrir();
  const hoy = screen.getByRole("tab", { name: "Hoy" });
  hoy.focus();
  await userEvent.keyboard("{ArrowLeft}");
  const pagados = screen.getByRole("tab", { name: "Pagados" });
  expect(pagados).toHaveFocus();
  expect(pagados).toHaveAttribute("aria-selected", "true");
  expect(pagados).toHaveClass("filtro", "cerrado", "elegido");
  await userEvent.keyboard("{ArrowRight}");
  expect(hoy).toHaveFocus();
  expect(hoy).toHaveAttribute("tabindex", "0");
  expect(pagados).toHaveAttribute("tabindex", "-1");
});

describe("ver más créditos", () => {
  it("agrega solo los que no estaban, y una página de otra búsqueda no se mezcla", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { servidor, lista } = servidorDeCobros();
    const pagina2 = diferida<unknown>();
    lista("||", () => ({ items: [credito("1", "Ana Castillo"), credito("2", "Bruno Paz")], siguiente: "p2", totales: TOTALES }));
    lista("||p2", () => ({ items: [credito("2", "Bruno Paz"), credito("3", "Ciro Lara")], siguiente: "p3", totales: TOTALES }));
    lista("|zoe|", () => ({ items: [credito("7", "Zoe Ruiz")], siguiente: "z2", totales: TOTALES }));
    lista("|zoe|z2", () => pagina2.promesa);
    abrir();
    await userEvent.click(screen.getByRole("tab", { name: "Todos" }));
    await screen.findByText("Bruno Paz");
    await userEvent.click(screen.getByRole("button", { name: "Ver más créditos" }));
    await screen.findByText("Ciro Lara");
    expect(clientes()).toStrictEqual(["Ana Castillo", "Bruno Paz", "Ciro Lara"]);

    const buscador = screen.getByRole("searchbox", { name: "Buscar un crédito por cliente, documento, teléfono o código" });
    fireEvent.change(buscador, { target: { value: " zoe " } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    await screen.findByText("Zoe Ruiz");
    await userEvent.click(screen.getByRole("button", { name: "Ver más créditos" }));
    expect(screen.getByRole("button", { name: "Trayendo…" })).toBeDisabled();
    fireEvent.change(buscador, { target: { value: "" } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    await screen.findByText("Ana Castillo");
    await act(async () => pagina2.resolver({ items: [credito("8", "Zulema Otra")], siguiente: null, totales: TOTALES }));
    expect(clientes()).toStrictEqual(["Ana Castillo", "Bruno Paz"]);
    const pedidas = pedidosDe(servidor, "/api/creditos").map((p) => consulta(p));
    expect(pedidas).toContainEqual({ q: "zoe", cursor: "z2" });
  });

  it("una falla al traer más va a la línea de avisos y deja la lista", async () => {
    const { servidor, lista } = servidorDeCobros();
    lista("||", () => ({ items: [credito("1", "Ana Castillo")], siguiente: "p2", totales: TOTALES }));
    abrir();
    await userEvent.click(screen.getByRole("tab", { name: "Todos" }));
    await screen.findByText("Ana Castillo");
    servidor.contestar("GET", "/api/creditos", () => new Response(JSON.stringify({ error: "interno", mensaje: "Se cayó." }), { status: 500 }));
    await userEvent.click(screen.getByRole("button", { name: "Ver más créditos" }));
    expect(await screen.findByText("Se cayó.")).toBeVisible();
    expect(clientes()).toStrictEqual(["Ana Castillo"]);
  });
});

describe("la cabecera y las cifras por permiso", () => {
  it("quien solo ve su caja tiene «Mi caja» y sus dos cifras de cobro dicen «Tu caja»", async () => {
    servidorDeCobros();
    const props = abrir(["clientes.ver", "pagos.registrar", "caja.propia"]);
    const cifras = screen.getByLabelText("Resumen de cobros");
    await vi.waitFor(() => expect(Array.from(cifras.querySelectorAll(".cifra-detalle"), (d) => d.textContent)).toStrictEqual(["Tu caja", "Tu caja"]));
    expect(cifras.querySelector(".cifra-valor")!.textContent).toBe(formatearMonto(450000, "HN"));
    await userEvent.click(screen.getByRole("button", { name: "Mi caja" }));
    expect(props.alReportes).toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "Importar cartera" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Nueva venta al crédito" })).toBeNull();
  });

  it("el dueño ve «Reportes», importar, y la venta nueva apagada sin servidor con su motivo", async () => {
    servidorDeCobros();
    abrir([...TODOS_LOS_PERMISOS, "creditos.importar"], false);
    expect(screen.getByRole("button", { name: "Reportes" })).toBeEnabled();
    expect(screen.getByRole("button", { name: "Importar cartera" })).toBeEnabled();
    const nueva = screen.getByRole("button", { name: "Nueva venta al crédito" });
    expect(nueva).toBeDisabled();
    expect(nueva).toHaveAttribute("title", "Sin conexión con el servidor. Se puede apenas vuelva internet.");
    const cifras = screen.getByLabelText("Resumen de cobros");
    await vi.waitFor(() => expect(cifras).not.toHaveAttribute("aria-busy"));
    expect(cifras.querySelectorAll(".cifra-detalle")).toHaveLength(0);
  });

  it("sin los totales, las cifras dicen «Sin datos» en vez de esperar", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/reportes/agenda", () => AGENDA_VACIA);
    servidor.contestar("GET", "/api/creditos", () => new Response("{}", { status: 500 }));
    abrir();
    await screen.findByText("Hoy no hay nada pendiente");
    await vi.waitFor(() => expect(within(screen.getByLabelText("Resumen de cobros")).getAllByText("Sin datos")).toHaveLength(4));
  });
});

describe("las acciones de una fila", () => {
  const enMora = credito("1", "Ana Castillo");
  const pagado = credito("2", "Bruno Paz", { estadoCobro: "PAGADO", saldo: 0, vencido: 0, diasAtraso: 0, equipos: [{ id: "e2", nombre: "A05", estado: "activo", liberado: false }] });

  it("el botón de la fila: pagar, liberar o ver, según lo que el crédito ofrece", async () => {
    const { lista } = servidorDeCobros();
    lista("||", () => ({ items: [enMora, pagado], siguiente: null, totales: TOTALES }));
    const props = abrir();
    await userEvent.click(screen.getByRole("tab", { name: "Todos" }));
    await screen.findByText("Bruno Paz");
    await userEvent.click(within(filas()[1]!).getByRole("button", { name: "Liberar equipo" }));
    expect(props.alAbrirCredito).toHaveBeenCalledWith("2");
    await userEvent.click(within(filas()[0]!).getByRole("button", { name: "Registrar pago" }));
    expect(screen.getByRole("dialog", { name: "Registrar pago" })).toBeVisible();
    expect(props.alAbrirCredito).toHaveBeenCalledTimes(1);
  });

  it("un vendedor sin órdenes ve «Bloquear por mora» apagado con su motivo, y la gestión guardada deja su aviso 6 s", async () => {
    const { servidor, lista } = servidorDeCobros();
    lista("||", () => ({ items: [credito("1", "Ana Castillo", { equipos: [{ id: "e1", nombre: "A15", estado: "activo", liberado: false }] })], siguiente: null, totales: TOTALES }));
    servidor.contestar("POST", "/api/creditos/1/gestiones", () => ({ id: "g1", tipo: "LLAMADA", resultado: "NO_CONTESTA", createdAt: "x", registradoPor: { nombre: "M" } }));
    abrir(["clientes.ver", "pagos.registrar", "gestiones.registrar"]);
    await userEvent.click(screen.getByRole("tab", { name: "Todos" }));
    await screen.findByText("Ana Castillo");
    await userEvent.click(screen.getByRole("button", { name: "Más acciones para C-1" }));
    const bloquear = screen.getByRole("menuitem", { name: "Bloquear por mora" });
    expect(bloquear).toBeDisabled();
    expect(bloquear.closest("[title]")).toHaveAttribute("title", "Bloquear y desbloquear equipos lo hace un administrador.");
    expect(screen.queryByRole("menuitem", { name: "Anular el crédito" })).toBeDisabled();
    await userEvent.click(screen.getByRole("menuitem", { name: "Registrar gestión" }));
    const dialogo = screen.getByRole("dialog", { name: "Registrar gestión" });
    await userEvent.click(within(dialogo).getByRole("radio", { name: "No contestó" }));
    const antes = pedidosDe(servidor, "/api/creditos").length;
    // From here the clock moves only when the test moves it.
    vi.useFakeTimers();
    fireEvent.click(within(dialogo).getByRole("button", { name: "Guardar gestión" }));
    for (let i = 0; i < 20 && screen.queryByText("Gestión guardada.") === null; i++) await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText("Gestión guardada.")).toBeVisible();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(pedidosDe(servidor, "/api/creditos").length).toBeGreaterThan(antes);
    await act(() => vi.advanceTimersByTimeAsync(NOTA_DE_COBROS_MS - 1));
    expect(screen.getByText("Gestión guardada.")).toBeVisible();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.queryByText("Gestión guardada.")).toBeNull();
  });
});
