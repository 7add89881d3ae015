import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { leerSesion, type Sesion } from "../peticiones/sesion/sesion";
import type { EstadoActualizacion } from "./actualizacion/usarActualizacion";
import { RECARGA_TRAS_ACCION_MS } from "./useEquipos";
import { VentanaPrograma } from "./VentanaPrograma";

const TODOS = ["equipos.ver", "equipos.alta", "equipos.ordenes", "equipos.liberar", "equipos.renombrar", "clientes.ver"];
const sesionCon = (permisos: string[]) =>
  leerSesion({
    usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol: "DUENO" },
    negocio: { id: "n1", nombre: "Centro", correoVerificado: true, hoy: "2026-03-10" },
    permisos,
  });
const SIN_ACTUALIZACION: EstadoActualizacion = {
  info: null, mostrar: "nada", abierta: false, fase: "reposo", progreso: null, error: null,
  abrir: () => {}, cerrar: () => {}, omitir: () => {}, instalar: () => {},
};

interface Pedido {
  ruta: string;
  metodo: string;
  cuerpo: unknown;
}

let falso: PuenteFalso;
let flota: Record<string, unknown>[];
// Scripted answers of the back end by "METHOD route"; the list by default.
let rutas: Record<string, (p: Pedido) => { estado: number; cuerpo: string } | Promise<never>>;
const ok = (cuerpo: unknown, estado = 200) => ({ estado, cuerpo: JSON.stringify(cuerpo) });

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
});
beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse("2026-03-10T12:00:00Z"), toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
  const reciente = new Date(Date.now() - 60_000).toISOString();
  flota = [
    { id: "a", nombre: "Ana", lastSeenAt: reciente, desiredState: "ACTIVE", reportedState: "ACTIVE", consentimiento: { firmado: true, localizacion: false } },
    { id: "s", nombre: "Silencio", lastSeenAt: "2026-03-01T10:00:00Z", desiredState: "ACTIVE", reportedState: "ACTIVE" },
  ];
  rutas = {};
  falso = instalarPuenteFalso();
  falso.contestar("peticion_api", (args) => {
    const pedido = { ruta: String(args.ruta), metodo: String(args.metodo), cuerpo: args.cuerpo === null ? undefined : JSON.parse(String(args.cuerpo)) };
    const guion = rutas[`${pedido.metodo} ${pedido.ruta}`];
    if (guion !== undefined) return guion(pedido);
    if (pedido.metodo === "GET" && pedido.ruta === "/api/devices") return ok(flota);
    return ok({ error: "sin_ruta" }, 404);
  });
  falso.contestar("listar_telefonos", () => []);
  falso.contestar("ritmo_vigilante", () => null);
  falso.contestar("diario_registrar", () => null);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const pedidos = (metodo: string, ruta: string) =>
  falso.llamadas("peticion_api").filter((a) => a.metodo === metodo && a.ruta === ruta).map((a) => (a.cuerpo === null ? undefined : JSON.parse(String(a.cuerpo))));
const fila = (nombre: string) => screen.getAllByRole("row").find((r) => within(r).queryByText(nombre, { selector: ".nombre" }))!;
// Clicks and typing through fireEvent: the clock here is fully fake.
const usuario = () => ({
  click: (el: Element) => act(async () => void fireEvent.click(el)),
  clear: (el: Element) => act(async () => void fireEvent.change(el, { target: { value: "" } })),
});

async function abrir(sesion: Sesion | null = sesionCon(TODOS)) {
  render(
    <VentanaPrograma
      sesion={sesion}
      alSesion={() => {}}
      alCambiarNegocio={() => Promise.resolve()}
      alSalir={() => Promise.resolve()}
      alInstalando={() => {}}
      actualizacionRequerida={false}
      urlDescarga={null}
      actualizacion={SIN_ACTUALIZACION}
    />,
  );
  await pasar(0);
}

describe("bloquear desde la lista", () => {
  it("la orden sale, la fila cambia enseguida y la lista vuelve a los 2,5 s", async () => {
    await abrir();
    const u = usuario();
    await u.click(within(fila("Ana")).getByRole("button", { name: "Bloquear el equipo de Ana" }));
    rutas["POST /api/devices/a/commands"] = () => ok({ commandId: "o1" }, 201);
    await u.click(screen.getByRole("button", { name: "Bloquear equipo" }));
    expect(pedidos("POST", "/api/devices/a/commands")).toStrictEqual([{ type: "LOCK", reason: "bloquear desde la aplicación" }]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(within(fila("Ana")).getByRole("img", { name: /^La orden ya salió/ })).toHaveTextContent("Aplicando…");
    expect(within(fila("Ana")).getByRole("button", { name: "Desbloquear el equipo de Ana" })).toBeVisible();
    const antes = pedidos("GET", "/api/devices").length;
    await pasar(RECARGA_TRAS_ACCION_MS - 1);
    expect(pedidos("GET", "/api/devices")).toHaveLength(antes);
    await pasar(1);
    expect(pedidos("GET", "/api/devices")).toHaveLength(antes + 1);
    // The back end's record replaces the marked one.
    expect(within(fila("Ana")).getByRole("img")).toHaveTextContent("Activo");
  });

  it("un equipo sin señal sigue sin señal, con la orden en espera", async () => {
    await abrir();
    const u = usuario();
    rutas["POST /api/devices/s/commands"] = () => ok({ commandId: "o1" }, 201);
    await u.click(within(fila("Silencio")).getByRole("button", { name: "Bloquear el equipo de Silencio" }));
    await u.click(screen.getByRole("button", { name: "Bloquear equipo" }));
    expect(fila("Silencio")).toHaveClass("sin-senal");
    expect(within(fila("Silencio")).getByRole("img")).toHaveTextContent("Orden en espera");
  });

  it.each([
    ["un rechazo muestra el mensaje del servidor", () => ok({ error: "equipo_liberado", mensaje: "El equipo ya fue liberado." }, 409), "El equipo ya fue liberado.", true],
    ["sin respuesta: la frase del diálogo", () => Promise.reject("sin-conexion"), "No se pudo mandar la orden. Puede ser que se haya cortado la conexión con el servidor.", true],
  ])("%s; Reintentar vuelve a la confirmación", async (_caso, contestar, texto, nada) => {
    await abrir();
    const u = usuario();
    rutas["POST /api/devices/a/commands"] = contestar as never;
    await u.click(within(fila("Ana")).getByRole("button", { name: "Bloquear el equipo de Ana" }));
    await u.click(screen.getByRole("button", { name: "Bloquear equipo" }));
    const fallo = screen.getByRole("alertdialog", { name: "No se pudo bloquear el equipo" });
    expect(fallo).toHaveTextContent(texto);
    expect(fallo.textContent?.includes("No se cambió nada.")).toBe(nada);
    expect(within(fila("Ana")).getByRole("img")).toHaveTextContent("Activo");
    await u.click(within(fallo).getByRole("button", { name: "Reintentar" }));
    expect(screen.getByRole("dialog", { name: "Bloquear el equipo de Ana" })).toBeVisible();
  });

  it("una orden cuya respuesta no llegó a tiempo no dice que no se cambió nada", async () => {
    await abrir();
    const u = usuario();
    rutas["POST /api/devices/a/commands"] = () =>
      new Promise((_, no) => setTimeout(() => no("sin-conexion"), 15_000)) as never;
    await u.click(within(fila("Ana")).getByRole("button", { name: "Bloquear el equipo de Ana" }));
    await u.click(screen.getByRole("button", { name: "Bloquear equipo" }));
    await pasar(15_000);
    const fallo = screen.getByRole("alertdialog", { name: "No se pudo bloquear el equipo" });
    expect(fallo).toHaveTextContent("Puede que lo haya hecho igual");
    expect(fallo).not.toHaveTextContent("No se cambió nada");
  });
});

describe("otras acciones de la fila", () => {
  it("cambiar el nombre se ve enseguida; vaciarlo vuelve a la serie", async () => {
    flota[0] = { ...flota[0], serial: "R58N70ABCDEF" };
    await abrir();
    const u = usuario();
    rutas["PATCH /api/devices/a/etiqueta"] = (p) => {
      const { etiqueta } = p.cuerpo as { etiqueta: string };
      flota[0] = { ...flota[0], nombre: etiqueta || null, etiqueta: etiqueta || null };
      return ok({});
    };
    await u.click(screen.getByRole("button", { name: "Cambiar el nombre del equipo de Ana" }));
    await u.clear(screen.getByRole("textbox", { name: "Nombre del equipo" }));
    await u.click(screen.getByRole("button", { name: "Guardar nombre" }));
    expect(pedidos("PATCH", "/api/devices/a/etiqueta")).toStrictEqual([{ etiqueta: "" }]);
    expect(screen.getByText("R58N70ABCDEF", { selector: ".nombre" })).toBeVisible();
  });

  it.each([
    ["sin cuentas", () => ok({ cuentasRescate: [] }), "Tu negocio todavía no tiene ninguna cuenta de rescate conectada"],
    ["ajustes ilegibles", () => Promise.reject("sin-conexion"), "No se pudo mandar la orden. Suele ser un corte de internet"],
    ["con cuentas", () => ok({ cuentasRescate: [{ numero: "108", correo: "x@gmail.com" }] }), "La orden ya salió."],
  ])("la cuenta de rescate, %s", async (_caso, ajustes, texto) => {
    flota[0] = { ...flota[0], frpSupported: true };
    await abrir();
    const u = usuario();
    rutas["GET /api/negocio/ajustes"] = ajustes as never;
    rutas["POST /api/devices/a/commands"] = () => ok({ commandId: "f1" }, 201);
    fireEvent.mouseDown(screen.getByRole("button", { name: "Más acciones para el equipo de Ana" }), { button: 0 });
    await u.click(screen.getByRole("menuitem", { name: "Poner la cuenta de rescate" }));
    await pasar(0);
    expect(screen.getByRole(/ilegibles/.test(_caso) ? "alertdialog" : "dialog", { name: "Cuenta de rescate" })).toHaveTextContent(texto);
    if (/con cuentas/.test(_caso)) expect(pedidos("POST", "/api/devices/a/commands")[0]).toMatchObject({ type: "FRP_SET", payload: { accountIds: ["108"] } });
  });

  it("Localizar abre la vista; anotar la autorización ahí habilita pedir la ubicación; Volver a Equipos", async () => {
    await abrir();
    const u = usuario();
    rutas["GET /api/devices/a"] = () => ok({ device: {} });
    rutas["PATCH /api/devices/a/consentimiento"] = (p) => {
      flota[0] = { ...flota[0], consentimiento: p.cuerpo };
      return ok({});
    };
    await u.click(screen.getByRole("button", { name: "Ver dónde está el equipo de Ana" }));
    expect(screen.getByRole("navigation", { name: "Dónde estás" })).toHaveTextContent("Morvasta/Equipos/Ubicación de Ana");
    expect(screen.getByRole("button", { name: "Pedir ubicación" })).toBeDisabled();
    await u.click(screen.getByRole("button", { name: "Anotar la autorización" }));
    await u.click(screen.getByRole("checkbox", { name: "El cliente firmó también la autorización de localización" }));
    await u.click(screen.getByRole("button", { name: "Guardar" }));
    expect(pedidos("PATCH", "/api/devices/a/consentimiento")).toStrictEqual([
      { version: "2026-09-27", firmado: true, localizacion: true, fecha: "2026-03-10" },
    ]);
    expect(screen.getByRole("button", { name: "Pedir ubicación" })).toBeEnabled();
    await u.click(screen.getByRole("button", { name: /Volver a Equipos/ }));
    expect(screen.getByRole("grid", { name: "Equipos" })).toBeVisible();
  });
});

describe("las bandas", () => {
  const DIAGNOSTICO = {
    ok: false, causa: "sin-adb", titulo: "Falta la herramienta del cable", texto: "No se encontró adb.", queHacer: "Reinstalá Morvasta.", detalle: "", version: "",
  };

  it("la del cable: el diagnóstico del host, Reintentar y el registro cuando falla, y el diagnóstico", async () => {
    await abrir();
    const u = usuario();
    falso.contestar("reintentar_adb", () => {
      throw "Sigue sin aparecer adb.";
    });
    falso.contestar("abrir_bitacora", () => null);
    await act(async () => falso.emitir("adb-fallo", DIAGNOSTICO));
    const banda = screen.getByText("Falta la herramienta del cable").closest(".banda-cable")!;
    expect(banda).toHaveTextContent("No se encontró adb.Reinstalá Morvasta.");
    await u.click(within(banda as HTMLElement).getByRole("button", { name: "Reintentar" }));
    await pasar(0);
    expect(falso.llamadas("diario_registrar")).toContainEqual({ nivel: "warn", evento: "cable.reintento_fallido", datos: { motivo: "Sigue sin aparecer adb." } });
    await u.click(within(banda as HTMLElement).getByRole("button", { name: "Abrir el diagnóstico" }));
    expect(falso.llamadas("abrir_bitacora")).toHaveLength(1);
    falso.contestar("reintentar_adb", () => "listo");
    await u.click(within(banda as HTMLElement).getByRole("button", { name: "Reintentar" }));
    await pasar(0);
    expect(screen.queryByText("Falta la herramienta del cable")).toBeNull();
  });

  it("sin equipos y con el cable roto, la primera vez dice que no se revisa el USB", async () => {
    flota = [];
    await abrir();
    expect(screen.getByRole("heading", { name: "Todavía no hay equipos" })).toBeVisible();
    expect(screen.getByText("Esperando que conectes un teléfono…")).toBeVisible();
    await act(async () => falso.emitir("adb-fallo", DIAGNOSTICO));
    expect(screen.getByText("No se está revisando el puerto USB")).toHaveClass("escucha", "apagada");
    await act(async () => falso.emitir("adb-ok"));
    expect(screen.getByText("Esperando que conectes un teléfono…")).toBeVisible();
  });

  // Whoever may enrol is told how the first phone comes, with the help for a
  // phone that does not show; anyone else where the devices come from.
  it.each<[string, string[], boolean]>([
    ["el vendedor", ["equipos.ver", "equipos.alta", "clientes.ver"], true],
    ["quien ve equipos sin darlos de alta", ["equipos.ver", "clientes.ver"], false],
  ])("sin equipos, %s ve lo que le toca", async (_rol, permisos, daDeAlta) => {
    flota = [];
    await abrir(sesionCon(permisos));
    expect(screen.getByRole("heading", { name: "Todavía no hay equipos" })).toBeVisible();
    expect(screen.queryByText(/Lo detectamos solo/) !== null).toBe(daDeAlta);
    expect(screen.queryByText("Esperando que conectes un teléfono…") !== null).toBe(daDeAlta);
    expect(screen.queryByText(/^Los equipos los da de alta quien tiene permiso/) !== null).toBe(!daDeAlta);
    expect(screen.queryByRole("button", { name: "Agregar equipo" })).toBeNull();
    const ayuda = screen.queryByRole("button", { name: "¿No pasa nada al conectar el cable?" });
    expect(ayuda !== null).toBe(daDeAlta);
    if (ayuda === null) return;
    await usuario().click(ayuda);
    expect(screen.getByRole("region", { name: "Qué revisar si el teléfono no aparece" })).toBeVisible();
  });

  it("sin servidor: la banda, los controles apagados, y su Reintentar recarga enseguida", async () => {
    await abrir();
    rutas["GET /api/devices"] = () => Promise.reject("sin-conexion") as never;
    await pasar(20_000);
    const banda = screen.getByText(/^Sin conexión con el servidor\. Lo que ves puede estar desactualizado/).closest(".banda-sin-conexion")!;
    expect(screen.getByRole("button", { name: "Bloquear el equipo de Ana" })).toBeDisabled();
    delete rutas["GET /api/devices"];
    const antes = pedidos("GET", "/api/devices").length;
    await act(async () => within(banda as HTMLElement).getByRole("button", { name: "Reintentar" }).click());
    expect(pedidos("GET", "/api/devices").length).toBeGreaterThan(antes);
    expect(screen.queryByText(/^Sin conexión con el servidor\. Lo que ves/)).toBeNull();
  });
});

describe("en el navegador", () => {
  beforeEach(() => {
    vi.stubGlobal("__MORVASTA_INTERNOS__", undefined);
    vi.stubGlobal("fetch", vi.fn(async () => new Response(JSON.stringify(flota))));
  });

  it("«Agregar equipo» dice que se hace desde Windows y descarga el programa", async () => {
    const abrirVentana = vi.fn();
    vi.stubGlobal("open", abrirVentana);
    await abrir();
    const u = usuario();
    await u.click(screen.getByRole("button", { name: "Agregar equipo" }));
    await u.click(screen.getByRole("button", { name: "Descargar Morvasta para Windows" }));
    expect(abrirVentana.mock.calls[0]![0]).toMatch(/^https:\/\/.+\/descargas\/$/);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
