import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { PestanaCaja } from "./PestanaCaja";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  document.body.innerHTML = "";
});

const pago = (id: string, quien: { id: string; nombre: string }, monto: number, extra: Record<string, unknown> = {}) => ({
  id,
  recibo: `R-00000${id.slice(1)}`,
  fecha: "2026-03-11",
  registradoAt: "2026-03-11T20:05:00.000Z",
  cliente: { nombre: "Rosa Martínez" },
  creditoId: "c7",
  creditoCodigo: "C-0007",
  metodo: "EFECTIVO",
  registradoPor: quien,
  monto,
  anulado: false,
  ...extra,
});
const KEVIN = { id: "u-kevin", nombre: "Kevin Mejía" };
const ANA = { id: "u-ana", nombre: "Ángela Ruiz" };
const CAJA = {
  desde: "2026-03-11",
  hasta: "2026-03-11",
  total: 80000,
  porMetodo: [{ metodo: "EFECTIVO", cantidad: 2, monto: 80000 }],
  porUsuario: [{ usuario: KEVIN, cantidad: 1, monto: 30000 }, { usuario: ANA, cantidad: 1, monto: 50000 }],
  primas: { cantidad: 0, monto: 0 },
  anulaciones: { cantidad: 1, monto: 10000 },
  pagos: [pago("p1", KEVIN, 30000), pago("p2", ANA, 50000), pago("p3", KEVIN, 10000, { anulado: true })],
};

const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const pedidosDeCaja = (s: ServidorFalso) => s.pedidos.filter((p) => p.ruta.startsWith("/api/reportes/caja")).map((p) => p.ruta);

function abrir(permisos: readonly string[] = TODOS_LOS_PERMISOS) {
  const alAbrirCredito = vi.fn();
  render(<PestanaCaja sesion={sesionDePrueba(permisos)} alAbrirCredito={alAbrirCredito} />);
  return alAbrirCredito;
}

it("pide la caja 250 ms después del último cambio y descarta la respuesta vieja", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  const pendientes = new Map<string, (v: unknown) => void>();
  servidor.contestar("GET", "/api/reportes/caja", ({ ruta }) => new Promise((listo) => pendientes.set(new URL(ruta, "http://x").searchParams.get("desde")!, listo)));
  servidor.contestar("GET", "/api/usuarios", () => []);
  abrir();
  await pasar(249);
  expect(pedidosDeCaja(servidor)).toStrictEqual([]);
  await pasar(1);
  expect(pedidosDeCaja(servidor)).toStrictEqual(["/api/reportes/caja?desde=2026-03-11&hasta=2026-03-11"]);
  fireEvent.click(screen.getByRole("radio", { name: "Ayer" }));
  fireEvent.click(screen.getByRole("radio", { name: "Esta semana" }));
  await pasar(250);
  expect(pedidosDeCaja(servidor)).toStrictEqual([
    "/api/reportes/caja?desde=2026-03-11&hasta=2026-03-11",
    "/api/reportes/caja?desde=2026-03-09&hasta=2026-03-11",
  ]);
  await act(async () => pendientes.get("2026-03-09")!({ ...CAJA, desde: "2026-03-09", total: 120000 }));
  await act(async () => pendientes.get("2026-03-11")!(CAJA));
  expect(screen.getByText("Entró en caja · 9 mar 2026 al 11 mar 2026")).toBeVisible();
  expect(document.querySelector(".caja-monto")!.textContent).toBe("L\u00a01,200.00");
});

it("un período que no se puede pedir se dice y no se pide", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/caja", () => CAJA);
  servidor.contestar("GET", "/api/usuarios", () => []);
  abrir();
  await pasar(250);
  fireEvent.change(screen.getByLabelText("Desde"), { target: { value: "2025-03-10" } });
  await pasar(1000);
  expect(screen.getByRole("alert")).toHaveTextContent("Elegí como mucho un año. Para más tiempo, usá Exportar.");
  expect(screen.getByRole("alert")).toHaveClass("caja-problema");
  expect(pedidosDeCaja(servidor)).toHaveLength(1);
});

describe("de quién es la caja", () => {
  it("el negocio entero: por persona, quién cobró cada pago y la elección ordenada en castellano", async () => {
    vi.useFakeTimers();
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/reportes/caja", () => CAJA);
    servidor.contestar("GET", "/api/usuarios", () => [{ id: "u-zoe", nombre: "", correo: "zoe@tienda.hn" }, { id: "u-kevin", nombre: "Kevin Mejía" }]);
    const alAbrirCredito = abrir();
    await pasar(250);
    const opciones = Array.from((screen.getByLabelText("Quién cobró") as HTMLSelectElement).options, (o) => o.textContent);
    expect(opciones).toStrictEqual(["Todo el negocio", "Ángela Ruiz", "Kevin Mejía", "zoe@tienda.hn"]);
    expect(screen.getByRole("region", { name: "Por persona" })).toHaveTextContent("Kevin Mejía1 cobro");
    expect(screen.getByText("2 pagos y 0 primas de ventas")).toBeVisible();
    const filas = within(screen.getByRole("region", { name: "Pagos" })).getAllByRole("row").slice(1);
    const celdas = (fila: HTMLElement) => within(fila).getAllByRole("cell").map((c) => c.textContent!.replaceAll("\u00a0", " "));
    // Registered at 20:05 UTC: 14:05 in the business's zone.
    expect(filas.map(celdas)).toStrictEqual([
      ["R-000001", "11 mar 2026 14:05", "Rosa Martínez", "C-0007", "Efectivo", "Kevin Mejía", "L 300.00"],
      ["R-000002", "11 mar 2026 14:05", "Rosa Martínez", "C-0007", "Efectivo", "Ángela Ruiz", "L 500.00"],
      ["R-000003", "11 mar 2026 14:05", "Rosa Martínez", "C-0007", "EfectivoAnulado", "Kevin Mejía", "L 100.00"],
    ]);
    expect(filas[2]).toHaveClass("anulado");
    fireEvent.click(within(filas[0]!).getByRole("button", { name: "Abrir el crédito C-0007" }));
    expect(alAbrirCredito).toHaveBeenCalledWith("c7");
    fireEvent.change(screen.getByLabelText("Quién cobró"), { target: { value: "u-kevin" } });
    await pasar(250);
    expect(pedidosDeCaja(servidor).at(-1)).toBe("/api/reportes/caja?desde=2026-03-11&hasta=2026-03-11&usuarioId=u-kevin");
  });

  it("la propia: siempre con su id, sin elección, sin por persona ni quién cobró", async () => {
    vi.useFakeTimers();
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/reportes/caja", () => ({ ...CAJA, porUsuario: [{ usuario: { id: "u1", nombre: "Marta" }, cantidad: 2, monto: 80000 }] }));
    abrir(["caja.propia", "clientes.ver"]);
    await pasar(250);
    expect(pedidosDeCaja(servidor)).toStrictEqual(["/api/reportes/caja?desde=2026-03-11&hasta=2026-03-11&usuarioId=u1"]);
    expect(screen.queryByLabelText("Quién cobró")).toBeNull();
    expect(screen.queryByRole("region", { name: "Por persona" })).toBeNull();
    expect(screen.getByText("Cobraste · 11 mar 2026")).toBeVisible();
    expect(screen.queryByRole("columnheader", { name: "Cobró" })).toBeNull();
    expect(servidor.pedidos.some((p) => p.ruta.startsWith("/api/usuarios"))).toBe(false);
  });
});

it("una falla deja los datos con su mensaje; sin datos, ofrece reintentar", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/caja", () => respuestaJson({ error: "x", mensaje: "La caja no contesta." }, 503));
  servidor.contestar("GET", "/api/usuarios", () => []);
  abrir();
  await pasar(250);
  expect(screen.getByText("No se pudo traer la caja")).toBeVisible();
  servidor.contestar("GET", "/api/reportes/caja", () => CAJA);
  fireEvent.click(screen.getByRole("button", { name: "Reintentar" }));
  await pasar(0);
  expect(screen.getByText("2 pagos y 0 primas de ventas")).toBeVisible();
  servidor.contestar("GET", "/api/reportes/caja", () => respuestaJson({ error: "x", mensaje: "La caja no contesta." }, 503));
  fireEvent.click(screen.getByRole("radio", { name: "Ayer" }));
  await pasar(250);
  expect(screen.getByRole("alert")).toHaveTextContent("La caja no contesta.");
  expect(screen.getByText("2 pagos y 0 primas de ventas")).toBeVisible();
});

it("«Imprimir cierre» imprime la hoja del período en un marco", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/caja", () => CAJA);
  servidor.contestar("GET", "/api/usuarios", () => []);
  abrir();
  expect(screen.getByRole("button", { name: "Imprimir cierre" })).toBeDisabled();
  await pasar(250);
  fireEvent.click(screen.getByRole("button", { name: "Imprimir cierre" }));
  const marco = document.querySelector("iframe")!;
  expect(marco.srcdoc).toContain("<h1>Cierre de caja</h1>");
  expect(marco.srcdoc).toContain("11 mar 2026 · Todo el negocio");
});
