// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { anotarEnDiario } from "./diario";
import {
  consultarAlta,
  darDeAlta,
  estadoAsistente,
  leerConsultaAlta,
  leerResultadoAlta,
  pasoCumplido,
  reintentarAdb,
  reintentarExencion,
  revisarAntesDelAlta,
  seguirTelefonos,
  TEXTO_ALTA_SOLO_ESCRITORIO,
  type EstadoAsistente,
} from "./telefonos";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  history.replaceState(null, "", "/");
});

const enDireccion = (consulta: string) => history.replaceState(null, "", `/?${consulta}`);

describe("seguirTelefonos y la actividad de la ventana", () => {
  let falso: PuenteFalso;
  let foco: boolean;
  let visibilidad: DocumentVisibilityState;
  beforeEach(() => {
    falso = instalarPuenteFalso();
    falso.contestar("ritmo_vigilante", () => null);
    foco = true;
    visibilidad = "visible";
    vi.spyOn(document, "hasFocus").mockImplementation(() => foco);
    vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibilidad);
  });

  const ritmos = () => falso.llamadas("ritmo_vigilante").map((a) => a.activa);


  it("un aviso del vigilante que llega antes que la lista pedida gana: la respuesta vieja no lo pisa", async () => {
    let contestar: (lista: unknown) => void = () => {};
    falso.contestar("listar_telefonos", () => new Promise((r) => (contestar = r)));
    const alTelefonos = vi.fn();
    const parar = seguirTelefonos(alTelefonos, () => {}, () => {});
    await vi.waitFor(() => expect(falso.llamadas("listar_telefonos")).toHaveLength(1));
    falso.emitir("telefonos-cambiaron", [{ serial: "NUEVO" }]);
    contestar([]);
    await new Promise((r) => setTimeout(r, 0));
    expect(alTelefonos.mock.calls).toStrictEqual([[[{ serial: "NUEVO" }]]]);
    parar();
  });
  it("escucha, pide la lista una vez, informa solo los cambios y al parar deja al vigilante activo", async () => {
    falso.contestar("listar_telefonos", () => [{ serial: "A1" }]);
    const alTelefonos = vi.fn();
    const alAdb = vi.fn();
    const alAviso = vi.fn();
    const parar = seguirTelefonos(alTelefonos, alAdb, alAviso);
    await vi.waitFor(() => expect(alTelefonos).toHaveBeenCalledWith([{ serial: "A1" }]));
    expect(falso.puente.escuchar.mock.calls.map(([e]) => e)).toStrictEqual([
      "telefonos-cambiaron",
      "adb-fallo",
      "agente-actualizacion",
      "adb-ok",
    ]);

    // Another program takes the focus; then the window is minimised.
    foco = false;
    window.dispatchEvent(new Event("blur"));
    visibilidad = "hidden";
    document.dispatchEvent(new Event("visibilitychange"));
    foco = true;
    visibilidad = "visible";
    window.dispatchEvent(new Event("focus"));
    falso.emitir("adb-ok", null);
    falso.emitir("adb-fallo", { ok: false, causa: "colgado" });
    falso.emitir("agente-actualizacion", { serial: "A1", estado: "lista" });
    falso.emitir("telefonos-cambiaron", []);

    parar();
    parar();
    falso.emitir("telefonos-cambiaron", [{ serial: "B2" }]);
    window.dispatchEvent(new Event("blur"));

    await vi.waitFor(() => expect(ritmos()).toStrictEqual([true, false, true, true]));
    expect(alAdb.mock.calls).toStrictEqual([
      [{ ok: true, causa: "listo", titulo: "", texto: "", queHacer: "", detalle: "", version: "" }],
      [{ ok: false, causa: "colgado" }],
    ]);
    expect(alAviso).toHaveBeenCalledExactlyOnceWith({ serial: "A1", estado: "lista" });
    expect(alTelefonos.mock.calls).toStrictEqual([[[{ serial: "A1" }]], [[]]]);
    expect(falso.liberar).toHaveBeenCalledTimes(4);
  });

  it("una lista que falla o que llega después de parar no se entrega", async () => {
    let contestar: (v: unknown) => void = () => {};
    falso.contestar("listar_telefonos", () => new Promise((r) => (contestar = r)));
    const alTelefonos = vi.fn();
    const parar = seguirTelefonos(alTelefonos, vi.fn(), vi.fn());
    await vi.waitFor(() => expect(falso.llamadas("listar_telefonos")).toHaveLength(1));
    parar();
    contestar([{ serial: "A1" }]);
    await new Promise((r) => setTimeout(r, 0));
    expect(alTelefonos).not.toHaveBeenCalled();
  });

  it("en una ventana que arranca sin foco el primer envío es false", async () => {
    foco = false;
    falso.contestar("listar_telefonos", () => []);
    const parar = seguirTelefonos(vi.fn(), vi.fn(), vi.fn());
    parar();
    await vi.waitFor(() => expect(ritmos()).toStrictEqual([false, true]));
  });
});

describe("con un anfitrión lento para registrar oyentes", () => {
  // The host confirms listeners late: nothing may be asked before that, or
  // an event emitted in between would be lost.
  it.each([
    ["seguirTelefonos", "listar_telefonos"],
    ["darDeAlta", "dar_de_alta"],
  ])("%s pide %s solo con los oyentes confirmados", async (quien, comando) => {
    vi.useFakeTimers();
    const falso = instalarPuenteFalso({ demorarRegistro: true });
    falso.contestar("ritmo_vigilante", () => null);
    falso.contestar("listar_telefonos", () => []);
    falso.contestar("dar_de_alta", () => ({ serial: "A1" }));
    const parar =
      quien === "seguirTelefonos"
        ? seguirTelefonos(vi.fn(), vi.fn(), vi.fn())
        : (void darDeAlta("A1", { boleto: "b", alAvanzar: vi.fn() }), () => {});
    await vi.waitFor(() => expect(falso.puente.escuchar).toHaveBeenCalled());
    // Every timer and promise for a minute of the page's clock: nothing is
    // asked, however late, before the host confirms.
    await vi.advanceTimersByTimeAsync(60_000);
    expect(falso.llamadas(comando)).toStrictEqual([]);
    falso.confirmarRegistro();
    await vi.waitFor(() => expect(falso.llamadas(comando)).toHaveLength(1));
    parar();
  });
});

describe("darDeAlta en el escritorio", () => {
  it.each([
    ["termina bien", () => ({ serial: "A1", deviceOwner: true, entregaBoleto: "entregado", boletoEntregado: true })],
    ["falla", () => Promise.reject("El teléfono se desconectó.")],
  ])("pasa solo el avance de su teléfono y deja de escuchar cuando %s", async (_caso, respuesta) => {
    const falso = instalarPuenteFalso();
    let terminar: () => void = () => {};
    falso.contestar("dar_de_alta", () => new Promise<void>((r) => (terminar = r)).then(respuesta));
    const alAvanzar = vi.fn();
    const alta = darDeAlta("A1", { boleto: "XYZ", alAvanzar }).then(
      (valor) => ({ valor }),
      (error: unknown) => ({ error }),
    );
    await vi.waitFor(() => expect(falso.oyentes("alta-progreso")).toBe(1));
    await vi.waitFor(() => expect(falso.llamadas("dar_de_alta")).toHaveLength(1));
    falso.emitir("alta-progreso", { serial: "A1", etapa: "revisando", texto: "Revisando el teléfono.", intento: 1 });
    falso.emitir("alta-progreso", { serial: "B2", etapa: "instalando", texto: "x", intento: 1 });
    falso.emitir("alta-progreso", "basura");
    terminar();
    const fin = await alta;

    expect(falso.llamadas("dar_de_alta")).toStrictEqual([{ serial: "A1", permitirVarios: false, boleto: "XYZ" }]);
    expect(alAvanzar.mock.calls).toStrictEqual([
      [{ serial: "A1", etapa: "revisando", texto: "Revisando el teléfono.", intento: 1 }],
    ]);
    expect(falso.oyentes("alta-progreso")).toBe(0);
    if ("error" in fin) expect(fin.error).toBe("El teléfono se desconectó.");
    else expect(fin.valor).toMatchObject({ serial: "A1", deviceOwner: true, advertencias: [], exentoDeAhorro: false });
  });
});

describe("en el navegador", () => {
  it("sin el interruptor el alta se niega con el texto de la aplicación instalada", async () => {
    await expect(darDeAlta("A1", { boleto: "x" })).rejects.toBe(TEXTO_ALTA_SOLO_ESCRITORIO);
  });

  it("con alta=lista simula las cuatro etapas y arma el resultado con los interruptores", async () => {
    vi.useFakeTimers();
    enDireccion("alta=lista&avisos=Batería baja||Sin SIM&exento=no&boleto=no");
    const alAvanzar = vi.fn();
    const alta = darDeAlta("A1", { boleto: "x", alAvanzar });
    await vi.advanceTimersByTimeAsync(1599);
    expect(alAvanzar).toHaveBeenCalledTimes(4);
    await vi.advanceTimersByTimeAsync(1);
    await expect(alta).resolves.toStrictEqual({
      serial: "A1",
      deviceOwner: true,
      detalle: "alta simulada en el navegador",
      advertencias: ["Batería baja", "Sin SIM"],
      exentoDeAhorro: false,
      boletoEntregado: false,
      entregaBoleto: "sin-respuesta",
    });
    expect(alAvanzar.mock.calls.map(([p]) => p.etapa)).toStrictEqual([
      "revisando",
      "instalando",
      "haciendo-dueno",
      "ahorro-energia",
    ]);
  });

  it("en una versión publicada la dirección no simula nada", async () => {
    vi.stubEnv("DEV", false);
    vi.stubEnv("MODE", "production");
    enDireccion("alta=lista&consulta=registrado&oem=1&avance=autorizado");
    await expect(darDeAlta("A1", { boleto: "x" })).rejects.toBe(TEXTO_ALTA_SOLO_ESCRITORIO);
    await expect(consultarAlta("A1")).resolves.toStrictEqual({ estado: "sin-agente", motivo: null });
    await expect(revisarAntesDelAlta("A1")).resolves.toStrictEqual({ oemDesbloqueado: false, bateria: null });
    await expect(estadoAsistente("A1")).resolves.toBeNull();
  });

  it("en una versión de demostración sí", async () => {
    vi.stubEnv("DEV", false);
    vi.stubEnv("MODE", "demo");
    enDireccion("consulta=sin-registro&motivo= vencido ");
    await expect(consultarAlta("A1")).resolves.toStrictEqual({ estado: "sin-registro", motivo: "vencido" });
  });

  it.each<[string, Partial<EstadoAsistente> | null]>([
    ["", null],
    ["avance=visible", { visible: true, estado: "unauthorized", autorizado: false, setupTerminado: null, cuentas: null }],
    [
      "avance=autorizado,setup,interruptores",
      { visible: true, estado: "device", autorizado: true, setupTerminado: true, modoArchivos: false, instalarViaUsb: true, depuracionSeguridad: true, cuentas: 2 },
    ],
    ["avance=autorizado,sin-cuentas", { instalarViaUsb: null, cuentas: 0 }],
    ["avance=", { visible: false, estado: "", autorizado: false }],
  ])("estadoAsistente con %j", async (consulta, esperado) => {
    enDireccion(consulta);
    const estado = await estadoAsistente("A1");
    if (esperado === null) expect(estado).toBeNull();
    else expect(estado).toMatchObject(esperado);
  });

  it.each([
    ["oem=1&bateria=42", { oemDesbloqueado: true, bateria: 42 }],
    ["oem=0&bateria=", { oemDesbloqueado: false, bateria: null }],
    ["bateria=mucha", { oemDesbloqueado: false, bateria: null }],
  ])("revisarAntesDelAlta con %s", async (consulta, esperado) => {
    enDireccion(consulta);
    await expect(revisarAntesDelAlta("A1")).resolves.toStrictEqual(esperado);
  });

  it("reintentarExencion falla la primera vez por teléfono y anda después", async () => {
    vi.useFakeTimers();
    const veces = [reintentarExencion("S1"), reintentarExencion("S1"), reintentarExencion("S2")];
    await vi.advanceTimersByTimeAsync(900);
    await expect(Promise.all(veces)).resolves.toStrictEqual([false, true, false]);
  });

  it("reintentarAdb contesta navegador", async () => {
    await expect(reintentarAdb()).resolves.toBe("navegador");
  });
});

it.each([
  [{ estado: "registrado" }, { estado: "registrado", motivo: null }],
  [{ estado: "registrado", motivo: "x" }, { estado: "registrado", motivo: null }],
  [{ estado: "sin-registro", motivo: "   " }, { estado: "sin-registro", motivo: null }],
  ["sin-registro", { estado: "sin-registro", motivo: null }],
  [{ estado: "otro" }, { estado: "sin-agente", motivo: null }],
  [null, { estado: "sin-agente", motivo: null }],
])("leerConsultaAlta(%j)", (valor, esperado) => {
  expect(leerConsultaAlta(valor)).toStrictEqual(esperado);
});

describe("leerResultadoAlta", () => {
  let falso: PuenteFalso;
  beforeEach(() => {
    falso = instalarPuenteFalso();
    falso.contestar("diario_registrar", () => null);
  });

  it.each([
    [{}, { serial: "", deviceOwner: false, detalle: "", advertencias: [], exentoDeAhorro: false, boletoEntregado: false, entregaBoleto: "sin-respuesta" }],
    [
      { serial: "A", deviceOwner: "true", advertencias: ["a", 3, "b"], exentoDeAhorro: true, entregaBoleto: "ya-registrado" },
      { serial: "A", deviceOwner: false, detalle: "", advertencias: ["a", "b"], exentoDeAhorro: true, boletoEntregado: false, entregaBoleto: "ya-registrado" },
    ],
  ])("leerResultadoAlta(%j)", (valor, esperado) => {
    expect(leerResultadoAlta(valor)).toStrictEqual(esperado);
  });

  it.each(["entregado", "ya-registrado", "boleto-invalido", "sin-respuesta"])("la entrega «%s» se lee tal cual", (valor) => {
    expect(leerResultadoAlta({ entregaBoleto: valor }).entregaBoleto).toBe(valor);
  });

  // A word the host does not have is read as no answer, which claims
  // nothing; reading it writes nothing to the journal.
  it.each([
    ["que no es del host", "perdido"],
    ["con otra grafía", "sin_respuesta"],
    ["que falta", undefined],
    ["que no es texto", 4],
  ])("una entrega %s se lee sin respuesta, sin nada en el diario", async (_caso, valor) => {
    const leido = leerResultadoAlta({ serial: "A", boletoEntregado: false, entregaBoleto: valor });
    expect(leido).toMatchObject({ boletoEntregado: false, entregaBoleto: "sin-respuesta" });
    // A journal entry written after it is the journal's only one.
    anotarEnDiario("info", "testigo");
    await vi.waitFor(() => expect(falso.llamadas("diario_registrar")).toHaveLength(1));
    expect(falso.llamadas("diario_registrar")).toStrictEqual([{ nivel: "info", evento: "testigo", datos: null }]);
  });
});

const TODO: EstadoAsistente = {
  visible: true,
  estado: "device",
  autorizado: true,
  setupTerminado: true,
  modoArchivos: true,
  instalarViaUsb: true,
  depuracionSeguridad: true,
  cuentas: 0,
};

it.each<[object, Partial<EstadoAsistente> | null, boolean]>([
  [{ comprobacion: "depuracion" }, null, false],
  [{ inicial: true, comprobacion: "depuracion" }, { setupTerminado: null }, false],
  [{ inicial: true }, {}, true],
  [{ comprobacion: "depuracion" }, { visible: false }, false],
  [{ comprobacion: "interruptores-extra" }, { depuracionSeguridad: null }, false],
  [{ comprobacion: "interruptores-extra" }, {}, true],
  // A phone without the extra switches reports them as unknown: done only
  // where the step asks for them "si están".
  [{ comprobacion: "interruptores-extra", interruptorAusenteCumple: true }, { instalarViaUsb: null, depuracionSeguridad: null }, true],
  [{ comprobacion: "interruptores-extra", interruptorAusenteCumple: true }, { instalarViaUsb: false }, false],
  [{ comprobacion: "interruptores-extra", interruptorAusenteCumple: true }, { visible: false, instalarViaUsb: null }, false],
  [{ comprobacion: "interruptores-extra" }, { instalarViaUsb: null, depuracionSeguridad: null }, false],
  [{ comprobacion: "modo-archivos" }, { modoArchivos: null }, false],
  [{ comprobacion: "autorizado" }, {}, true],
  [{ comprobacion: "sin-cuentas" }, { cuentas: 1 }, false],
  [{ comprobacion: "sin-cuentas" }, { autorizado: false }, false],
  [{ comprobacion: "sin-cuentas" }, {}, true],
  [{ comprobacion: "otra" }, {}, false],
])("pasoCumplido(%j, %j) = %s", (paso, cambios, esperado) => {
  expect(pasoCumplido(paso, cambios === null ? null : { ...TODO, ...cambios })).toBe(esperado);
});
