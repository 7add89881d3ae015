import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { HOY, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { PantallaCredito } from "./PantallaCredito";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const pago = (id: string, numero: number, anulado: unknown = null) => ({
  id,
  recibo: `R-00000${numero}`,
  numero,
  fecha: "2026-02-01",
  monto: 10000,
  metodo: "EFECTIVO",
  registradoPor: { id: "u1", nombre: "Marta" },
  registradoAt: `2026-02-0${numero}T10:00:00.000Z`,
  anulado,
});

function creditoCrudo(cambios: Record<string, unknown> = {}) {
  return {
    id: "c1",
    codigo: "C-0007",
    cliente: { id: "k1", nombre: "Ana Castillo", telefono: "9999-8888" },
    articulo: "Samsung A15",
    fechaVenta: "2026-01-05",
    estado: "ACTIVO",
    estadoCobro: "AL_DIA",
    saldo: 50000,
    total: 70000,
    vencido: 0,
    diasAtraso: 0,
    proximoVence: "2026-03-20",
    proximoMonto: 10000,
    equipos: [],
    numeroCuotas: 7,
    frecuencia: "MENSUAL",
    montoCuota: 10000,
    totales: { pagado: 20000, saldoInicial: 0, descontado: 0, recargos: 0, recargosPendientes: 0, condonado: 0 },
    cuotas: [{ numero: 1, vence: "2026-02-05", monto: 10000, pagado: 10000, saldo: 0, estado: "PAGADA" }],
    pagos: [pago("p1", 1), pago("p2", 2)],
    ajustes: [],
    gestiones: [],
    ...cambios,
  };
}

function abrir(credito: unknown, { liquidacion, equipos = [] }: { liquidacion?: unknown; equipos?: unknown[] } = {}) {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/creditos/c1", () => credito);
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: { id: "k1", nombre: "Ana Castillo", documento: "0801-1990-00001" }, creditos: [] }));
  servidor.contestar("GET", "/api/devices", () => equipos);
  if (liquidacion !== undefined) servidor.contestar("GET", "/api/creditos/c1/liquidacion", () => liquidacion);
  const props = { alVolver: vi.fn(), alAbrirCliente: vi.fn(), alAbrirCredito: vi.fn(), alVerEquipos: vi.fn() };
  const { unmount } = render(<PantallaCredito sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} creditoId="c1" hayServidor {...props} />);
  return { servidor, props, cerrar: unmount };
}

const menu = async () => {
  await userEvent.click(await screen.findByRole("button", { name: "Más acciones del crédito" }));
  return screen.getAllByRole("menuitem").map((i) => i.textContent);
};

describe("un crédito anulado", () => {
  it("dice cuándo y por qué, sus pagos no se anulan y el menú no ofrece anular", async () => {
    abrir(creditoCrudo({ estadoCobro: "ANULADO", anulado: { en: `${HOY}T15:00:00.000Z`, motivo: "se cargó dos veces" }, pagos: [pago("p1", 1, { en: "x", motivo: "duplicado" })] }));
    expect(await screen.findByText("Anulado el 11 mar 2026: se cargó dos veces")).toBeVisible();
    const pagos = screen.getByRole("region", { name: "Pagos" });
    expect(within(pagos).queryByRole("button", { name: "Anular" })).toBeNull();
    expect(within(pagos).getByText("Anulado")).toBeVisible();
    expect(await menu()).not.toContain("Anular el crédito");
  });
});

it("un crédito abierto: el pago más nuevo primero, cada uno con Anular, y el menú completo en su orden", async () => {
  abrir(creditoCrudo());
  const pagos = await screen.findByRole("region", { name: "Pagos" });
  const recibos = within(pagos).getAllByRole("row").slice(1).map((f) => f.querySelector("td")!.textContent);
  expect(recibos).toStrictEqual(["R-000002", "R-000001"]);
  expect(within(pagos).getAllByRole("button", { name: "Anular" })).toHaveLength(2);
  expect(await menu()).toStrictEqual([
    "Descontar del saldo",
    "Liquidar (pagar todo hoy)",
    "Reestructurar",
    "Recordatorio por WhatsApp",
    "Editar el crédito",
    "Anular el crédito",
  ]);
  expect(screen.getByRole("menuitem", { name: "Anular el crédito" })).toBeDisabled();
});

it("liquidar sin nada que cobrar ni perdonar no se puede mandar", async () => {
  abrir(creditoCrudo(), { liquidacion: { saldo: 0, cargoNoDevengado: 0, montoParaLiquidar: 0 } });
  await menu();
  await userEvent.click(screen.getByRole("menuitem", { name: "Liquidar (pagar todo hoy)" }));
  const dialogo = screen.getByRole("dialog", { name: "Liquidar el crédito" });
  expect(await within(dialogo).findByText("Para liquidar hoy")).toBeVisible();
  expect(within(dialogo).getByRole("button", { name: "Liquidar" })).toBeDisabled();
});

it("reestructurar: la tasa sobre el saldo sugiere «Ej. 5»", async () => {
  abrir(creditoCrudo());
  await menu();
  await userEvent.click(screen.getByRole("menuitem", { name: "Reestructurar" }));
  const dialogo = screen.getByRole("dialog", { name: "Reestructurar el crédito" });
  await userEvent.click(within(dialogo).getByRole("radio", { name: "Tasa" }));
  expect(within(dialogo).getByLabelText("Tasa sobre el saldo (%)")).toHaveAttribute("placeholder", "Ej. 5");
});

it("pagado con su único equipo liberándose: la banda lo dice y no ofrece liberar otra vez", async () => {
  const equipo = { id: "e1", nombre: "Galaxy", estado: "activo", liberado: false };
  abrir(creditoCrudo({ estadoCobro: "PAGADO", saldo: 0, equipos: [equipo] }), { equipos: [{ id: "e1", etiqueta: "Galaxy", releasePending: true }] });
  expect(await screen.findByText("Terminó de pagar. La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.")).toBeVisible();
  expect(screen.queryByRole("button", { name: "Liberar el equipo" })).toBeNull();
  expect(screen.queryByRole("button", { name: "Liberar" })).toBeNull();
});

describe("el equipo después de una orden", () => {
  const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
  const galaxy = { id: "e1", nombre: "Galaxy", estado: "activo", liberado: false };
  const enLaLista = (deseado: string, reportado: string, cambios: Record<string, unknown> = {}) => [
    { id: "e1", etiqueta: "Galaxy", desiredState: deseado, reportedState: reportado, stale: false, ...cambios },
  ];
  const pedidosDeEquipos = (servidor: ReturnType<typeof abrir>["servidor"]) => servidor.pedidos.filter((p) => p.ruta === "/api/devices").length;
  const pedidosDelCredito = (servidor: ReturnType<typeof abrir>["servidor"]) => servidor.pedidos.filter((p) => p.ruta === "/api/creditos/c1").length;

  const chip = () => within(screen.getByRole("region", { name: "Equipo" })).getByRole("img").textContent;
  const LIBERANDOSE = "La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.";

  // While a phone of the credit has an order on its way, the screen asks the
  // device list again until the phone has applied it, and then stops.
  it.each([
    ["un desbloqueo que el teléfono está aplicando", enLaLista("ACTIVE", "RESTRICTED"), "Aplicando…", enLaLista("ACTIVE", "ACTIVE"), "Activo"],
    ["un bloqueo a un teléfono sin señal", enLaLista("RESTRICTED", "ACTIVE", { stale: true }), "Orden en espera", enLaLista("RESTRICTED", "RESTRICTED"), "Restringido"],
    ["una liberación en camino", enLaLista("ACTIVE", "ACTIVE", { releasePending: true }), LIBERANDOSE, enLaLista("ACTIVE", "ACTIVE", { releasedAt: "2026-03-11T15:00:00.000Z" }), "Equipo liberado"],
  ])("%s: la tarjeta lo sigue hasta que el teléfono lo aplica, y entonces deja de preguntar", async (_caso, antes, enCamino, despues, aplicado) => {
    vi.useFakeTimers();
    const { servidor } = abrir(creditoCrudo({ equipos: [galaxy] }), { equipos: antes });
    const tarjeta = () => within(screen.getByRole("region", { name: "Equipo" }));
    await pasar(0);
    expect(tarjeta().getByText(enCamino)).toBeVisible();
    expect(pedidosDeEquipos(servidor)).toBe(1);
    await pasar(2_499);
    expect(pedidosDeEquipos(servidor)).toBe(1);
    await pasar(1);
    expect(pedidosDeEquipos(servidor)).toBe(2);
    expect(tarjeta().getByText(enCamino)).toBeVisible();
    expect(pedidosDelCredito(servidor)).toBe(1);
    servidor.contestar("GET", "/api/devices", () => despues);
    await pasar(2_500);
    expect(tarjeta().queryByText(enCamino)).toBeNull();
    expect(tarjeta().getByText(aplicado)).toBeVisible();
    // The order's end asks for the credit once more, with its device list.
    expect(pedidosDelCredito(servidor)).toBe(2);
    expect(pedidosDeEquipos(servidor)).toBe(4);
    const pedidos = servidor.pedidos.length;
    await pasar(10 * 60_000);
    expect(servidor.pedidos.length).toBe(pedidos);
  });

  // The phone applies the release of a paid credit: the credit's own record
  // of it is asked again, so the band and the actions stop offering it; the
  // device list's word is enough while that record has not caught up.
  it.each([
    ["el crédito ya lo registra", true],
    ["el crédito todavía no lo registra", false],
  ])("una liberación aplicada, %s: la banda dice liberado y ya no ofrece liberar", async (_caso, registrado) => {
    vi.useFakeTimers();
    const pagado = (liberado: boolean) =>
      creditoCrudo({ estadoCobro: "PAGADO", saldo: 0, proximoVence: null, proximoMonto: null, equipos: [{ ...galaxy, liberado }] });
    const { servidor } = abrir(pagado(false), { equipos: enLaLista("ACTIVE", "ACTIVE", { releasePending: true }) });
    await pasar(0);
    expect(screen.getByText(`Terminó de pagar. ${LIBERANDOSE}`)).toBeVisible();
    servidor.contestar("GET", "/api/devices", () => enLaLista("ACTIVE", "ACTIVE", { releasedAt: "2026-03-11T15:00:00.000Z" }));
    servidor.contestar("GET", "/api/creditos/c1", () => pagado(registrado));
    await pasar(2_500);
    expect(screen.getByText("Terminó de pagar. El equipo ya está liberado.")).toBeVisible();
    expect(screen.queryByText(/sigue administrado/)).toBeNull();
    expect(screen.queryByRole("button", { name: /^Liberar/ })).toBeNull();
  });

  it("una orden que no llega se sigue al paso de la lista de equipos después del primer minuto, hasta salir de la pantalla", async () => {
    vi.useFakeTimers();
    const { servidor, cerrar } = abrir(creditoCrudo({ equipos: [galaxy] }), { equipos: enLaLista("RESTRICTED", "ACTIVE") });
    await pasar(0);
    expect(chip()).toBe("Aplicando…");
    for (let vuelta = 1; vuelta <= 24; vuelta++) await pasar(2_500);
    expect(pedidosDeEquipos(servidor)).toBe(25);
    await pasar(19_999);
    expect(pedidosDeEquipos(servidor)).toBe(25);
    await pasar(1);
    expect(pedidosDeEquipos(servidor)).toBe(26);
    expect(chip()).toBe("Aplicando…");
    cerrar();
    await pasar(10 * 60_000);
    expect(pedidosDeEquipos(servidor)).toBe(26);
  });
});

describe("pagado con el teléfono todavía bloqueado", () => {
  const POR_MORA = "Bloqueado por mora. Ya no tiene cuotas vencidas: el próximo pago no lo desbloquea solo. Si ya corresponde, desbloquealo desde acá.";
  const pagado = (equipo: Record<string, unknown>) =>
    creditoCrudo({ estadoCobro: "PAGADO", saldo: 0, proximoVence: null, proximoMonto: null, equipos: [{ id: "e1", nombre: "Galaxy", liberado: false, ...equipo }] });

  // Only a lock for arrears has a note; a lock sent by hand has the unlock alone.
  it.each<[string, Record<string, unknown>, Record<string, unknown>, string | null, boolean]>([
    ["un bloqueo a mano, en camino", { estado: "restringido" }, { desiredState: "RESTRICTED", reportedState: "ACTIVE" }, null, true],
    ["un bloqueo a mano a un teléfono sin señal", { estado: "sin-senal" }, { desiredState: "RESTRICTED", reportedState: "ACTIVE", stale: true }, null, true],
    ["bloqueado por mora: la nota de la mora", { estado: "restringido", bloqueadoPorMora: true }, { desiredState: "RESTRICTED", reportedState: "RESTRICTED", bloqueadoPorMora: true }, POR_MORA, true],
    ["ya desbloqueado", { estado: "activo" }, { desiredState: "ACTIVE", reportedState: "ACTIVE" }, null, false],
    ["con la liberación en camino", { estado: "restringido" }, { desiredState: "RESTRICTED", reportedState: "RESTRICTED", releasePending: true }, null, true],
  ])("%s", async (_caso, equipo, enLista, nota, desbloquea) => {
    abrir(pagado(equipo), { equipos: [{ id: "e1", etiqueta: "Galaxy", model: "SM-A155M", stale: false, ...enLista }] });
    const tarjeta = await screen.findByRole("region", { name: "Equipo" });
    // The device list has come: the card shows the model it knows.
    await within(tarjeta).findByText("SM-A155M");
    expect(tarjeta.querySelector(".nota-bloqueo")?.textContent ?? null).toBe(nota);
    expect(within(tarjeta).queryByRole("button", { name: "Desbloquear el equipo" })?.hasAttribute("disabled") ?? null).toBe(desbloquea ? false : null);
  });
});

it("sin poder abrirlo: el motivo, reintentar y volver", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/creditos/c1", () => respuestaJson({ error: "no_encontrado", mensaje: "Ese crédito no existe." }, 404));
  const alVolver = vi.fn();
  render(<PantallaCredito sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} creditoId="c1" hayServidor alVolver={alVolver} alAbrirCliente={vi.fn()} alAbrirCredito={vi.fn()} alVerEquipos={vi.fn()} />);
  expect(await screen.findByText("No se pudo abrir el crédito")).toBeVisible();
  expect(screen.getByText("Ese crédito no existe.")).toBeVisible();
  servidor.contestar("GET", "/api/creditos/c1", () => creditoCrudo());
  await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
  expect(await screen.findByRole("region", { name: "Plan de cuotas" })).toBeVisible();
  await userEvent.click(screen.getByRole("button", { name: "Volver" }));
  expect(alVolver).toHaveBeenCalled();
});
