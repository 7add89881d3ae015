// The enrolment as the window runs it, against a scripted host (its phone
// list, events and commands) and the back end behind its `peticion_api`.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import type { Telefono } from "../peticiones/telefonos";
import { leerSesion, type Sesion } from "../peticiones/sesion/sesion";
import type { EstadoActualizacion } from "./actualizacion/usarActualizacion";
import { VentanaPrograma } from "./VentanaPrograma";

const sesionCon = (permisos: string[]) =>
  leerSesion({
    usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol: "DUENO" },
    negocio: { id: "n1", nombre: "Centro", correoVerificado: true, puedeDarDeAlta: true, hoy: "2026-03-02" },
    permisos,
  });
const DUENO = sesionCon(["equipos.ver", "equipos.alta", "equipos.liberar", "clientes.ver"]);
const SIN_ACTUALIZACION: EstadoActualizacion = {
  info: null, mostrar: "nada", abierta: false, fase: "reposo", progreso: null, error: null,
  abrir: () => {}, cerrar: () => {}, omitir: () => {}, instalar: () => {},
};
const SAMSUNG: Telefono = {
  serial: "R58N123ABC", estado: "device", fabricante: "samsung", modelo: "SM-A525M", versionAndroid: "14", situacion: "listo",
  problema: "", queHacer: "", segundosAsi: 40, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
  actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 85, duplicado: false,
};
const MOTO: Telefono = { ...SAMSUNG, serial: "ZY22", fabricante: "motorola", modelo: "moto g24" };
const BOLETO = "Zk3x-9_qLwPq2VbNn8RtYu4IoP0aSdFgHjKlZxCvBnM";
const HORA = 3_600_000;

let falso: PuenteFalso;
let rutas: Map<string, () => { estado: number; cuerpo: unknown }>;
let lecturas: unknown[];
let sinServidor: boolean;

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
});
beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  sesionDeLaPrueba = DUENO;
  falso = instalarPuenteFalso();
  lecturas = [];
  sinServidor = false;
  rutas = new Map([
    // One device already listed: the list (and its "Agregar equipo") shows.
    ["GET /api/devices", () => ({ estado: 200, cuerpo: [{ id: "e1", serial: "OTRO", nombre: "Caja 1" }] })],
    ["GET /api/creditos", () => ({ estado: 200, cuerpo: { items: [] } })],
    ["POST /api/altas", () => ({ estado: 201, cuerpo: { id: "a1", boleto: BOLETO } })],
    ["GET /api/altas/a1", () => ({ estado: 200, cuerpo: lecturas.shift() ?? { id: "a1", estado: "pendiente" } })],
    ["GET /api/negocio/ajustes", () => ({ estado: 200, cuerpo: { cuentasRescate: [] } })],
  ]);
  falso.contestar("peticion_api", ({ ruta, metodo }) => {
    if (sinServidor) return Promise.reject("sin-conexion");
    const r = rutas.get(`${String(metodo)} ${String(ruta).split("?")[0]}`)?.();
    return r === undefined ? { estado: 404, cuerpo: "{}" } : { estado: r.estado, cuerpo: JSON.stringify(r.cuerpo) };
  });
  falso.contestar("listar_telefonos", () => [SAMSUNG]);
  falso.contestar("ritmo_vigilante", () => null);
  falso.contestar("estado_asistente", () => new Promise(() => {}));
  falso.contestar("revisar_antes_del_alta", () => ({ oemDesbloqueado: false, bateria: 85 }));
  falso.contestar("consultar_alta", () => ({ estado: "sin-agente" }));
  falso.contestar("dar_de_alta", ({ serial }) => {
    falso.emitir("alta-progreso", { serial, etapa: "instalando", texto: "Instalando la aplicación en el teléfono.", intento: 1 });
    return { serial, deviceOwner: true, detalle: "", advertencias: [], exentoDeAhorro: true, boletoEntregado: true, entregaBoleto: "entregado" };
  });
  vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

let sesionDeLaPrueba: Sesion | null = DUENO;
const cambiarSesion = (sesion: Sesion | null) => (sesionDeLaPrueba = sesion);

function abrir(sesion: Sesion | null = sesionDeLaPrueba) {
  const alInstalando = vi.fn();
  render(
    <VentanaPrograma
      sesion={sesion}
      alSesion={() => {}}
      alCambiarNegocio={() => Promise.resolve()}
      alSalir={() => Promise.resolve()}
      alInstalando={alInstalando}
      actualizacionRequerida={false}
      urlDescarga={null}
      actualizacion={SIN_ACTUALIZACION}
    />,
  );
  return { alInstalando };
}

const deteccion = () => screen.queryByRole("dialog", { name: /samsung SM-A525M|motorola moto g24/ });
const conectar = (lista: Telefono[]) => act(async () => falso.emitir("telefonos-cambiaron", lista));
const progreso = () => screen.getByText(/^Paso \d+ de \d+$/).textContent;

// Walks the guide to its last step, where "Terminar" is.
function alUltimoPaso() {
  while (screen.queryByRole("button", { name: "Terminar" }) === null) fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
}

function completar(etiqueta: string) {
  fireEvent.change(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { target: { value: etiqueta } });
  fireEvent.click(screen.getByLabelText("El cliente firmó la autorización de bloqueo"));
}

describe("el aviso de un teléfono en el cable", () => {
  it("«Ahora no» lo cierra hasta que el teléfono se desconecta, o hasta «Agregar equipo»", async () => {
    abrir();
    await pasar(0);
    fireEvent.click(within(deteccion()!).getByRole("button", { name: "Ahora no" }));
    expect(deteccion()).toBeNull();
    await conectar([{ ...SAMSUNG, bateria: 84 }]);
    expect(deteccion()).toBeNull();
    await conectar([]);
    await conectar([SAMSUNG]);
    expect(deteccion()).not.toBeNull();
    fireEvent.keyDown(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { key: "Escape" });
    expect(deteccion()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Agregar equipo" }));
    expect(deteccion()).not.toBeNull();
  });

  it.each([
    ["registrado", false],
    ["sin-agente", false],
    ["sin-registro", true],
  ])("un teléfono que ya tiene el agente y contesta %s: el aviso %s", async (estado, aparece) => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => ({ estado }));
    abrir();
    await pasar(0);
    expect(falso.llamadas("consultar_alta")).toStrictEqual([{ serial: "R58N123ABC" }]);
    expect(deteccion() !== null).toBe(aparece);
    if (aparece) expect(within(deteccion()!).getByText("Teléfono sin registrar")).toBeVisible();
  });

  it("una consulta que falla se repite con la lista siguiente, así el teléfono se ofrece cuando contesta", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => Promise.reject("No pudimos preguntarle al teléfono."));
    abrir();
    await pasar(0);
    expect(deteccion()).toBeNull();
    falso.contestar("consultar_alta", () => ({ estado: "sin-registro" }));
    await conectar([{ ...SAMSUNG, yaConfigurado: true, segundosAsi: 60 }]);
    expect(falso.llamadas("consultar_alta")).toHaveLength(2);
    expect(deteccion()).not.toBeNull();
  });

  it.each([
    ["sin el permiso de dar de alta", sesionCon(["equipos.ver", "clientes.ver"])],
  ])("no aparece %s", async (_caso, sesion) => {
    abrir(sesion);
    await pasar(0);
    expect(deteccion()).toBeNull();
    expect(screen.queryByRole("button", { name: "Agregar equipo" })).toBeNull();
  });

  it("sin ver clientes no se buscan ventas; con el permiso, se buscan al abrir el aviso", async () => {
    abrir(sesionCon(["equipos.ver", "equipos.alta"]));
    await pasar(0);
    expect(within(deteccion()!).getByRole("option", { name: "No hay ventas sin equipo" })).toBeInTheDocument();
    expect(falso.llamadas("peticion_api").filter((a) => String(a.ruta).startsWith("/api/creditos"))).toStrictEqual([]);
  });
});

describe("retomar un alta y los varios teléfonos", () => {
  it("un teléfono sin registro se retoma sin guía, con la etiqueta que quedó en camino, y con dos listos pregunta primero", async () => {
    localStorage.setItem(
      "morvasta.alta-en-camino.n1",
      JSON.stringify({ altaId: "a0", etiqueta: "Caja 3", serial: "R58N123ABC", cuando: Date.now(), vencida: true }),
    );
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }, MOTO]);
    falso.contestar("consultar_alta", () => ({ estado: "sin-registro" }));
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    abrir();
    await pasar(0);
    expect(screen.getByText("«Caja 3» no llegó a registrarse")).toBeVisible();
    const dialogo = deteccion()!;
    expect(within(dialogo).getByLabelText("¿Cómo querés identificar este equipo?")).toHaveValue("Caja 3");
    fireEvent.click(within(dialogo).getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.click(within(dialogo).getByRole("button", { name: "Retomar el alta" }));
    await pasar(0);
    expect(screen.queryByText("«Caja 3» no llegó a registrarse")).toBeNull();
    const varios = screen.getByRole("alertdialog", { name: "Hay más de un teléfono conectado" });
    expect(within(varios).getByText(/^Hay 2 teléfonos enchufados/)).toBeVisible();
    fireEvent.click(within(varios).getByRole("button", { name: "Sí, configurar este" }));
    await pasar(0);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([{ serial: "R58N123ABC", permitirVarios: true, boleto: BOLETO }]);
    expect(screen.getByRole("heading", { name: "Listo. Caja 3 ya está en tu lista" })).toBeVisible();
    expect(localStorage.getItem("morvasta.alta-en-camino.n1")).toBeNull();
  });
});

// Its row says to bring it in and enrol it again: connected, it is offered,
// and the new attempt asks it only for the battery exemption.
describe("un teléfono de tu lista sin la exención de ahorro", () => {
  it("se ofrece con su nombre, sin la autorización otra vez, y termina sin volver a instalar nada", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => ({ estado: "registrado" }));
    falso.contestar("reintentar_exencion_de_ahorro", () => true);
    rutas.set("GET /api/devices", () => ({
      estado: 200,
      cuerpo: [{ id: "e5", serial: "R58N123ABC", nombre: "Caja 5", exentoDeAhorro: false }],
    }));
    abrir();
    await pasar(0);
    const dialogo = deteccion()!;
    expect(within(dialogo).getByText("Teléfono de tu lista")).toBeVisible();
    expect(within(dialogo).getByLabelText("¿Cómo querés identificar este equipo?")).toHaveValue("Caja 5");
    expect(within(dialogo).queryByLabelText("El cliente firmó la autorización de bloqueo")).toBeNull();
    fireEvent.click(within(dialogo).getByRole("button", { name: "Retomar el alta" }));
    await pasar(0);
    expect(falso.llamadas("reintentar_exencion_de_ahorro")).toStrictEqual([{ serial: "R58N123ABC" }]);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
    expect(screen.getByRole("heading", { name: "Listo. Caja 5 ya está en tu lista" })).toBeVisible();
    expect(screen.getByText(/^El teléfono ya estaba registrado en tu negocio/)).toBeVisible();
  });

  it("con la exención puesta no se ofrece", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => ({ estado: "registrado" }));
    rutas.set("GET /api/devices", () => ({
      estado: 200,
      cuerpo: [{ id: "e5", serial: "R58N123ABC", nombre: "Caja 5", exentoDeAhorro: true }],
    }));
    abrir();
    await pasar(0);
    expect(deteccion()).toBeNull();
  });
});

describe("la revisión antes del alta", () => {
  it("con dos teléfonos listos, tras confirmar el de arriba, los problemas se muestran", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }, MOTO]);
    falso.contestar("consultar_alta", () => ({ estado: "sin-registro" }));
    falso.contestar("revisar_antes_del_alta", () => ({ oemDesbloqueado: false, bateria: 9 }));
    abrir();
    await pasar(0);
    completar("Caja 3");
    fireEvent.click(screen.getByRole("button", { name: "Retomar el alta" }));
    fireEvent.click(screen.getByRole("button", { name: "Sí, configurar este" }));
    await pasar(0);
    const revision = screen.getByRole("dialog", { name: "Antes de configurar este equipo" });
    expect(within(revision).getByText("El teléfono tiene 9 % de batería")).toBeVisible();
    fireEvent.click(within(revision).getByRole("button", { name: "Configurar igual" }));
    await pasar(0);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([{ serial: "R58N123ABC", permitirVarios: true, boleto: BOLETO }]);
  });

  it("sin servidor lo avisa; «Configurar igual» falla en el permiso y el teléfono no se toca", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => ({ estado: "sin-registro" }));
    sinServidor = true;
    abrir();
    await pasar(0);
    completar("Caja 3");
    fireEvent.click(screen.getByRole("button", { name: "Retomar el alta" }));
    await pasar(0);
    const revision = screen.getByRole("dialog", { name: "Antes de configurar este equipo" });
    expect(within(revision).getByText("No hay conexión con el servidor")).toBeVisible();
    fireEvent.click(within(revision).getByRole("button", { name: "Configurar igual" }));
    await pasar(0);
    expect(screen.getByRole("alert")).toHaveTextContent(/^No se pudo configurar el equipoNo hay conexión con el servidor\. El permiso/);
    expect(screen.getByText("Estado actual")).toBeVisible();
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
  });

  it("«Ya lo arreglé, revisar» vuelve a preguntar y, sin problemas, sigue solo", async () => {
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, yaConfigurado: true }]);
    falso.contestar("consultar_alta", () => ({ estado: "sin-registro" }));
    falso.contestar("revisar_antes_del_alta", () => ({ oemDesbloqueado: true, bateria: 85 }));
    lecturas = [{ id: "a1", estado: "usado" }];
    abrir();
    await pasar(0);
    completar("Caja 3");
    fireEvent.click(screen.getByRole("button", { name: "Retomar el alta" }));
    await pasar(0);
    expect(screen.getByRole("alertdialog", { name: "Antes de configurar este equipo" })).toBeVisible();
    falso.contestar("revisar_antes_del_alta", () => ({ oemDesbloqueado: false, bateria: 85 }));
    fireEvent.click(screen.getByRole("button", { name: "Ya lo arreglé, revisar" }));
    await pasar(0);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(falso.llamadas("dar_de_alta")).toHaveLength(1);
  });
});

describe("la guía guardada", () => {
  const guardar = (horas: number, paso = 4) =>
    localStorage.setItem(
      "morvasta.alta-pendiente.n1",
      JSON.stringify({ telefono: MOTO, etiqueta: "María", paso, cuando: Date.now() - horas * HORA }),
    );

  it.each([
    [35, true],
    [37, false],
  ])("de %s horas se ofrece: %s", async (horas, ofrece) => {
    falso.contestar("listar_telefonos", () => []);
    guardar(horas);
    abrir();
    await pasar(0);
    expect(screen.queryByText("Quedó una configuración a medias") !== null).toBe(ofrece);
  });

  it("«Continuar la guía» vuelve al paso guardado; los ajustes abiertos desde la guía vuelven al mismo paso", async () => {
    falso.contestar("listar_telefonos", () => []);
    guardar(1, 4);
    abrir();
    await pasar(0);
    expect(screen.getByText(/^«María» · motorola moto g24\. La guía quedó donde ibas/)).toBeVisible();
    fireEvent.click(screen.getByRole("button", { name: "Continuar la guía" }));
    await pasar(0);
    expect(progreso()).toBe("Paso 5 de 18");
    fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
    expect(JSON.parse(localStorage.getItem("morvasta.alta-pendiente.n1")!).paso).toBe(5);
    fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
    fireEvent.click(screen.getByRole("button", { name: "Volver" }));
    await pasar(0);
    expect(progreso()).toBe("Paso 6 de 18");
    fireEvent.click(screen.getByRole("button", { name: "Cancelar configuración" }));
    expect(localStorage.getItem("morvasta.alta-pendiente.n1")).toBeNull();
    expect(screen.queryByText("Quedó una configuración a medias")).toBeNull();
  });

  it("«Descartar» la olvida", async () => {
    falso.contestar("listar_telefonos", () => []);
    guardar(1);
    abrir();
    await pasar(0);
    fireEvent.click(screen.getByRole("button", { name: "Descartar" }));
    expect(screen.queryByText("Quedó una configuración a medias")).toBeNull();
    expect(localStorage.getItem("morvasta.alta-pendiente.n1")).toBeNull();
  });
});

describe("la guía empezada sin teléfono", () => {
  async function empezarSamsung() {
    falso.contestar("listar_telefonos", () => []);
    abrir();
    await pasar(0);
    fireEvent.click(screen.getByRole("button", { name: "Agregar equipo" }));
    const dialogo = screen.getByRole("dialog", { name: "Conectá un teléfono, o empezá la guía sin él" });
    fireEvent.click(within(dialogo).getByRole("radio", { name: "Samsung" }));
    completar("María");
    fireEvent.click(within(dialogo).getByRole("button", { name: "Empezar la guía" }));
    await pasar(0);
    expect(progreso()).toBe("Paso 1 de 24");
    fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
    fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
    expect(progreso()).toBe("Paso 3 de 24");
  }

  it.each([
    ["un Samsung con Android 15 sigue la misma guía", { ...SAMSUNG, versionAndroid: "15" }, "Paso 3 de 24"],
    ["un Samsung con Android 14 empieza la de One UI 6", SAMSUNG, "Paso 1 de 23"],
    ["un Xiaomi empieza la suya", { ...SAMSUNG, fabricante: "Xiaomi", modelo: "Redmi 13C" }, "Paso 1 de 28"],
    ["uno que todavía no dice su marca sigue con la elegida", { ...SAMSUNG, fabricante: "", modelo: "", versionAndroid: "", situacion: "sin-permiso" }, "Paso 3 de 24"],
  ] as const)("%s", async (_caso, telefono, paso) => {
    await empezarSamsung();
    await conectar([telefono]);
    await pasar(0);
    expect(progreso()).toBe(paso);
    const guardada = JSON.parse(localStorage.getItem("morvasta.alta-pendiente.n1")!);
    expect(guardada.telefono.serial).toBe("R58N123ABC");
    expect(falso.llamadas("estado_asistente").at(-1)).toStrictEqual({ serial: "R58N123ABC" });
  });

  it("al terminar sin consentimiento lo pide antes de configurar", async () => {
    falso.contestar("listar_telefonos", () => []);
    localStorage.setItem(
      "morvasta.alta-pendiente.n1",
      JSON.stringify({ telefono: SAMSUNG, etiqueta: "María", paso: 0, cuando: Date.now() }),
    );
    abrir();
    await pasar(0);
    await conectar([SAMSUNG]);
    fireEvent.click(screen.getByRole("button", { name: "Continuar la guía" }));
    await pasar(0);
    alUltimoPaso();
    fireEvent.click(screen.getByRole("button", { name: "Terminar" }));
    await pasar(0);
    const dialogo = screen.getByRole("dialog", { name: "Antes de configurar: lo que firmó el cliente" });
    fireEvent.click(within(dialogo).getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.click(within(dialogo).getByRole("button", { name: "Configurar el equipo" }));
    await pasar(0);
    expect(falso.llamadas("dar_de_alta")).toHaveLength(1);
  });
});

describe("la corrida en la ventana", () => {
  async function correrDesdeLaGuia() {
    const r = abrir();
    await pasar(0);
    completar("María");
    fireEvent.click(screen.getByRole("button", { name: "Comenzar configuración" }));
    await pasar(0);
    alUltimoPaso();
    fireEvent.click(screen.getByRole("button", { name: "Terminar" }));
    await pasar(0);
    return r;
  }

  it("mientras instala no se puede salir, y la puerta lo sabe; al terminar vuelve a Equipos", async () => {
    let terminar: (r: unknown) => void = () => {};
    falso.contestar("dar_de_alta", ({ serial }) => {
      falso.emitir("alta-progreso", { serial, etapa: "esperando-cable", texto: "Se cortó la conexión con el teléfono.", intento: 1 });
      return new Promise((r) => (terminar = r));
    });
    lecturas = [{ id: "a1", estado: "usado" }];
    const { alInstalando } = await correrDesdeLaGuia();
    expect(screen.getByRole("heading", { name: "Configurando el equipo de María" })).toBeVisible();
    expect(screen.getByText("Se cortó la conexión con el teléfono.")).toBeVisible();
    expect(alInstalando).toHaveBeenLastCalledWith(true);
    fireEvent.click(screen.getByRole("button", { name: "Ajustes" }));
    expect(screen.getByRole("heading", { name: "Configurando el equipo de María" })).toBeVisible();
    await act(async () =>
      terminar({ serial: "R58N123ABC", deviceOwner: true, detalle: "", advertencias: [], exentoDeAhorro: false, boletoEntregado: true, entregaBoleto: "entregado" }),
    );
    await pasar(0);
    expect(screen.getByRole("heading", { name: "Listo. María ya está en tu lista" })).toBeVisible();
    expect(alInstalando).toHaveBeenLastCalledWith(false);
    expect(localStorage.getItem("morvasta.alta-pendiente.n1")).toBeNull();
    // The watcher probes the enrolled phone afresh: its agent owns it and says it registered.
    falso.contestar("consultar_alta", () => ({ estado: "registrado" }));
    await conectar([{ ...SAMSUNG, yaConfigurado: true }]);
    fireEvent.click(screen.getByRole("button", { name: "Configurar otro equipo" }));
    await pasar(0);
    expect(screen.getByRole("region", { name: "Equipos" })).toBeInTheDocument();
    expect(deteccion()).toBeNull();
  });

  it("«Configurar otro equipo» no vuelve a ofrecer el teléfono recién enrolado mientras su registro del cable no se pone al día", async () => {
    lecturas = [{ id: "a1", estado: "usado" }];
    await correrDesdeLaGuia();
    expect(screen.getByRole("heading", { name: "Listo. María ya está en tu lista" })).toBeVisible();
    fireEvent.click(screen.getByRole("button", { name: "Configurar otro equipo" }));
    await pasar(0);
    expect(deteccion()).toBeNull();
    // Unplugged and back as a phone without the agent (restored): offered again.
    await conectar([]);
    await conectar([SAMSUNG]);
    expect(deteccion()).not.toBeNull();
  });

  it("en camino a los 180 s deja la banda, que se va cuando una carga de la lista la encuentra usada", async () => {
    await correrDesdeLaGuia();
    await pasar(181_000);
    expect(screen.getByRole("heading", { name: "Listo. El candado de María quedó puesto" })).toBeVisible();
    fireEvent.click(screen.getByRole("button", { name: "Volver a Equipos" }));
    expect(screen.getByText("«María» todavía no aparece en la lista")).toBeVisible();
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    const cargas = () => falso.llamadas("peticion_api").filter((a) => a.ruta === "/api/devices").length;
    const antes = cargas();
    await pasar(20_000);
    expect(screen.queryByText("«María» todavía no aparece en la lista")).toBeNull();
    expect(localStorage.getItem("morvasta.alta-en-camino.n1")).toBeNull();
    expect(cargas()).toBeGreaterThanOrEqual(antes + 2);
  });

  // The back end lists the new device once the phone used its ticket.
  function registrarAlUsar() {
    let usado = false;
    rutas.set("GET /api/altas/a1", () => {
      usado = true;
      return { estado: 200, cuerpo: { id: "a1", estado: "usado", deviceId: "e9" } };
    });
    rutas.set("GET /api/devices", () => ({
      estado: 200,
      cuerpo: [{ id: "e1", serial: "OTRO", nombre: "Caja 1" }, ...(usado ? [{ id: "e9", serial: "R58N123ABC", nombre: "María" }] : [])],
    }));
  }

  it("«Probar que contesta» manda la prueba de contacto al equipo nuevo, con el permiso de órdenes", async () => {
    registrarAlUsar();
    rutas.set("POST /api/devices/e9/commands", () => ({ estado: 201, cuerpo: { commandId: "k1" } }));
    rutas.set("GET /api/negocio/ajustes", () => ({ estado: 200, cuerpo: { cuentasRescate: [] } }));
    cambiarSesion(sesionCon(["equipos.ver", "equipos.alta", "equipos.ordenes"]));
    await correrDesdeLaGuia();
    fireEvent.click(screen.getByRole("button", { name: "Probar que contesta" }));
    await pasar(0);
    const ordenes = falso.llamadas("peticion_api").filter((a) => a.ruta === "/api/devices/e9/commands");
    expect(ordenes.map((a) => JSON.parse(String(a.cuerpo)).type)).toStrictEqual(["PING"]);
  });

  // The list may name it otherwise, or not yet at all ("Equipo sin identificar").
  it.each([
    ["con otro modelo", { manufacturer: "samsung", model: "SM-A525M" }],
    ["sin marca ni modelo todavía", {}],
  ])("el cierre nombra al teléfono como lo leyó el cable aunque la lista lo tenga %s", async (_caso, enLaLista) => {
    registrarAlUsar();
    const lista = rutas.get("GET /api/devices")!;
    rutas.set("GET /api/devices", () => {
      const r = lista();
      return { ...r, cuerpo: (r.cuerpo as object[]).map((e) => ({ ...e, ...enLaLista })) };
    });
    falso.contestar("listar_telefonos", () => [{ ...SAMSUNG, modelo: "Galaxy A52" }]);
    await correrDesdeLaGuia();
    expect(screen.getByRole("heading", { name: "Listo. María ya está en tu lista" })).toBeVisible();
    expect(document.querySelector(".ficha-alta-modelo")).toHaveTextContent(/^samsung Galaxy A52 · Android 14$/);
  });

  // A model that already starts with its maker: one name, the host's, on
  // every screen the phone goes through.
  it("un TECNO se llama «TECNO KJ5n» en el aviso, la revisión previa, el cierre y la lista, y nunca «TECNO TECNO»", async () => {
    const TECNO = { ...SAMSUNG, serial: "TCN5KJ08812", fabricante: "TECNO", modelo: "TECNO KJ5n" };
    falso.contestar("listar_telefonos", () => [TECNO]);
    falso.contestar("revisar_antes_del_alta", () => ({ oemDesbloqueado: true, bateria: 85 }));
    registrarAlUsar();
    const lista = rutas.get("GET /api/devices")!;
    rutas.set("GET /api/devices", () => {
      const r = lista();
      return { ...r, cuerpo: (r.cuerpo as { id: string }[]).map((e) => (e.id === "e9" ? { ...e, manufacturer: "TECNO", model: "TECNO KJ5n" } : e)) };
    });
    const repetido = () => expect(document.body.textContent).not.toContain("TECNO TECNO");
    abrir();
    await pasar(0);
    expect(screen.getByRole("dialog", { name: "TECNO KJ5n" })).toBeVisible();
    repetido();
    completar("María");
    fireEvent.click(screen.getByRole("button", { name: "Comenzar configuración" }));
    await pasar(0);
    expect(screen.getByRole("region", { name: "Configurar equipo" })).toBeVisible();
    repetido();
    alUltimoPaso();
    fireEvent.click(screen.getByRole("button", { name: "Terminar" }));
    await pasar(0);
    expect(within(screen.getByRole("alertdialog", { name: "Antes de configurar este equipo" })).getByText(/^TECNO KJ5n\. El candado/)).toBeVisible();
    repetido();
    fireEvent.click(screen.getByRole("button", { name: "Configurar igual" }));
    await pasar(0);
    expect(screen.getByRole("heading", { name: "Listo. María ya está en tu lista" })).toBeVisible();
    expect(document.querySelector(".ficha-alta-modelo")).toHaveTextContent(/^TECNO KJ5n · Android 14$/);
    repetido();
    fireEvent.click(screen.getByRole("button", { name: "Volver a Equipos" }));
    await pasar(0);
    expect(screen.getByText("Modelo: TECNO KJ5n")).toBeVisible();
    repetido();
  });

  it("sin el permiso de órdenes no se ofrece la prueba de contacto", async () => {
    registrarAlUsar();
    await correrDesdeLaGuia();
    expect(screen.getByRole("heading", { name: "Listo. María ya está en tu lista" })).toBeVisible();
    expect(screen.queryByRole("button", { name: "Probar que contesta" })).toBeNull();
  });

  it("un fallo del host: «Reintentar» vuelve a la guía con lo mismo", async () => {
    falso.contestar("dar_de_alta", () => Promise.reject("Perdimos de vista el teléfono.\n\nRevisá el cable."));
    await correrDesdeLaGuia();
    expect(screen.getByText(/^Perdimos de vista el teléfono\./)).toBeVisible();
    expect(JSON.parse(localStorage.getItem("morvasta.alta-pendiente.n1")!).etiqueta).toBe("María");
    fireEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    await pasar(0);
    expect(screen.getByRole("region", { name: "Configurar equipo" })).toHaveTextContent("María");
    alUltimoPaso();
    fireEvent.click(screen.getByRole("button", { name: "Terminar" }));
    await pasar(0);
    expect(falso.llamadas("dar_de_alta")).toHaveLength(2);
  });
});

describe("la demostración en el navegador", () => {
  beforeEach(() => {
    vi.unstubAllGlobals();
    vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
  });
  afterEach(() => history.replaceState(null, "", "/"));

  it("abre en la guía del teléfono de prueba y simula el alta sin guardar nada", async () => {
    history.replaceState(null, "", "/?demo=pixel&vista=asistente&paso=3&alta=lista&avisos=Uno&exento=no&oem=1");
    abrir(null);
    await pasar(0);
    expect(progreso()).toBe("Paso 3 de 17");
    expect(screen.getByRole("region", { name: "Configurar equipo" })).toHaveTextContent("Equipo de prueba · Android 16");
    alUltimoPaso();
    fireEvent.click(screen.getByRole("button", { name: "Terminar" }));
    const consentimiento = screen.getByRole("dialog", { name: "Antes de configurar: lo que firmó el cliente" });
    fireEvent.click(within(consentimiento).getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.click(within(consentimiento).getByRole("button", { name: "Configurar el equipo" }));
    await pasar(0);
    const revision = screen.getByRole("alertdialog");
    expect(within(revision).getByText("El «Desbloqueo de OEM» está encendido")).toBeVisible();
    fireEvent.click(within(revision).getByRole("button", { name: "Configurar igual" }));
    await pasar(0);
    expect(screen.getByText("Revisando el teléfono.")).toBeVisible();
    await pasar(1_600);
    expect(screen.getByRole("heading", { name: "Listo. Equipo de prueba ya está en tu lista" })).toBeVisible();
    expect(screen.getByRole("group", { name: "Para que lo sepas" })).toHaveTextContent("Uno");
    expect(screen.getByRole("note", { name: "Hacelo ahora, con el cable puesto" })).toBeVisible();
    expect(localStorage.length).toBe(0);
    expect(vi.mocked(fetch).mock.calls.map(([url]) => String(url))).not.toContain("/api/altas");
  });
});
