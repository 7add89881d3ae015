// @vitest-environment jsdom
// The run against a scripted host: its `dar_de_alta` with progress events,
// and the back end behind its `peticion_api`; time is fake.
import { act } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { pedirApi } from "../../peticiones/api";
import { registroDeConsentimiento } from "../../peticiones/consentimiento";
import { objeto } from "../../peticiones/lectura";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import type { ProgresoAlta, ResultadoAlta, Telefono } from "../../peticiones/telefonos";
import {
  AVISO_MURO_FALLO,
  AVISO_SIN_AJUSTES,
  AVISO_SIN_ENTREGA,
  AVISO_SIN_EQUIPO,
  AVISO_VENCIDO,
  AVISO_YA_EN_TU_LISTA,
  correrAlta,
  type ContextoDeCorrida,
  type ServiciosDeEquipos,
} from "./correrAlta";
import type { AltaEnCamino } from "./registros";
import { RC, type EquipoDeAlta } from "./reglas";
import type { DestinoDeAlta } from "./vistas";

const BOLETO = "Zk3x-9_qLwPq2VbNn8RtYu4IoP0aSdFgHjKlZxCvBnM";
const SERIAL = "R58N123ABC";
const TELEFONO: Telefono = {
  serial: SERIAL, estado: "device", fabricante: "Xiaomi", modelo: "Redmi 13C", versionAndroid: "14", situacion: "listo",
  problema: "", queHacer: "", segundosAsi: 30, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
  actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 80, duplicado: false,
};
const ALTA = { consentimiento: registroDeConsentimiento(true, false, "2026-03-02"), creditoId: "c7" };
const ENTREGADO: ResultadoAlta = {
  serial: SERIAL, deviceOwner: true, detalle: "Success", advertencias: ["Se quitó una versión anterior de la aplicación."],
  exentoDeAhorro: true, boletoEntregado: true, entregaBoleto: "entregado",
};

type Respuesta = { estado: number; cuerpo: unknown };
type Ruta = (cuerpo: unknown) => Respuesta | Promise<never>;

let falso: PuenteFalso;
let rutas: Map<string, Ruta>;
let lecturas: unknown[];
let equiposEnServidor: unknown[];

const ok = (cuerpo: unknown, estado = 200): Respuesta => ({ estado, cuerpo });

beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
  await import("../../peticiones/escritorio/event");
});
beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  falso = instalarPuenteFalso();
  lecturas = [];
  equiposEnServidor = [{ id: "e9", serial: SERIAL, manufacturer: "Xiaomi", model: "Redmi 13C" }];
  rutas = new Map<string, Ruta>([
    ["POST /api/altas", () => ok({ id: "a1", boleto: BOLETO, venceAt: "2026-03-02T13:00:00Z" }, 201)],
    ["GET /api/altas/a1", () => ok(lecturas.shift() ?? { id: "a1", estado: "pendiente" })],
    ["GET /api/devices", () => ok(equiposEnServidor)],
    ["PATCH /api/devices/e9/etiqueta", () => ok({ id: "e9" })],
    ["GET /api/negocio/ajustes", () => ok({ cuentasRescate: [{ numero: "1082" }, { numero: "7731" }], maximoCuentas: 2 })],
    ["POST /api/devices/e9/commands", () => ok({ commandId: "k1" }, 201)],
  ]);
  falso.contestar("peticion_api", ({ ruta, metodo, cuerpo }) => {
    const r = rutas.get(`${String(metodo)} ${String(ruta)}`)?.(cuerpo === null ? undefined : JSON.parse(String(cuerpo)));
    if (r === undefined) return { estado: 404, cuerpo: '{"error":"sin_ruta"}' };
    return Promise.resolve(r).then(({ estado, cuerpo: c }) => ({ estado, cuerpo: JSON.stringify(c) }));
  });
  contestarAlta(ENTREGADO);
  vi.spyOn(console, "error");
  vi.spyOn(console, "log");
  vi.spyOn(console, "warn");
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  history.replaceState(null, "", "/");
});

// The host's run: its stages as events, then its answer (or its failure text).
function contestarAlta(resultado: ResultadoAlta | string, etapas = ["revisando", "instalando", "haciendo-dueno", "verificando", "entregando-boleto"]) {
  falso.contestar("dar_de_alta", async (args) => {
    for (const etapa of etapas) falso.emitir("alta-progreso", { serial: args.serial, etapa, texto: `etapa ${etapa}`, intento: 1 });
    // Another phone's progress is not this run's.
    falso.emitir("alta-progreso", { serial: "OTRO", etapa: "instalando", texto: "otro", intento: 1 });
    if (typeof resultado === "string") throw resultado;
    return resultado;
  });
}

const servicios: ServiciosDeEquipos<EquipoDeAlta> = {
  async listarEquipos() {
    const lista = await pedirApi("/api/devices");
    return (Array.isArray(lista) ? lista : []).map((item) => {
      const v = objeto(item);
      const nombre = typeof v.nombre === "string" ? v.nombre : "";
      return { id: String(v.id), serial: v.serial as string, nombre: nombre || String(v.serial), nombrePropio: nombre !== "", modelo: "", liberado: false, credito: null };
    });
  },
  renombrarEquipo: (id, etiqueta) => pedirApi(`/api/devices/${id}/etiqueta`, "PATCH", { etiqueta }),
  async leerAjustesDeRescate() {
    const r = objeto(await pedirApi("/api/negocio/ajustes"));
    return { cuentasRescate: (r.cuentasRescate as { numero: string }[]) ?? [] };
  },
  ponerMuro: (id, numeros) => pedirApi(`/api/devices/${id}/commands`, "POST", { type: "FRP_SET", reason: "muro de cuenta al dar de alta", payload: { accountIds: numeros } }),
};

function contexto(cambios: Partial<ContextoDeCorrida<EquipoDeAlta>> = {}) {
  const vistas: DestinoDeAlta[] = [];
  const progresos: (ProgresoAlta | null)[] = [];
  const enCamino: AltaEnCamino[] = [];
  const ctx: ContextoDeCorrida<EquipoDeAlta> = {
    servicios,
    equipos: () => [],
    puedeLiberar: true,
    demostracion: false,
    irA: (v) => vistas.push(v),
    alProgreso: (p) => progresos.push(p),
    alEnrolado: vi.fn(),
    guardarEnCamino: (r) => enCamino.push(r),
    olvidarPendiente: vi.fn(),
    alEquipos: vi.fn(),
    refrescarEquipos: vi.fn(),
    ...cambios,
  };
  return { ctx, vistas, progresos, enCamino, final: () => vistas.at(-1)! };
}

async function correr(c: ReturnType<typeof contexto>, telefono = TELEFONO, alta: typeof ALTA | { consentimiento: typeof ALTA.consentimiento; reemplazaDeviceId?: string } = ALTA) {
  let listo = false;
  void correrAlta(c.ctx, telefono, "María", alta, false).then(() => (listo = true));
  while (!listo) await act(() => vi.advanceTimersByTimeAsync(1_000));
}

const pedidos = (ruta: string) =>
  falso.llamadas("peticion_api").filter((a) => `${String(a.metodo)} ${String(a.ruta)}` === ruta).map((a) => (a.cuerpo === null ? undefined : JSON.parse(String(a.cuerpo))));

describe("una corrida que llega al teléfono", () => {
  it("usado: pide el permiso, instala, espera el registro, le pone el nombre y le manda las cuentas de rescate", async () => {
    lecturas = [{ id: "a1", estado: "pendiente" }, { id: "a1", estado: "usado", deviceId: "e9" }];
    const c = contexto();
    await correr(c);

    expect(c.vistas[0]).toStrictEqual({ en: "instalando", telefono: TELEFONO, etiqueta: "María" });
    expect(c.final()).toStrictEqual({
      en: "alta-lista",
      telefono: TELEFONO,
      etiqueta: "María",
      avisos: ["Se quitó una versión anterior de la aplicación."],
      equipo: expect.objectContaining({ id: "e9" }),
      enCamino: false,
      sinEnlazar: false,
      exentoDeAhorro: true,
      cuentaRescate: "enviada",
      cuentaMi: true,
    });
    expect(pedidos("POST /api/altas")).toStrictEqual([
      { consentimiento: ALTA.consentimiento, etiqueta: "María", creditoId: "c7", serialAdb: SERIAL },
    ]);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([{ serial: SERIAL, permitirVarios: false, boleto: BOLETO }]);
    expect(pedidos("GET /api/altas/a1")).toHaveLength(2);
    expect(pedidos("PATCH /api/devices/e9/etiqueta")).toStrictEqual([{ etiqueta: "María" }]);
    expect(pedidos("POST /api/devices/e9/commands")).toStrictEqual([
      { type: "FRP_SET", reason: "muro de cuenta al dar de alta", payload: { accountIds: ["1082", "7731"] } },
    ]);
    expect(c.progresos.map((p) => p?.etapa ?? null)).toStrictEqual([
      "permiso", "revisando", "instalando", "haciendo-dueno", "verificando", "entregando-boleto", "registrando", null,
    ]);
    expect(c.ctx.alEnrolado).toHaveBeenCalledWith(SERIAL);
    expect(c.ctx.alEquipos).toHaveBeenCalledWith([expect.objectContaining({ id: "e9" })]);
    expect(c.ctx.olvidarPendiente).toHaveBeenCalledOnce();
    expect(c.ctx.refrescarEquipos).toHaveBeenCalledOnce();
  });

  it("el boleto va al host y a nadie más: ni al almacenamiento, ni a la consola, ni al diario", async () => {
    falso.contestar("diario_registrar", () => null);
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    const c = contexto();
    await correr(c);
    expect(JSON.stringify(c.vistas)).not.toContain(BOLETO);
    expect(JSON.stringify({ ...localStorage })).not.toContain(BOLETO);
    for (const espia of [console.error, console.log, console.warn]) expect(JSON.stringify(vi.mocked(espia).mock.calls)).not.toContain(BOLETO);
    expect(JSON.stringify(falso.puente.invocar.mock.calls.filter(([nombre]) => nombre !== "dar_de_alta"))).not.toContain(BOLETO);
  });

  it("un equipo que ya tiene nombre propio no se renombra", async () => {
    equiposEnServidor = [{ id: "e9", serial: SERIAL, nombre: "María" }];
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    await correr(contexto());
    expect(pedidos("PATCH /api/devices/e9/etiqueta")).toStrictEqual([]);
  });

  it("el equipo nuevo se encuentra por la serie cuando el servidor no dice cuál es", async () => {
    lecturas = [{ id: "a1", estado: "usado" }];
    const c = contexto();
    await correr(c);
    expect(c.final()).toMatchObject({ equipo: { id: "e9" }, cuentaRescate: "enviada" });
  });

  it("rechazado: la guía a medias se olvida, la lista se recarga y no se manda ninguna cuenta", async () => {
    lecturas = [{ id: "a1", estado: "rechazado", motivo: "equipo_ya_registrado", mensaje: "Ya lo tenés como «Caja 3»." }];
    const c = contexto();
    await correr(c);
    expect(c.final()).toStrictEqual({
      en: "alta-rechazada",
      telefono: TELEFONO,
      etiqueta: "María",
      alta: ALTA,
      rechazo: { motivo: "equipo_ya_registrado", mensaje: "Ya lo tenés como «Caja 3»." },
    });
    expect(c.ctx.olvidarPendiente).toHaveBeenCalledOnce();
    expect(c.ctx.refrescarEquipos).toHaveBeenCalledOnce();
    expect(pedidos("GET /api/negocio/ajustes")).toStrictEqual([]);
    expect(c.progresos.at(-1)).toBeNull();
  });

  // The lock is on but the phone is not linked: the closing screen must not
  // say it is on the list.
  it("vencido: queda el aviso, sin enlazar, y sin equipo en la lista la cuenta de rescate espera", async () => {
    lecturas = [{ id: "a1", estado: "vencido" }];
    const c = contexto();
    await correr(c);
    expect(c.final()).toMatchObject({
      en: "alta-lista",
      avisos: ["Se quitó una versión anterior de la aplicación.", AVISO_VENCIDO, AVISO_SIN_EQUIPO],
      equipo: undefined,
      enCamino: false,
      sinEnlazar: true,
      cuentaRescate: null,
    });
    expect(pedidos("GET /api/devices")).toStrictEqual([]);
  });

  it("todavía pendiente a los 180 s: queda en camino, guardado para preguntar después", async () => {
    const antes = Date.now();
    const c = contexto();
    await correr(c);
    expect(Date.now() - antes).toBeGreaterThanOrEqual(180_000);
    expect(pedidos("GET /api/altas/a1")).toHaveLength(61);
    expect(c.enCamino).toStrictEqual([{ altaId: "a1", etiqueta: "María", serial: SERIAL, cuando: expect.any(Number) }]);
    expect(c.final()).toMatchObject({ en: "alta-lista", enCamino: true, avisos: [ENTREGADO.advertencias[0], AVISO_SIN_EQUIPO] });
  });

  // Without an answer from the agent the back end is asked once: the agent
  // may have taken the ticket as the cable went.
  it.each([
    ["sin-respuesta sin avisos del host", { boletoEntregado: false, entregaBoleto: "sin-respuesta", advertencias: [] }, [AVISO_SIN_ENTREGA], true, 1],
    ["boleto-invalido con el aviso del host", { boletoEntregado: false, entregaBoleto: "boleto-invalido", advertencias: ["W8"] }, ["W8"], true, 0],
    ["ya registrado", { boletoEntregado: false, entregaBoleto: "ya-registrado", advertencias: [] }, [], false, 0],
  ] as const)("el boleto no se entregó (%s): no se espera al servidor", async (_caso, cambio, avisos, sinEnlazar, lecturasHechas) => {
    contestarAlta({ ...ENTREGADO, ...cambio, advertencias: [...cambio.advertencias] });
    rutas.set("GET /api/negocio/ajustes", () => ok({ cuentasRescate: [] }));
    const c = contexto();
    await correr(c);
    expect(pedidos("GET /api/altas/a1")).toHaveLength(lecturasHechas);
    expect(c.final()).toMatchObject({ en: "alta-lista", avisos, sinEnlazar, cuentaRescate: "sin-cuentas" });
  });

  it("sin respuesta del agente pero registrado con el cable afuera: el cierre dice que ya está en tu lista", async () => {
    const W8 =
      "El teléfono quedó administrado pero todavía no se enlazó con tu negocio. Dejá el cable puesto y volvé a darlo de alta: se retoma desde donde quedó, sin borrar nada.";
    contestarAlta({ ...ENTREGADO, boletoEntregado: false, entregaBoleto: "sin-respuesta", advertencias: [W8] });
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    const c = contexto();
    await correr(c);
    expect(pedidos("GET /api/altas/a1")).toHaveLength(1);
    expect(c.final()).toMatchObject({ en: "alta-lista", avisos: [], equipo: { id: "e9" }, sinEnlazar: false, cuentaRescate: "enviada" });
    expect(pedidos("PATCH /api/devices/e9/etiqueta")).toStrictEqual([{ etiqueta: "María" }]);
  });

  it.each([
    ["ilegibles", () => ok({ error: "interno" }, 500), undefined, null, [AVISO_SIN_AJUSTES]],
    ["vacías", () => ok({ cuentasRescate: [] }), undefined, "sin-cuentas", []],
    ["enviadas", undefined, undefined, "enviada", []],
    ["que no se pudieron mandar", undefined, () => ok({ error: "sin_soporte_frp", mensaje: "Viejo." }, 409), null, [AVISO_MURO_FALLO]],
  ] as const)("las cuentas de rescate %s", async (_caso, ajustes, orden, cuenta, avisos) => {
    if (ajustes) rutas.set("GET /api/negocio/ajustes", ajustes);
    if (orden) rutas.set("POST /api/devices/e9/commands", orden);
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    const c = contexto();
    await correr(c);
    expect(c.final()).toMatchObject({ en: "alta-lista", cuentaRescate: cuenta, avisos: [ENTREGADO.advertencias[0], ...avisos] });
  });
});

// A phone of this business back on the cable: a new attempt finishes it
// without a ticket, asking only for the battery exemption again.
describe("un teléfono de tu lista", () => {
  const CONFIGURADO = { ...TELEFONO, yaConfigurado: true };
  const listado: EquipoDeAlta = { id: "e3", serial: SERIAL, nombre: "Caja 3", nombrePropio: true, modelo: "", liberado: false, credito: null };

  it("registrado: solo la exención, y el cierre lo dice", async () => {
    falso.contestar("consultar_alta", () => ({ estado: "registrado" }));
    falso.contestar("reintentar_exencion_de_ahorro", () => true);
    const c = contexto({ puedeLiberar: false, equipos: () => [listado] });
    await correr(c, CONFIGURADO);
    expect(c.final()).toStrictEqual({
      en: "alta-lista",
      telefono: CONFIGURADO,
      etiqueta: "María",
      avisos: [AVISO_YA_EN_TU_LISTA],
      equipo: listado,
      enCamino: false,
      sinEnlazar: false,
      exentoDeAhorro: true,
      cuentaRescate: null,
      cuentaMi: true,
    });
    expect(falso.llamadas("reintentar_exencion_de_ahorro")).toStrictEqual([{ serial: SERIAL }]);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
    expect(falso.llamadas("peticion_api")).toStrictEqual([]);
    expect(c.progresos.map((p) => p?.etapa ?? null)).toStrictEqual(["ahorro-energia", null]);
    expect(c.ctx.alEnrolado).toHaveBeenCalledWith(SERIAL);
  });

  it("una exención que no se pudo queda para reintentar en el cierre", async () => {
    falso.contestar("consultar_alta", () => ({ estado: "registrado" }));
    falso.contestar("reintentar_exencion_de_ahorro", () => Promise.reject("El teléfono ya no está conectado."));
    const c = contexto({ equipos: () => [listado] });
    await correr(c, CONFIGURADO);
    expect(c.final()).toMatchObject({ en: "alta-lista", exentoDeAhorro: false, avisos: [AVISO_YA_EN_TU_LISTA] });
  });

  it.each([
    ["sin registro", "sin-registro", [listado]],
    ["registrado en otro negocio", "registrado", []],
  ])("%s: el host retoma el alta", async (_caso, estado, equipos) => {
    falso.contestar("consultar_alta", () => ({ estado }));
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    await correr(contexto({ equipos: () => equipos }), CONFIGURADO);
    expect(falso.llamadas("dar_de_alta")).toHaveLength(1);
    expect(falso.llamadas("reintentar_exencion_de_ahorro")).toStrictEqual([]);
  });
});

describe("lo que falla antes de tocar el teléfono", () => {
  const listado: EquipoDeAlta = { id: "e3", serial: " r58n123abc ", nombre: "Caja 3", nombrePropio: true, modelo: "", liberado: false, credito: null };

  it.each([
    ["por la serie", ALTA, "Caja 3"],
    ["elegido y en la lista", { ...ALTA, reemplazaDeviceId: "e3" }, "Caja 3"],
    ["elegido y fuera de la lista", { ...ALTA, reemplazaDeviceId: "e404" }, "María"],
  ])("reemplazar un equipo listado (%s) sin poder liberar: no se pide nada", async (_caso, alta, nombre) => {
    const c = contexto({ puedeLiberar: false, equipos: () => [listado] });
    await correr(c, TELEFONO, alta);
    expect(c.final()).toStrictEqual({
      en: "alta-fallida",
      telefono: TELEFONO,
      etiqueta: "María",
      alta,
      motivo: `Este teléfono ya está en tu lista como «${nombre}». ${RC} El teléfono no se tocó.`,
      quedoComoEstaba: true,
    });
    expect(falso.llamadas("peticion_api")).toStrictEqual([]);
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
  });

  it("reemplazar con permiso manda el equipo reemplazado", async () => {
    lecturas = [{ id: "a1", estado: "usado", deviceId: "e9" }];
    await correr(contexto({ equipos: () => [listado] }));
    expect(pedidos("POST /api/altas")[0]).toMatchObject({ reemplazaDeviceId: "e3" });
  });

  it("sin servidor el teléfono nunca se toca", async () => {
    falso.contestar("peticion_api", () => Promise.reject("sin-conexion"));
    const c = contexto();
    await correr(c);
    expect(c.final()).toMatchObject({
      en: "alta-fallida",
      motivo:
        "No hay conexión con el servidor. El permiso para que el teléfono se registre se pide antes de instalar nada, así que el teléfono no se tocó. Revisá el internet y volvé a intentar.",
      quedoComoEstaba: true,
    });
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
    expect(c.progresos.map((p) => p?.etapa ?? null)).toStrictEqual(["permiso", null]);
  });

  it("un servidor que rechaza el pedido dice su motivo", async () => {
    rutas.set("POST /api/altas", () => ok({ error: "correo_sin_verificar", mensaje: "Verificá el correo del negocio." }, 403));
    const c = contexto();
    await correr(c);
    expect(c.final()).toMatchObject({ en: "alta-fallida", motivo: "Verificá el correo del negocio.", quedoComoEstaba: true });
    expect(falso.llamadas("dar_de_alta")).toStrictEqual([]);
  });
});

describe("un alta que el host no pudo hacer", () => {
  it.each([
    ["antes de cambiar nada", "Perdimos de vista el teléfono.\n\nRevisá el cable.", ["revisando"], TELEFONO, "Perdimos de vista el teléfono.\n\nRevisá el cable.", true],
    ["una falla interna", "Cannot read properties of undefined", ["revisando", "instalando"], TELEFONO, "Se cortó la comunicación con el teléfono a mitad de la instalación.\n\nRevisá que el cable siga conectado y que el teléfono no se haya bloqueado, y volvé a intentar.", true],
    ["con la aplicación instalada", "No.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar.", ["revisando", "instalando", "haciendo-dueno", "deshaciendo"], TELEFONO, "No.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar.", false],
    ["retomada", "El teléfono dejó de reconocer a Morvasta como su administrador.", ["revisando"], { ...TELEFONO, yaConfigurado: true }, "El teléfono dejó de reconocer a Morvasta como su administrador.", false],
    ["con el boleto en su texto", `No se pudo: ${BOLETO}`, ["revisando"], TELEFONO, "No se pudo: [boleto]", true],
  ])("%s", async (_caso, texto, etapas, telefono, motivo, comoEstaba) => {
    contestarAlta(texto, etapas);
    const c = contexto();
    await correr(c, telefono);
    expect(c.final()).toStrictEqual({ en: "alta-fallida", telefono, etiqueta: "María", alta: ALTA, motivo, quedoComoEstaba: comoEstaba });
    expect(c.ctx.olvidarPendiente).not.toHaveBeenCalled();
    expect(c.ctx.alEnrolado).not.toHaveBeenCalled();
    expect(c.progresos.at(-1)).toBeNull();
  });
});

describe("la demostración en el navegador", () => {
  beforeEach(() => vi.unstubAllGlobals());

  it("simula cuatro etapas y termina con los avisos de la dirección, sin pedir nada al servidor", async () => {
    history.replaceState(null, "", "/?demo=xiaomi&alta=lista&avisos=Uno|Dos&exento=no&boleto=no");
    const fetch = vi.fn();
    vi.stubGlobal("fetch", fetch);
    const c = contexto({ demostracion: true });
    await correr(c);
    expect(c.progresos.map((p) => p?.etapa ?? null)).toStrictEqual(["revisando", "instalando", "haciendo-dueno", "ahorro-energia", null]);
    expect(c.final()).toStrictEqual({
      en: "alta-lista", telefono: TELEFONO, etiqueta: "María", avisos: ["Uno", "Dos"], enCamino: false, sinEnlazar: true,
      exentoDeAhorro: false, cuentaRescate: null, cuentaMi: true,
    });
    expect(fetch).not.toHaveBeenCalled();
  });

  it("sin «alta=lista» falla con el aviso de que solo se puede en la aplicación", async () => {
    history.replaceState(null, "", "/?demo=xiaomi");
    const c = contexto({ demostracion: true });
    await correr(c);
    expect(c.final()).toMatchObject({ en: "alta-fallida", motivo: expect.stringMatching(/^El alta de un equipo solo funciona en la aplicación instalada/) });
  });
});
