import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { leerSesion, type Sesion } from "../peticiones/sesion/sesion";
import type { EstadoActualizacion } from "./actualizacion/usarActualizacion";
import { CuerpoDeVista } from "./CuerpoDeVista";
import { CADA_CONECTADO_MS, CADA_SIN_CONEXION_MS } from "./useEquipos";
import { AVISO_LISTO_MS } from "./useTelefonos";
import { VentanaPrograma, type PropsVentana } from "./VentanaPrograma";

const sesionDe = (rol: string, permisos: string[], correoVerificado = true) =>
  leerSesion({
    usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol },
    negocio: { id: "n1", nombre: "Centro", correoVerificado },
    permisos,
  });
const DUENO = sesionDe("DUENO", ["equipos.ver", "equipos.alta", "clientes.ver"]);

const SIN_ACTUALIZACION: EstadoActualizacion = {
  info: null,
  mostrar: "nada",
  abierta: false,
  fase: "reposo",
  progreso: null,
  error: null,
  abrir: () => {},
  cerrar: () => {},
  omitir: () => {},
  instalar: () => {},
};

let falso: PuenteFalso;
let equipos: () => unknown;

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
  await import("../peticiones/escritorio/window");
});
beforeEach(() => {
  vi.useFakeTimers();
  falso = instalarPuenteFalso();
  equipos = () => ({ estado: 200, cuerpo: '[{"id":"e1"}]' });
  falso.contestar("peticion_api", ({ ruta }) => (ruta === "/api/devices" ? equipos() : { estado: 404, cuerpo: "" }));
  falso.contestar("listar_telefonos", () => []);
  falso.contestar("ritmo_vigilante", () => null);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function pasar(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

function abrir(sesion: Sesion | null = DUENO, props: Partial<PropsVentana> = {}) {
  const alSesion = vi.fn();
  render(
    <VentanaPrograma
      sesion={sesion}
      alSesion={alSesion}
      alCambiarNegocio={() => Promise.resolve()}
      alSalir={() => Promise.resolve()}
      alInstalando={() => {}}
      actualizacionRequerida={false}
      urlDescarga={null}
      actualizacion={SIN_ACTUALIZACION}
      {...props}
    />,
  );
  return { alSesion };
}

const recargas = () => falso.llamadas("peticion_api").filter((a) => a.ruta === "/api/devices").length;
const conexion = () => screen.getByText(/Conectado con el servidor|Reintentando conexión…|Conectando…/);

describe("la recarga de equipos", () => {
  it("al abrir y al entrar o salir de «conectado» enseguida; cada 20 s conectado y cada 15 s sin conexión", async () => {
    abrir();
    expect(conexion()).toHaveTextContent("Conectando…");
    await pasar(0);
    // The first answer makes it connected, which loads once more at once.
    expect(recargas()).toBe(2);
    expect(conexion()).toHaveTextContent("Conectado con el servidor");
    expect(screen.getByText("Actualizado recién")).toBeInTheDocument();
    await pasar(CADA_CONECTADO_MS - 1);
    expect(recargas()).toBe(2);
    equipos = () => Promise.reject("sin-conexion");
    await pasar(1);
    // The failure leaves "conectado": at once a retry, then every 15 s.
    expect(recargas()).toBe(4);
    expect(conexion()).toHaveTextContent("Reintentando conexión…");
    expect(screen.getByText(/^Último contacto \d\d:\d\d$/)).toBeInTheDocument();
    await pasar(CADA_SIN_CONEXION_MS - 1);
    expect(recargas()).toBe(4);
    await pasar(1);
    expect(recargas()).toBe(5);
    equipos = () => ({ estado: 200, cuerpo: "[]" });
    await pasar(CADA_SIN_CONEXION_MS);
    expect(recargas()).toBe(7);
    expect(conexion()).toHaveTextContent("Conectado con el servidor");
    await pasar(CADA_SIN_CONEXION_MS);
    expect(recargas()).toBe(7);
    await pasar(CADA_CONECTADO_MS - CADA_SIN_CONEXION_MS);
    expect(recargas()).toBe(8);
  });
});

describe("la banda del agente", () => {
  it.each([
    ["lista", "Agente actualizado", "status", false],
    ["fallo", "No se pudo actualizar el agente", "alert", true],
  ])("%s: %s, y a los 8 s se va solo si terminó bien", async (estado, titulo, papel, queda) => {
    abrir();
    await pasar(0);
    await act(async () => falso.emitir("agente-actualizacion", { serial: "R58", estado, mensaje: "Samsung A15" }));
    const banda = screen.getAllByRole(papel).find((e) => e.textContent?.includes(titulo));
    expect(banda).toHaveTextContent(`${titulo} Samsung A15`);
    await pasar(AVISO_LISTO_MS);
    expect(screen.queryByText(titulo) !== null).toBe(queda);
  });
});

describe("la banda del correo sin verificar", () => {
  it("el dueño la ve con el botón, verifica en el diálogo y la sesión nueva va a la puerta", async () => {
    const { alSesion } = abrir(sesionDe("DUENO", ["equipos.alta"], false));
    await pasar(0);
    vi.useFakeTimers({ shouldAdvanceTime: true });
    falso.contestar("peticion_api", () => ({ estado: 200, cuerpo: '{"negocio":{"id":"n1","correoVerificado":true}}' }));
    const u = userEvent.setup({ delay: null, advanceTimers: vi.advanceTimersByTime });
    await u.click(screen.getByRole("button", { name: "Escribir el código" }));
    const dialogo = screen.getByRole("dialog", { name: "Verificá el correo del negocio" });
    expect(dialogo).toHaveTextContent("El código se mandó a ana@tienda.hn.");
    await u.keyboard("12345678{Enter}");
    await vi.waitFor(() => expect(alSesion).toHaveBeenCalledOnce());
    expect(alSesion.mock.calls[0]![0].negocio.correoVerificado).toBe(true);
    // The dialog goes in the render that follows the verified session.
    await vi.waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it.each([
    ["otro usuario la ve sin botón", sesionDe("VENDEDOR", ["equipos.alta"], false), "Falta verificar el correo del negocio"],
    ["sin permiso para dar de alta no aparece", sesionDe("DUENO", ["equipos.ver"], false), null],
    ["con el correo verificado no aparece", sesionDe("DUENO", ["equipos.alta"], true), null],
  ])("%s", async (_caso, sesion, titulo) => {
    abrir(sesion);
    await pasar(0);
    const banda = screen.queryByText(/verificar el correo del negocio|Verificá el correo del negocio/);
    if (titulo === null) expect(banda).toBeNull();
    else {
      expect(banda).toHaveTextContent(titulo);
      expect(screen.queryByRole("button", { name: "Escribir el código" })).toBeNull();
    }
  });
});

describe("navegación", () => {
  it("Ajustes vuelve a la vista desde la que se abrió; en ajustes el botón no hace nada", async () => {
    abrir();
    await pasar(0);
    fireEvent.click(screen.getByRole("button", { name: "Cobros" }));
    expect(screen.getByRole("region", { name: "Cobros" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
    const menu = screen.getByRole("navigation", { name: "Secciones de Ajustes" });
    expect(within(menu).getAllByRole("button").map((b) => b.textContent)).toStrictEqual(["Mi cuenta", "Este programa"]);
    expect(screen.getByRole("navigation", { name: "Secciones" }).querySelector("[aria-current]")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
    fireEvent.click(screen.getByRole("button", { name: "Volver" }));
    expect(screen.getByRole("region", { name: "Cobros" })).toBeInTheDocument();
  });

  // Where the window opens: the first section the user may see, marked.
  it.each<[string, string[], string | null, string]>([
    ["el cobrador, sin equipos.ver, en Cobros", ["clientes.ver", "pagos.registrar", "caja.propia"], "Cobros", "Cobros"],
    ["el dueño en Equipos", ["equipos.ver", "equipos.alta", "clientes.ver"], "Equipos", "Equipos"],
    ["quien solo ve equipos, sin secciones", ["equipos.ver"], null, "Equipos"],
  ])("%s", async (_caso, permisos, marcada, region) => {
    equipos = () => ({ estado: 200, cuerpo: "[]" });
    abrir(sesionDe("COBRADOR", permisos));
    await pasar(0);
    const secciones = screen.queryByRole("navigation", { name: "Secciones" });
    expect(secciones?.querySelector("[aria-current=page]")?.textContent ?? null).toBe(marcada);
    expect(screen.getByRole("region", { name: region })).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Todavía no hay equipos" }) !== null).toBe(region === "Equipos");
  });

  it("abierta sin conexión, cuando llega la sesión de un cobrador pasa a Cobros", async () => {
    const props = { alSesion: vi.fn(), alCambiarNegocio: () => Promise.resolve(), alSalir: () => Promise.resolve(), alInstalando: () => {} };
    const comun = { actualizacionRequerida: false, urlDescarga: null, actualizacion: SIN_ACTUALIZACION };
    const { rerender } = render(<VentanaPrograma sesion={null} {...props} {...comun} />);
    await pasar(0);
    expect(screen.getByRole("region", { name: "Equipos" })).toBeInTheDocument();
    rerender(<VentanaPrograma sesion={sesionDe("COBRADOR", ["clientes.ver"])} {...props} {...comun} />);
    await pasar(0);
    expect(screen.getByRole("region", { name: "Cobros" })).toBeInTheDocument();
    expect(screen.getByRole("navigation", { name: "Secciones" }).querySelector("[aria-current=page]")).toHaveTextContent("Cobros");
  });

  it("sin sesión: solo Equipos y en ajustes solo Este programa", async () => {
    abrir(null);
    await pasar(0);
    expect(screen.queryByRole("navigation", { name: "Secciones" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
    const menu = screen.getByRole("navigation", { name: "Secciones de Ajustes" });
    expect(within(menu).getAllByRole("button").map((b) => b.textContent)).toStrictEqual(["Este programa"]);
    expect(screen.getByRole("button", { name: "Cerrar sesión" })).toBeInTheDocument();
  });

  it("sin sesión, una vista del servidor muestra que hace falta internet y su Reintentar recarga", async () => {
    const alReintentar = vi.fn();
    render(
      <CuerpoDeVista
        vista={{ en: "cobros" }}
        sesion={null}
        alReintentar={alReintentar}
        alVolverDeAjustes={() => {}}
        alSeccionDeAjustes={() => {}}
        alNegocioCambiado={() => {}}
        alSalir={() => {}}
      />,
    );
    expect(screen.getByText("Sin conexión con el servidor")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    expect(alReintentar).toHaveBeenCalledOnce();
  });
});

describe("las salidas de la ventana con algo a medio escribir", () => {
  const EDITOR = leerSesion({
    usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol: "DUENO" },
    negocio: { id: "n1", nombre: "Centro", correoVerificado: true },
    permisos: ["equipos.ver", "clientes.ver", "creditos.crear", "creditos.importar", "negocio.editar"],
    negocios: [
      { id: "n1", nombre: "Centro", rol: "DUENO" },
      { id: "n2", nombre: "Norte", rol: "DUENO" },
    ],
  });
  const escribir = (etiqueta: string, texto: string) => fireEvent.change(screen.getByLabelText(etiqueta), { target: { value: texto } });
  const seccion = (nombre: string) => fireEvent.click(within(screen.getByRole("navigation", { name: "Secciones" })).getByRole("button", { name: nombre }));
  const ajustes = () => fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
  const nuevaVenta = () => {
    seccion("Cobros");
    fireEvent.click(screen.getAllByRole("button", { name: "Nueva venta al crédito" })[0]!);
  };
  const importar = () => {
    seccion("Cobros");
    fireEvent.click(screen.getByRole("button", { name: "Importar cartera" }));
  };
  const otroNegocio = () => {
    fireEvent.mouseDown(screen.getByTitle("Centro: cambiar de negocio"));
    fireEvent.click(screen.getByRole("menuitemradio", { name: /Norte/ }));
  };
  let cambiarNegocio: ReturnType<typeof vi.fn<(negocioId: string) => Promise<void>>>;
  const enEquipos = () => screen.queryByRole("searchbox", { name: /Buscar/ });
  const enClientes = () => screen.queryByRole("heading", { name: "Clientes" });

  // Each form with something typed, each way out the window offers, and
  // where that way out lands.
  it.each<[string, () => void, string, () => void, () => unknown]>([
    ["ajustes → Equipos", ajustes, "Teléfono", () => seccion("Equipos"), enEquipos],
    ["ajustes → Clientes", ajustes, "Teléfono", () => seccion("Clientes"), enClientes],
    ["ajustes → Cobros", ajustes, "Teléfono", () => seccion("Cobros"), () => screen.queryByRole("region", { name: "Cobros" })],
    ["ajustes → Cerrar la ventana", ajustes, "Teléfono", () => fireEvent.click(screen.getByRole("button", { name: "Cerrar" })), () => falso.puente.ventana.mock.calls.length > 0 || null],
    ["ajustes → otro negocio", ajustes, "Teléfono", otroNegocio, () => (cambiarNegocio.mock.calls.length > 0 ? cambiarNegocio.mock.calls[0] : null)],
    ["nueva venta → Equipos", nuevaVenta, "¿Qué se vendió?", () => seccion("Equipos"), enEquipos],
    ["nueva venta → Ajustes", nuevaVenta, "¿Qué se vendió?", ajustes, () => screen.queryByRole("navigation", { name: "Secciones de Ajustes" })],
    ["nueva venta → Cerrar la ventana", nuevaVenta, "¿Qué se vendió?", () => fireEvent.click(screen.getByRole("button", { name: "Cerrar" })), () => falso.puente.ventana.mock.calls.length > 0 || null],
    ["importar → Clientes", importar, "Contenido del CSV", () => seccion("Clientes"), enClientes],
    ["importar → otro negocio", importar, "Contenido del CSV", otroNegocio, () => (cambiarNegocio.mock.calls.length > 0 ? cambiarNegocio.mock.calls[0] : null)],
  ])("%s: sale sin preguntar y sin guardar nada", async (_caso, abrirFormulario, campo, salir, llego) => {
    cambiarNegocio = vi.fn((_negocioId: string) => Promise.resolve());
    abrir(EDITOR, { alCambiarNegocio: cambiarNegocio });
    await pasar(0);
    abrirFormulario();
    await pasar(0);
    escribir(campo, "algo a medio escribir");
    salir();
    await pasar(0);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(llego()).not.toBeNull();
    expect(falso.llamadas("peticion_api").filter((a) => a.metodo !== "GET")).toStrictEqual([]);
  });
});

describe("la vista del celular", () => {
  function angosto(ancho: number) {
    vi.stubGlobal("innerWidth", ancho);
  }
  // A plain browser: no host, the back end straight.
  beforeEach(() => {
    vi.stubGlobal("__MORVASTA_INTERNOS__", undefined);
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("[]")));
  });

  it("un navegador de 650 px muestra la vista del celular; la versión completa se puede elegir y dejar", async () => {
    angosto(650);
    abrir();
    await pasar(0);
    expect(screen.getByRole("main", { name: "Vista del celular" })).toBeInTheDocument();
    expect(screen.queryByRole("navigation", { name: "Secciones" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Ver versión completa" }));
    expect(screen.getByText("Estás viendo la versión completa")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Volver a la vista del celular" }));
    expect(screen.getByRole("main", { name: "Vista del celular" })).toBeInTheDocument();
  });

  it("sin respuesta del servidor la vista del celular lo dice, y su Reintentar vuelve a probar", async () => {
    angosto(390);
    let pedidos = 0;
    vi.stubGlobal("fetch", (ruta: string) => {
      if (ruta === "/api/devices") pedidos++;
      return Promise.reject(new TypeError("Failed to fetch"));
    });
    abrir(sesionDe("COBRADOR", ["clientes.ver", "pagos.registrar"]));
    await pasar(0);
    expect(screen.getByText("Sin conexión. Lo que ves puede ser de hace un rato; para cobrar hace falta señal.")).toBeInTheDocument();
    const antes = pedidos;
    fireEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    await pasar(0);
    expect(pedidos).toBe(antes + 1);
  });

  it("un cobrador no ve la versión completa", async () => {
    angosto(650);
    abrir(sesionDe("COBRADOR", ["clientes.ver"]));
    await pasar(0);
    expect(screen.queryByRole("button", { name: "Ver versión completa" })).toBeNull();
  });

  it.each([
    ["el programa de escritorio, por angosto que sea", true, 650],
    ["un navegador de 700 px", false, 700],
  ])("%s muestra la ventana completa", async (_caso, escritorio, ancho) => {
    if (escritorio) instalarPuenteFalso();
    angosto(ancho);
    abrir();
    await pasar(0);
    expect(screen.getByRole("navigation", { name: "Secciones" })).toBeInTheDocument();
  });

  it("crecer la ventana vuelve a la ventana completa", async () => {
    angosto(650);
    abrir();
    await pasar(0);
    angosto(1000);
    act(() => {
      window.dispatchEvent(new Event("resize"));
    });
    expect(screen.getByRole("navigation", { name: "Secciones" })).toBeInTheDocument();
  });
});
