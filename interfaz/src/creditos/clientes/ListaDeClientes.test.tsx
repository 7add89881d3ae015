import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { ListaDeClientes } from "./ListaDeClientes";
import { resumenDeClientes } from "./useListaDeClientes";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

const cliente = (id: string, nombre: string, extra: Record<string, unknown> = {}) => ({ id, nombre, createdAt: "2026-01-10T02:30:00.000Z", ...extra });

function diferida<T>() {
  let resolver!: (v: T) => void;
  const promesa = new Promise<T>((si) => (resolver = si));
  return { promesa, resolver };
}

const consultas = (servidor: ServidorFalso) => servidor.pedidos.filter((p) => p.ruta.startsWith("/api/clientes")).map((p) => p.ruta);
const filas = () => within(screen.getByRole("grid", { name: "Clientes" })).getAllByRole("row").slice(1);
const nombres = () => filas().map((f) => f.querySelector(".cliente-nombre")!.textContent);

function abrir(permisos: readonly string[] = TODOS_LOS_PERMISOS, hayServidor = true) {
  const props = { alAbrirCliente: vi.fn(), alNuevaVenta: vi.fn() };
  const vista = render(<ListaDeClientes sesion={sesionDePrueba(permisos)} hayServidor={hayServidor} {...props} />);
  return { ...props, ...vista };
}

describe("el resumen bajo el título", () => {
  const base = { items: [], siguiente: null, consulta: "", cargando: false, error: null };
  const n = (k: number) => Array.from({ length: k }, (_, i) => ({ id: `k${i}` })) as never[];
  it.each<[string, Partial<Parameters<typeof resumenDeClientes>[0]>, string]>([
    ["cargando la primera vez", { cargando: true }, "Buscando…"],
    ["cargando con clientes en pantalla", { cargando: true, items: n(2) }, "2 clientes"],
    ["una falla sin clientes", { error: "x" }, ""],
    ["sin clientes", {}, "Todavía no hay clientes"],
    ["uno", { items: n(1) }, "1 cliente"],
    ["uno y hay más", { items: n(1), siguiente: "p2" }, "1 cliente (hay más)"],
    ["varios y hay más", { items: n(30), siguiente: "p2" }, "Los primeros 30 clientes"],
    ["una búsqueda sin nada", { consulta: "zz" }, "Nada para «zz»"],
    ["una búsqueda con uno", { consulta: "ana", items: n(1) }, "1 resultado para «ana»"],
    ["una búsqueda con uno y más", { consulta: "ana", items: n(1), siguiente: "p2" }, "1 resultado para «ana» (hay más)"],
    ["una búsqueda con varios y más", { consulta: "ana", items: n(3), siguiente: "p2" }, "Los primeros 3 resultados para «ana»"],
  ])("%s", (_caso, cambios, texto) => {
    expect(resumenDeClientes({ ...base, ...cambios })).toBe(texto);
  });
});

it("una búsqueda escrita rápido manda un pedido a los 300 ms, y la respuesta vieja se descarta", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  const respuestas = new Map<string, ReturnType<typeof diferida<unknown>>>();
  servidor.contestar("GET", "/api/clientes", ({ ruta }) => {
    const d = diferida<unknown>();
    respuestas.set(new URL(ruta, "http://x").searchParams.get("q") ?? "", d);
    return d.promesa;
  });
  abrir();
  await act(async () => respuestas.get("")!.resolver({ items: [cliente("k1", "Ana Castillo"), cliente("k2", "José Peña")] }));
  const buscador = screen.getByRole("searchbox", { name: "Buscar un cliente por nombre, documento o teléfono" });
  for (const texto of ["a", "an", "ana"]) {
    fireEvent.change(buscador, { target: { value: texto } });
    await act(() => vi.advanceTimersByTimeAsync(100));
  }
  expect(consultas(servidor)).toStrictEqual(["/api/clientes"]);
  await act(() => vi.advanceTimersByTimeAsync(200));
  expect(consultas(servidor)).toStrictEqual(["/api/clientes", "/api/clientes?q=ana"]);
  fireEvent.change(buscador, { target: { value: "jose" } });
  await act(() => vi.advanceTimersByTimeAsync(300));
  await act(async () => respuestas.get("jose")!.resolver({ items: [cliente("k2", "José Peña")] }));
  await act(async () => respuestas.get("ana")!.resolver({ items: [cliente("k1", "Ana Castillo")] }));
  expect(nombres()).toStrictEqual(["José Peña"]);
  expect(screen.getByText("1 resultado para «jose»")).toBeVisible();
});

it("«Ver más clientes» agrega solo los que no estaban, y se va cuando no hay más", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes", ({ ruta }) =>
    ruta.includes("cursor=p2")
      ? { items: [cliente("k2", "Beto"), cliente("k3", "Carla")], siguiente: null }
      : { items: [cliente("k1", "Ana"), cliente("k2", "Beto")], siguiente: "p2" },
  );
  abrir();
  await screen.findByText("Los primeros 2 clientes");
  await userEvent.click(screen.getByRole("button", { name: "Ver más clientes" }));
  await screen.findByText("3 clientes");
  expect(nombres()).toStrictEqual(["Ana", "Beto", "Carla"]);
  expect(screen.queryByRole("button", { name: "Ver más clientes" })).toBeNull();
});

it("una página siguiente que falla deja la lista y su error al pie, con el botón para volver a pedirla", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes", ({ ruta }) =>
    ruta.includes("cursor=p2") ? respuestaJson({ error: "x", mensaje: "El servidor se cayó." }, 503) : { items: [cliente("k1", "Ana")], siguiente: "p2" },
  );
  abrir();
  await screen.findByText("1 cliente (hay más)");
  await userEvent.click(screen.getByRole("button", { name: "Ver más clientes" }));
  expect(await screen.findByText("El servidor se cayó.")).toBeVisible();
  expect(nombres()).toStrictEqual(["Ana"]);
  expect(screen.getByRole("button", { name: "Ver más clientes" })).toBeEnabled();
});

describe("la lista vacía", () => {
  it("sin clientes invita a agregar el primero, que abre su ficha al guardarlo", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", () => ({ items: [] }));
    servidor.contestar("POST", "/api/clientes", ({ cuerpo }) => ({ ...(cuerpo as object), id: "k-nuevo" }));
    const { alAbrirCliente } = abrir();
    await screen.findByText("Todavía no hay clientes", { selector: ".lista-vacia-titulo" });
    await userEvent.click(screen.getByRole("button", { name: "Agregar el primero" }));
    await escribir(screen.getByLabelText("Nombre completo"), "Rosa Martínez");
    await userEvent.click(screen.getByRole("button", { name: "Crear cliente" }));
    await vi.waitFor(() => expect(alAbrirCliente).toHaveBeenCalledWith("k-nuevo"));
  });

  it("una búsqueda sin resultados se borra desde la lista vacía", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", ({ ruta }) => (ruta.includes("q=") ? { items: [] } : { items: [cliente("k1", "Ana")] }));
    abrir();
    await screen.findByText("1 cliente");
    await userEvent.type(screen.getByRole("searchbox"), "zzz");
    const vacia = (await screen.findByText("Nadie coincide con «zzz»")).closest<HTMLElement>(".lista-vacia")!;
    expect(vacia).toHaveTextContent("Se busca por nombre (con o sin tildes), documento o teléfono.");
    await userEvent.click(within(vacia).getByRole("button", { name: "Borrar la búsqueda" }));
    expect(screen.getByRole("searchbox")).toHaveValue("");
    await screen.findByText("1 cliente");
  });

  it("una falla sin clientes se reintenta", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", () => respuestaJson({ error: "x", mensaje: "Sin base de datos." }, 503));
    abrir();
    expect(await screen.findByText("No se pudo traer la lista")).toBeVisible();
    expect(screen.getByText("Sin base de datos.")).toBeVisible();
    servidor.contestar("GET", "/api/clientes", () => ({ items: [cliente("k1", "Ana")] }));
    await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    await screen.findByText("1 cliente");
  });

  it("sin permiso para editar no ofrece crear", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", () => ({ items: [] }));
    abrir(["clientes.ver"]);
    await screen.findByText("Todavía no hay clientes", { selector: ".lista-vacia-titulo" });
    expect(screen.queryByRole("button", { name: "Agregar el primero" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Nuevo cliente" })).toBeNull();
  });
});

describe("las filas", () => {
  it("muestran lo que falta, abren la ficha y la venta es de quien puede vender", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", () => ({
      items: [
        cliente("k1", "Ana Castillo", { documento: "0801-1990-12345", telefono: "9999-8888", telefono2: "2233-4455", referencias: [{ nombre: "Luis", telefono: "1234567" }] }),
        cliente("k2", "José Peña"),
      ],
    }));
    const { alAbrirCliente, alNuevaVenta } = abrir();
    await screen.findByText("2 clientes");
    const [ana, jose] = filas();
    const celdas = (fila: HTMLElement) => within(fila).getAllByRole("gridcell").map((c) => c.textContent);
    // Created at 02:30 UTC on 10 January: still the 9th in the business's zone.
    expect(celdas(ana!)).toStrictEqual(["AbrirAAna Castillo0801-1990-12345", "9999-88882233-4455", "1", "9 ene 2026", "Nueva venta"]);
    expect(celdas(jose!)).toStrictEqual(["AbrirJJosé PeñaSin documento", "Sin teléfono", "Ninguna", "9 ene 2026", "Nueva venta"]);
    await userEvent.click(within(jose!).getByRole("button", { name: "Nueva venta" }));
    expect(alNuevaVenta).toHaveBeenCalledWith("k2");
    expect(alAbrirCliente).not.toHaveBeenCalled();
    await userEvent.click(within(ana!).getByText("Ana Castillo"));
    expect(alAbrirCliente).toHaveBeenCalledWith("k1");
  });

  it.each<[string, string[], boolean, boolean | null]>([
    ["sin permiso de venta no hay botón", ["clientes.ver"], true, null],
    ["sin servidor el botón queda apagado", TODOS_LOS_PERMISOS, false, false],
  ])("%s", async (_caso, permisos, hayServidor, habilitado) => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/clientes", () => ({ items: [cliente("k1", "Ana")] }));
    abrir(permisos, hayServidor);
    await screen.findByText("1 cliente");
    const boton = within(filas()[0]!).queryByRole("button", { name: "Nueva venta" });
    if (habilitado === null) expect(boton).toBeNull();
    else expect(boton).toHaveProperty("disabled", !habilitado);
  });
});

it("cuando vuelve el servidor la lista se pide de nuevo", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes", () => ({ items: [cliente("k1", "Ana")] }));
  const { rerender, ...props } = abrir(TODOS_LOS_PERMISOS, false);
  await screen.findByText("1 cliente");
  rerender(<ListaDeClientes sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} hayServidor {...props} />);
  await vi.waitFor(() => expect(consultas(servidor)).toHaveLength(2));
});
