import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { adelantarConsultaDeSesion } from "../peticiones/sesion/llamadas";
import { CADA_CON_SESION_MS, CADA_SIN_SESION_MS, FOCO_TRAS_MS } from "../sesion/usePuerta";
import { PuertaRaiz } from "./PuertaRaiz";

const SESION = {
  usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol: "DUENO" },
  negocio: { id: "n1", nombre: "Tienda Centro", pais: "HN", correoVerificado: true },
  permisos: ["equipos.ver", "clientes.ver", "equipos.alta"],
  negocios: [
    { id: "n1", nombre: "Tienda Centro", rol: "DUENO" },
    { id: "n2", nombre: "Tienda Norte", rol: "ADMIN" },
  ],
};
const ACTIVA = { estado: "activa", sesion: SESION };

let falso: PuenteFalso;
let sesionActual: () => unknown;
let api: (args: Record<string, unknown>) => unknown;

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
  await import("../peticiones/escritorio/window");
});
beforeEach(() => {
  vi.useFakeTimers();
  falso = instalarPuenteFalso();
  sesionActual = () => ACTIVA;
  api = () => ({ estado: 200, cuerpo: "[]" });
  falso.contestar("sesion_actual", () => sesionActual());
  falso.contestar("peticion_api", (args) => api(args));
  falso.contestar("listar_telefonos", () => []);
  falso.contestar("ritmo_vigilante", () => null);
  falso.contestar("buscar_actualizacion", () => null);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function pasar(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

async function abrir() {
  render(<PuertaRaiz />);
  await pasar(0);
}

const revisiones = () => falso.llamadas("sesion_actual").length;
// Testing Library waits on a real zero timer around each action, so the fake
// clock also moves with real time in tests that type and click.
function usuario() {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  return userEvent.setup({ delay: null, advanceTimers: vi.advanceTimersByTime });
}
const enEntrar = () => screen.queryByRole("heading", { level: 1, name: "Entrá a Morvasta" }) !== null;

describe("la primera revisión decide la pantalla", () => {
  it.each([
    ["activa: la ventana del negocio", () => ACTIVA, "Tienda Centro", "Tienda Centro · Morvasta"],
    ["sin conexión con sesión guardada: la ventana sin negocio", () => ({ estado: "sin-conexion" }), "Todavía no hay equipos", "Morvasta"],
    ["sin conexión y nada guardado: sin servidor", () => ({ estado: "sin-conexion", sesionGuardada: false }), "No hay conexión con Morvasta", "Morvasta"],
    ["sin sesión: entrar", () => ({ estado: "sin-sesion" }), "Entrá a Morvasta", "Morvasta"],
  ])("%s", async (_caso, respuesta, texto, titulo) => {
    sesionActual = respuesta;
    await abrir();
    expect(screen.getAllByText(texto).length).toBeGreaterThan(0);
    expect(document.title).toBe(titulo);
  });

  it("mientras pregunta, la pantalla de carga", async () => {
    sesionActual = () => new Promise(() => {});
    await abrir();
    expect(screen.getByText("Abriendo Morvasta")).toBeInTheDocument();
  });

  it("la configuración rota de esta computadora lleva a entrar con su mensaje, sin reintentar", async () => {
    sesionActual = () => Promise.reject('{"error":"configuracion","mensaje":"No se pudo leer la configuración de Morvasta."}');
    await abrir();
    expect(enEntrar()).toBe(true);
    expect(screen.getByRole("status")).toHaveTextContent("No se pudo leer la configuración de Morvasta.");
    await pasar(10 * CADA_CON_SESION_MS);
    expect(revisiones()).toBe(1);
  });

  it("sin conexión con sesión guardada: solo Equipos, y Reintentando conexión… tras el primer fallo", async () => {
    sesionActual = () => ({ estado: "sin-conexion" });
    api = () => Promise.reject("sin-conexion");
    await abrir();
    expect(screen.queryByRole("navigation", { name: "Secciones" })).toBeNull();
    expect(within(screen.getByRole("contentinfo")).getByRole("status")).toHaveTextContent("Reintentando conexión…");
    expect(screen.getByText("No se pudo traer la lista de equipos")).toBeVisible();
  });
});

// The page sends the first check before the gate mounts; the gate must end
// where it would have, ask nothing more, and still hear what a refusal signals.
describe("la primera revisión pedida antes de montar la puerta", () => {
  const NUEVA_VERSION = { estado: 426, cuerpo: '{"error":"actualizar","url":"https://morvasta.app/descargas/2.3.0"}' };
  it.each([
    ["activa", () => ACTIVA, "Tienda Centro", false],
    ["sin conexión con sesión guardada", () => ({ estado: "sin-conexion" }), "Todavía no hay equipos", false],
    ["sin conexión y nada guardado", () => ({ estado: "sin-conexion", sesionGuardada: false }), "No hay conexión con Morvasta", false],
    ["sin sesión", () => ({ estado: "sin-sesion" }), "Entrá a Morvasta", false],
    ["configuración rota", () => Promise.reject('{"error":"configuracion","mensaje":"No se pudo leer la configuración de Morvasta."}'), "No se pudo leer la configuración de Morvasta.", false],
    ["versión vieja (426)", () => Promise.reject(JSON.stringify({ cuerpo: NUEVA_VERSION.cuerpo, estado: 426 })), "Hay una versión nueva de Morvasta", true],
  ])("%s: la misma pantalla, con la respuesta ya llegada o todavía en camino", async (_caso, respuesta, texto, banda) => {
    for (const llegada of ["antes", "despues"]) {
      let soltar = () => {};
      const enCamino = new Promise<void>((r) => (soltar = r));
      sesionActual = () => (llegada === "antes" ? respuesta() : enCamino.then(respuesta));
      adelantarConsultaDeSesion();
      await pasar(0);
      const { unmount } = render(<PuertaRaiz />);
      await pasar(0);
      if (llegada === "despues") {
        expect(screen.getByText("Abriendo Morvasta")).toBeInTheDocument();
        soltar();
        await pasar(0);
      }
      expect(screen.getAllByText(texto).length).toBeGreaterThan(0);
      expect(screen.queryAllByRole("alert").some((a) => a.textContent?.includes("Hay una versión nueva de Morvasta"))).toBe(banda);
      unmount();
    }
    expect(revisiones()).toBe(2);
  });
});

describe("el ritmo de las revisiones", () => {
  it("con sesión cada 5 minutos; sin servidor cada 15 s; al cambiar de clase se arma de cero", async () => {
    sesionActual = () => ({ estado: "sin-conexion", sesionGuardada: false });
    await abrir();
    expect(revisiones()).toBe(1);
    await pasar(CADA_SIN_SESION_MS - 1);
    expect(revisiones()).toBe(1);
    await pasar(1);
    expect(revisiones()).toBe(2);
    await pasar(5_000);
    sesionActual = () => ACTIVA;
    await pasar(CADA_SIN_SESION_MS - 5_000);
    expect(revisiones()).toBe(3);
    expect(screen.getByText("Tienda Centro")).toBeInTheDocument();
    await pasar(CADA_CON_SESION_MS - 1);
    expect(revisiones()).toBe(3);
    await pasar(1);
    expect(revisiones()).toBe(4);
  });

  it("en las pantallas de entrada no corre ninguna", async () => {
    sesionActual = () => ({ estado: "sin-sesion" });
    await abrir();
    await pasar(3 * CADA_CON_SESION_MS);
    act(() => {
      window.dispatchEvent(new Event("focus"));
    });
    await pasar(0);
    expect(revisiones()).toBe(1);
  });

  it("con sesión, el foco revisa solo si pasó más de un minuto desde la última", async () => {
    await abrir();
    const foco = async () => {
      act(() => {
        window.dispatchEvent(new Event("focus"));
      });
      await pasar(0);
    };
    await pasar(FOCO_TRAS_MS);
    await foco();
    expect(revisiones()).toBe(1);
    await pasar(1);
    await foco();
    expect(revisiones()).toBe(2);
    await pasar(30_000);
    await foco();
    expect(revisiones()).toBe(2);
  });

  it("una revisión que encuentra la sesión cerrada vuelve a entrar con el aviso y el correo", async () => {
    await abrir();
    sesionActual = () => ({ estado: "sin-sesion" });
    await pasar(CADA_CON_SESION_MS);
    expect(enEntrar()).toBe(true);
    expect(screen.getByRole("status")).toHaveTextContent(
      "Tu sesión se cerró. Entrá de nuevo para seguir: los teléfonos siguen como estaban.",
    );
    expect(screen.getByLabelText("Correo")).toHaveValue("ana@tienda.hn");
    expect(document.title).toBe("Morvasta");
  });

  it("una revisión sin conexión deja la ventana como está; una activa reemplaza la sesión", async () => {
    await abrir();
    sesionActual = () => ({ estado: "sin-conexion" });
    await pasar(CADA_CON_SESION_MS);
    expect(screen.getByText("Tienda Centro")).toBeInTheDocument();
    sesionActual = () => ({ ...ACTIVA, sesion: { ...SESION, negocio: { ...SESION.negocio, nombre: "Tienda Centro 2" } } });
    await pasar(CADA_CON_SESION_MS);
    expect(document.title).toBe("Tienda Centro 2 · Morvasta");
  });
});

describe("sesión vencida", () => {
  it("un 401 en la verificación del correo vuelve a entrar con ese correo y el aviso", async () => {
    const u = usuario();
    sesionActual = () => ({ estado: "sin-sesion" });
    falso.contestar("registrar_negocio", () => ({ ...SESION, negocio: { id: "n9", nombre: "Nueva" } }));
    api = () => ({ estado: 401, cuerpo: "" });
    await abrir();
    await u.click(screen.getByRole("button", { name: "Crear mi negocio" }));
    await u.type(screen.getByLabelText("Nombre del negocio"), "Nueva");
    await u.selectOptions(screen.getByLabelText("País"), "Honduras");
    await u.type(screen.getByLabelText("Tu nombre"), "Beto");
    await u.type(screen.getByLabelText("Tu correo"), "Beto@Nueva.HN");
    await u.type(screen.getByLabelText("Contraseña"), "clave-segura");
    await u.click(screen.getByRole("checkbox"));
    await u.click(screen.getByRole("button", { name: "Crear mi negocio" }));
    await pasar(0);
    expect(screen.getByRole("heading", { name: "Verificá tu correo" })).toBeInTheDocument();
    await u.click(screen.getByRole("button", { name: "Mandame otro código" }));
    await pasar(0);
    expect(enEntrar()).toBe(true);
    expect(screen.getByLabelText("Correo")).toHaveValue("beto@nueva.hn");
    expect(screen.getByRole("status")).toHaveTextContent("Tu sesión se cerró.");
  });

  it("el aviso doble (evento del host y 401) deja una sola pantalla de entrada", async () => {
    await abrir();
    falso.emitir("sesion-vencida");
    api = () => ({ estado: 401, cuerpo: "" });
    await pasar(20_000);
    expect(enEntrar()).toBe(true);
    expect(screen.getAllByRole("heading", { level: 1 })).toHaveLength(1);
    expect(screen.getByLabelText("Correo")).toHaveValue("ana@tienda.hn");
  });

  it("en la pantalla de entrada no cambia nada", async () => {
    sesionActual = () => ({ estado: "sin-sesion" });
    await abrir();
    falso.emitir("sesion-vencida");
    await pasar(0);
    expect(screen.queryByRole("status")).toBeNull();
  });
});

describe("actualización obligatoria", () => {
  it("un 426 deja la banda en la entrada y en la ventana, aunque después todo ande", async () => {
    const u = usuario();
    sesionActual = () => ({ estado: "sin-sesion" });
    await abrir();
    falso.contestar("iniciar_sesion", () => SESION);
    api = () => ({ estado: 426, cuerpo: '{"error":"actualizar","url":"https://morvasta.app/descargas/2.3.0"}' });
    await u.click(screen.getByRole("button", { name: "Olvidé mi contraseña" }));
    await u.type(screen.getByLabelText("Correo"), "ana@tienda.hn");
    await u.click(screen.getByRole("button", { name: "Mandarme el código" }));
    await pasar(0);
    const banda = () => screen.getByRole("alert", { name: "" });
    expect(screen.getAllByRole("alert").some((a) => a.textContent?.includes("Hay una versión nueva de Morvasta"))).toBe(true);
    api = () => ({ estado: 200, cuerpo: "[]" });
    await u.click(screen.getByRole("button", { name: "Volver a Entrar" }));
    await u.type(screen.getByLabelText("Correo"), "ana@tienda.hn");
    await u.type(screen.getByLabelText("Contraseña"), "clave");
    await u.click(screen.getByRole("button", { name: "Entrar" }));
    await pasar(0);
    expect(screen.getByText("Tienda Centro")).toBeInTheDocument();
    expect(banda()).toHaveTextContent("Hay una versión nueva de Morvasta");
    falso.contestar("abrir_enlace", () => null);
    await u.click(within(banda()).getByRole("button", { name: "Descargar la versión nueva" }));
    expect(falso.llamadas("abrir_enlace")).toStrictEqual([{ url: "https://morvasta.app/descargas/2.3.0" }]);
    expect(falso.llamadas("peticion_api").filter((a) => a.ruta === "/api/escritorio/version")).toHaveLength(0);
  });

  it("sin dirección en el 426, pregunta una vez la versión del servidor", async () => {
    await abrir();
    api = ({ ruta }) =>
      ruta === "/api/escritorio/version"
        ? { estado: 426, cuerpo: '{"url":"https://morvasta.app/descargas/2.4.0"}' }
        : { estado: 426, cuerpo: "" };
    await pasar(20_000);
    await pasar(20_000);
    expect(falso.llamadas("peticion_api").filter((a) => a.ruta === "/api/escritorio/version")).toHaveLength(1);
  });
});

describe("desde la ventana", () => {
  it("cambiar de negocio: la falla se muestra y queda el negocio; el éxito abre el otro", async () => {
    const u = usuario();
    await abrir();
    let cambio: () => unknown = () => Promise.reject(JSON.stringify({ cuerpo: '{"mensaje":"No trabajás más ahí."}', estado: 403 }));
    falso.contestar("cambiar_negocio", () => cambio());
    const elegir = async () => {
      fireEvent.mouseDown(screen.getByRole("button", { name: /Tienda Centro/ }), { button: 0 });
      await u.click(screen.getByRole("menuitemradio", { name: "Tienda Norte" }));
      await pasar(0);
    };
    await elegir();
    expect(screen.getByRole("alert")).toHaveTextContent("No se pudo cambiar de negocio");
    expect(screen.getByRole("alert")).toHaveTextContent("No trabajás más ahí.");
    expect(document.title).toBe("Tienda Centro · Morvasta");
    cambio = () => ({ ...SESION, negocio: { id: "n2", nombre: "Tienda Norte" } });
    await elegir();
    expect(falso.llamadas("cambiar_negocio")).toStrictEqual([{ negocioId: "n2" }, { negocioId: "n2" }]);
    expect(document.title).toBe("Tienda Norte · Morvasta");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("salir: si el host no pudo borrar la sesión, lo dice y sigue adentro; después sale", async () => {
    const u = usuario();
    await abrir();
    const mensaje = "No pudimos guardar la sesión en esta computadora. Cerrá Morvasta, volvé a abrirla y entrá de nuevo.";
    let salida: () => unknown = () => Promise.reject(JSON.stringify({ error: "no_se_guardo", mensaje }));
    falso.contestar("cerrar_sesion", () => salida());
    await u.click(screen.getByRole("button", { name: "Ajustes" }));
    // Settings open on "Mi cuenta": the side menu's sign-out first, then the section's own.
    const [delMenu, deMiCuenta] = screen.getAllByRole("button", { name: "Cerrar sesión" });
    await u.click(delMenu!);
    await pasar(0);
    expect(screen.getByRole("alert")).toHaveTextContent(mensaje);
    expect(document.title).toBe("Tienda Centro · Morvasta");
    salida = () => null;
    await u.click(deMiCuenta!);
    await pasar(0);
    expect(enEntrar()).toBe(true);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByLabelText("Correo")).toHaveValue("ana@tienda.hn");
  });
});
