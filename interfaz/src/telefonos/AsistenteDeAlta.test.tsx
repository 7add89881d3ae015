import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import type { EstadoAsistente, Telefono } from "../peticiones/telefonos";
import { AsistenteDeAlta, PAUSA_DE_DETECCION_MS } from "./AsistenteDeAlta";
import { PAUSA_OCULTA_MS, PAUSA_VISIBLE_MS } from "./useSondeoAsistente";

const HECHO: EstadoAsistente = {
  visible: true,
  estado: "device",
  autorizado: true,
  setupTerminado: true,
  modoArchivos: true,
  instalarViaUsb: true,
  depuracionSeguridad: true,
  cuentas: 0,
};
const NADA: EstadoAsistente = {
  visible: false,
  estado: "",
  autorizado: false,
  setupTerminado: null,
  modoArchivos: null,
  instalarViaUsb: null,
  depuracionSeguridad: null,
  cuentas: null,
};

function telefono(fabricante: string, modelo: string, versionAndroid: string, extra: Partial<Telefono> = {}): Telefono {
  return {
    serial: "R58N123ABC", estado: "device", fabricante, modelo, versionAndroid, situacion: "listo", problema: "", queHacer: "",
    segundosAsi: 0, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: null, actualizacionPendiente: false,
    agenteSuelto: false, otroAdministrador: "", bateria: 80, duplicado: false, ...extra,
  };
}
const ANDROID = telefono("OnePlus", "Nord", "14");
const SAMSUNG = telefono("samsung", "SM-A525M", "13");

let falso: PuenteFalso;
let respuesta: () => unknown;

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
});
beforeEach(() => {
  vi.useFakeTimers();
  falso = instalarPuenteFalso();
  respuesta = () => HECHO;
  falso.contestar("estado_asistente", () => respuesta());
  // The drawings are the viewer's business; here they never come.
  vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  history.replaceState(null, "", "/");
});

async function pasar(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

interface Abrir {
  tel?: Telefono;
  pasoInicial?: number;
}

async function abrir({ tel = ANDROID, pasoInicial }: Abrir = {}) {
  const props = { alCambiarPaso: vi.fn(), alCancelar: vi.fn(), alTerminar: vi.fn() };
  const vista = render(<AsistenteDeAlta telefono={tel} etiqueta="" pasoInicial={pasoInicial} {...props} />);
  await pasar(0);
  return { ...props, ...vista };
}

const progreso = () => screen.getByText(/^Paso \d+ de \d+$/).textContent;
const titulo = () => screen.getByRole("heading", { level: 2 }).textContent;
const preguntas = () => falso.llamadas("estado_asistente").length;

describe("al abrir, la primera respuesta del cable ubica la guía", () => {
  it.each<[string, Telefono, EstadoAsistente, string, string]>([
    ["Android, todo hecho: el último paso", ANDROID, HECHO, "Paso 17 de 17", "Quitá todas las cuentas del teléfono"],
    ["Android sin terminar el asistente de fábrica: el primero", ANDROID, { ...HECHO, setupTerminado: false }, "Paso 1 de 17", "Elegí el idioma y tocá «Comenzar»"],
    ["Android visible pero sin permiso: el del cable", ANDROID, { ...NADA, visible: true, estado: "unauthorized" }, "Paso 1 de 17", "Elegí el idioma y tocá «Comenzar»"],
    ["Samsung, todo hecho: el Bloqueador, que no se comprueba", SAMSUNG, HECHO, "Paso 20 de 23", "Apagá el «Bloqueador automático»"],
    ["Samsung con Android 15: el mismo lugar de su lista", telefono("samsung", "SM-A566E", "15"), HECHO, "Paso 20 de 24", "Entrá en «Seguridad y privacidad» y después en «Ajustes de seguridad adicionales»"],
    ["Xiaomi sin los interruptores extra: espera los tres", telefono("Xiaomi", "Redmi Note 13", "14"), { ...HECHO, instalarViaUsb: null, depuracionSeguridad: null }, "Paso 24 de 28", "Encendé los TRES interruptores"],
    ["Tecno sin los interruptores extra: no hacen falta", telefono("TECNO", "SPARK 20", "13"), { ...HECHO, instalarViaUsb: null, depuracionSeguridad: null, cuentas: 1 }, "Paso 19 de 19", "Quitá todas las cuentas del teléfono"],
    ["Tecno con un interruptor extra apagado: espera", telefono("TECNO", "SPARK 20", "13"), { ...HECHO, instalarViaUsb: false }, "Paso 16 de 19", "Encendé los interruptores de depuración que aparezcan"],
  ])("%s", async (_caso, tel, estado, paso, encabezado) => {
    respuesta = () => estado;
    await abrir({ tel });
    expect(progreso()).toBe(paso);
    expect(titulo()).toBe(encabezado);
  });

  it("sin etiqueta la cabecera nombra el teléfono con el nombre de un teléfono", async () => {
    respuesta = () => new Promise(() => {});
    await abrir({ tel: telefono("TECNO", "TECNO KJ5n", "15") });
    expect(document.querySelector(".equipo-en-curso")).toHaveTextContent(/^TECNO KJ5n · Android 15$/);
  });

  it("sin respuesta todavía empieza en el primer paso y ofrece saltar el asistente de fábrica", async () => {
    respuesta = () => new Promise(() => {});
    await abrir();
    expect(progreso()).toBe("Paso 1 de 17");
    expect(screen.getByText("Podés saltarte las 9 pantallas del asistente de fábrica, pero solo si estas tres cosas son verdad:")).toBeVisible();
    fireEvent.click(screen.getByRole("button", { name: "Saltar esa parte" }));
    expect(progreso()).toBe("Paso 10 de 17");
    expect(titulo()).toBe("Agarrá el teléfono y abrí Ajustes");
    expect(screen.queryByRole("button", { name: "Saltar esa parte" })).toBeNull();
  });

  it.each([
    ["el paso pedido", { pasoInicial: 2 }, ""],
    ["el paso de la dirección", {}, "?paso=3"],
  ])("%s abre ahí y la respuesta no lo mueve", async (_caso, props, direccion) => {
    history.replaceState(null, "", `/${direccion}`);
    respuesta = () => ({ ...HECHO, setupTerminado: false });
    await abrir(props);
    expect(progreso()).toBe("Paso 3 de 17");
    await pasar(PAUSA_VISIBLE_MS);
    await pasar(PAUSA_DE_DETECCION_MS);
    expect(progreso()).toBe("Paso 3 de 17");
  });
});

describe("avanza solo cuando el cable muestra el paso hecho", () => {
  it("marca el paso, lo anuncia y después de la pausa pasa al siguiente", async () => {
    respuesta = () => ({ ...HECHO, modoArchivos: false });
    await abrir({ pasoInicial: 14 });
    expect(titulo()).toBe("Poné el cable en modo de transferencia de archivos");
    respuesta = () => ({ ...HECHO, cuentas: 2 });
    await pasar(PAUSA_VISIBLE_MS);
    expect(screen.getByText(/Listo, lo detectamos desde el cable\. Pasando al siguiente paso…/)).toBeVisible();
    expect(screen.getByText("Paso completado, detectado desde el cable. Pasando al siguiente paso.")).toBeInTheDocument();
    await pasar(PAUSA_DE_DETECCION_MS - 1);
    expect(progreso()).toBe("Paso 15 de 17");
    await pasar(1);
    // The permission is already granted too: the advance skips it.
    expect(progreso()).toBe("Paso 17 de 17");
    expect(screen.queryByText(/Listo, lo detectamos/)).toBeNull();
  });

  it("si la respuesta siguiente muestra dos pasos hechos, los salta a los dos", async () => {
    respuesta = () => ({ ...NADA, visible: true, estado: "unauthorized" });
    await abrir({ pasoInicial: 14 });
    respuesta = () => ({ ...HECHO, cuentas: 1 });
    await pasar(PAUSA_VISIBLE_MS);
    await pasar(PAUSA_DE_DETECCION_MS);
    expect(progreso()).toBe("Paso 17 de 17");
  });

  it("un paso que ya estaba hecho al volver a él no avanza solo", async () => {
    await abrir({ tel: SAMSUNG });
    expect(progreso()).toBe("Paso 20 de 23");
    fireEvent.click(screen.getByRole("button", { name: "Atrás" }));
    expect(progreso()).toBe("Paso 19 de 23");
    for (let i = 0; i < 3; i++) {
      await pasar(PAUSA_VISIBLE_MS);
      await pasar(PAUSA_DE_DETECCION_MS);
    }
    expect(progreso()).toBe("Paso 19 de 23");
    expect(screen.queryByText(/Listo, lo detectamos/)).toBeNull();
  });

  it("el último paso nunca avanza solo, y el operador puede adelantarse a la pausa", async () => {
    respuesta = () => ({ ...HECHO, modoArchivos: false });
    await abrir({ pasoInicial: 14 });
    respuesta = () => HECHO;
    await pasar(PAUSA_VISIBLE_MS);
    fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
    expect(progreso()).toBe("Paso 16 de 17");
    await pasar(PAUSA_VISIBLE_MS);
    await pasar(PAUSA_DE_DETECCION_MS);
    // The step entered by hand was done on arrival: it stays.
    expect(progreso()).toBe("Paso 16 de 17");
  });
});

describe("el cable", () => {
  it("pregunta otra vez tras cada respuesta, más despacio con la ventana oculta, y deja de preguntar al cerrar", async () => {
    const { unmount } = await abrir({ pasoInicial: 0 });
    expect(falso.llamadas("estado_asistente")).toStrictEqual([{ serial: "R58N123ABC" }]);
    await pasar(PAUSA_VISIBLE_MS - 1);
    expect(preguntas()).toBe(1);
    await pasar(1);
    expect(preguntas()).toBe(2);
    const oculta = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    await pasar(PAUSA_VISIBLE_MS);
    expect(preguntas()).toBe(3);
    await pasar(PAUSA_OCULTA_MS - 1);
    expect(preguntas()).toBe(3);
    await pasar(1);
    expect(preguntas()).toBe(4);
    oculta.mockRestore();
    unmount();
    await pasar(PAUSA_OCULTA_MS * 2);
    expect(preguntas()).toBe(4);
  });

  it("una respuesta fallida no borra la anterior", async () => {
    respuesta = () => ({ ...HECHO, cuentas: 1 });
    await abrir();
    expect(screen.getByText(/todavía vemos una cuenta puesta/)).toBeVisible();
    respuesta = () => {
      throw "el cable se cortó";
    };
    await pasar(PAUSA_VISIBLE_MS);
    expect(preguntas()).toBe(2);
    expect(screen.getByText(/todavía vemos una cuenta puesta/)).toBeVisible();
  });

  it("un teléfono que todavía no está en el cable no se pregunta", async () => {
    await abrir({ tel: telefono("samsung", "", "", { serial: "", situacion: "sin-conectar", problema: "El teléfono todavía no se ve por el cable." }) });
    await pasar(PAUSA_VISIBLE_MS * 3);
    expect(preguntas()).toBe(0);
    expect(progreso()).toBe("Paso 1 de 24");
  });
});

describe("el último paso", () => {
  it.each<[string, Partial<Telefono>, EstadoAsistente | null, string, boolean]>([
    ["sin respuesta, el teléfono listo en la lista contesta", { situacion: "listo" }, null, "El teléfono ya contesta", true],
    ["sin respuesta ni teléfono listo, su problema", { situacion: "sin-permiso", problema: "Aceptá el permiso en el teléfono." }, null,
      "Aceptá el permiso en el teléfono. Revisá el paso de la Depuración USB y el permiso en la pantalla del teléfono. En cuanto conteste, este botón se enciende solo.", false],
    ["sin permiso por cable", { situacion: "listo" }, { ...NADA, visible: true, estado: "unauthorized" },
      "El teléfono todavía no contesta por cable. Revisá el paso de la Depuración USB y el permiso en la pantalla del teléfono. En cuanto conteste, este botón se enciende solo.", false],
    ["con una cuenta", {}, { ...HECHO, cuentas: 1 }, "El teléfono contesta, pero todavía vemos una cuenta puesta. Sacalas antes de Terminar o el alta va a fallar.", true],
    ["sin cuentas", {}, HECHO, "El teléfono ya contesta y no le quedan cuentas puestas", true],
  ])("%s", async (_caso, extra, estado, texto, terminar) => {
    respuesta = () => estado ?? new Promise(() => {});
    const { alTerminar } = await abrir({ tel: { ...ANDROID, ...extra }, pasoInicial: 16 });
    expect(screen.getByText(texto)).toBeVisible();
    const boton = screen.getByRole("button", { name: "Terminar" });
    expect(boton).toHaveProperty("disabled", !terminar);
    fireEvent.click(boton);
    expect(alTerminar).toHaveBeenCalledTimes(terminar ? 1 : 0);
  });
});

describe("botones, teclas y ayuda", () => {
  it("las flechas y Enter mueven la guía, salvo con un diálogo encima o escribiendo", async () => {
    const { alCambiarPaso } = await abrir({ pasoInicial: 4 });
    fireEvent.keyDown(window, { key: "ArrowRight" });
    expect(progreso()).toBe("Paso 6 de 17");
    fireEvent.keyDown(document.body, { key: "Enter" });
    expect(progreso()).toBe("Paso 7 de 17");
    fireEvent.keyDown(window, { key: "ArrowLeft" });
    expect(progreso()).toBe("Paso 6 de 17");
    fireEvent.keyDown(window, { key: "ArrowRight", ctrlKey: true });
    expect(progreso()).toBe("Paso 6 de 17");
    // Enter on a button is the button's own.
    fireEvent.keyDown(screen.getByRole("button", { name: "Atrás" }), { key: "Enter" });
    expect(progreso()).toBe("Paso 6 de 17");

    const campo = document.createElement("input");
    document.body.append(campo);
    fireEvent.keyDown(campo, { key: "ArrowLeft" });
    expect(progreso()).toBe("Paso 6 de 17");
    campo.remove();

    const velo = document.createElement("div");
    velo.className = "velo";
    document.body.append(velo);
    fireEvent.keyDown(window, { key: "ArrowLeft" });
    fireEvent.keyDown(window, { key: "Enter" });
    expect(progreso()).toBe("Paso 6 de 17");
    velo.remove();
    expect(alCambiarPaso.mock.calls.map(([i]) => i)).toStrictEqual([4, 5, 6, 5]);
  });

  it.each([
    [16, "Paso 17 de 17", "Terminar"],
    [0, "Paso 1 de 17", "Siguiente"],
  ])("desde el índice %i la flecha del borde no sale de la guía", async (pasoInicial, paso, primario) => {
    const { alTerminar } = await abrir({ pasoInicial });
    fireEvent.keyDown(window, { key: pasoInicial === 0 ? "ArrowLeft" : "ArrowRight" });
    fireEvent.keyDown(window, { key: pasoInicial === 0 ? "ArrowLeft" : "Enter" });
    expect(progreso()).toBe(paso);
    expect(alTerminar).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Atrás" })).toHaveProperty("disabled", pasoInicial === 0);
    expect(screen.getByRole("button", { name: primario })).toHaveClass("primario");
  });

  it("la ayuda se abre, se cierra al cambiar de paso, y su salida pasa al siguiente", async () => {
    await abrir({ pasoInicial: 11 });
    const salida = screen.getByRole("button", { name: "No encuentro esta opción" });
    expect(salida).toHaveAttribute("aria-expanded", "false");
    fireEvent.click(salida);
    expect(salida).toHaveClass("abierta");
    const ayuda = screen.getByRole("region", { name: "Ayuda de este paso" });
    expect(within(ayuda).getByText("Toqué muchas veces y no pasa nada")).toBeVisible();
    fireEvent.click(within(ayuda).getByRole("button", { name: "¿Seguís sin encontrarla? Saltear este paso y avisarnos" }));
    expect(progreso()).toBe("Paso 13 de 17");
    expect(screen.queryByRole("region", { name: "Ayuda de este paso" })).toBeNull();
  });

  it("Cancelar configuración sale de la guía", async () => {
    const { alCancelar } = await abrir();
    fireEvent.click(screen.getByRole("button", { name: "Cancelar configuración" }));
    expect(alCancelar).toHaveBeenCalledOnce();
  });

  it("la cabecera nombra el equipo y el paso muestra el dedo con las siete veces", async () => {
    respuesta = () => new Promise(() => {});
    render(
      <AsistenteDeAlta telefono={SAMSUNG} etiqueta="Vitrina 3" alCambiarPaso={() => {}} alCancelar={() => {}} alTerminar={() => {}} pasoInicial={16} />,
    );
    await pasar(0);
    expect(screen.getByText("Vitrina 3 · Android 13")).toBeVisible();
    expect(screen.getByText("Morvasta", { exact: false }).closest(".ruta")).toHaveTextContent("Morvasta / Configurar equipo");
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "17");
    expect(titulo()).toBe("Tocá 7 veces seguidas en «Número de compilación»");
  });
});
