import { describe, expect, it } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import type { EtapaDeAlta, Telefono } from "../../peticiones/telefonos";
import { candidatoDeDeteccion, detalleDeDeteccion } from "./candidato";
import {
  equipoConSerial,
  equiposParaReemplazo,
  esMarcaMi,
  explicarFallo,
  impedimentoDeAlta,
  problemasAntesDelAlta,
  quedoComoEstaba,
  telefonoManual,
  type EquipoDeAlta,
} from "./reglas";

const VERIFICAR_DUENO =
  "Falta verificar el correo del negocio. Escribí el código que te mandamos por correo (lo podés pedir de nuevo desde la banda de arriba).";
const VERIFICAR_OTRO = "Falta que el dueño del negocio verifique su correo. Hasta entonces no se pueden dar de alta equipos.";
const CERRADAS = "Hoy el servidor no está aceptando altas nuevas para este negocio.";

it.each([
  [{ correoVerificado: false, puedeDarDeAlta: true }, "DUENO", VERIFICAR_DUENO],
  [{ correoVerificado: false, puedeDarDeAlta: false }, null, VERIFICAR_DUENO],
  [{ correoVerificado: false, puedeDarDeAlta: true }, "VENDEDOR", VERIFICAR_OTRO],
  [{ correoVerificado: false, puedeDarDeAlta: true }, "ADMIN", VERIFICAR_OTRO],
  [{ correoVerificado: true, puedeDarDeAlta: false }, "ADMIN", CERRADAS],
  [{ correoVerificado: true, puedeDarDeAlta: true }, "COBRADOR", null],
  [null, null, null],
])("impedimentoDeAlta(%o, %s)", (negocio, rol, esperado) => {
  expect(impedimentoDeAlta(negocio, rol)).toBe(esperado);
});

const equipo = (id: string, nombre: string, extra: Partial<EquipoDeAlta> = {}): EquipoDeAlta => ({
  id,
  nombre,
  nombrePropio: true,
  modelo: "samsung SM-A155M",
  liberado: false,
  credito: null,
  ...extra,
});

describe("los equipos de la lista", () => {
  const lista = [
    equipo("e1", "Óscar", { serial: "r58n70demo" }),
    equipo("e2", "ana", { serial: " R58N70DEMO ", liberado: true }),
    equipo("e3", "Beto", { serial: "OTRO" }),
    equipo("e4", "Zoe", { serial: null }),
    equipo("e5", "Ángel", { serial: "R58N70DEMO" }),
  ];

  it.each([
    ["R58N70DEMO", "e1"],
    ["  r58n70demo ", "e1"],
    ["otro", "e3"],
    ["", null],
    ["   ", null],
    ["NADA", null],
  ])("equipoConSerial(%j) → %s: sin liberados, sin mayúsculas ni espacios", (serial, id) => {
    expect(equipoConSerial(lista, serial)?.id ?? null).toBe(id);
  });

  it("equiposParaReemplazo deja fuera los liberados y ordena a la española", () => {
    expect(equiposParaReemplazo(lista).map((e) => e.nombre)).toStrictEqual(["Ángel", "Beto", "Óscar", "Zoe"]);
  });
});

const CORTE =
  "Se cortó la comunicación con el teléfono a mitad de la instalación.\n\nRevisá que el cable siga conectado y que el teléfono no se haya bloqueado, y volvé a intentar.";

it.each<[string, unknown, string]>([
  ["el texto del host", "Perdimos de vista el teléfono.\n\nRevisá que el cable siga conectado en los dos extremos y volvé a intentar.", "Perdimos de vista el teléfono.\n\nRevisá que el cable siga conectado en los dos extremos y volvé a intentar."],
  ["un ErrorApi, por su mensaje", new ErrorApi({ tipo: "rechazado", mensaje: "El negocio no puede dar de alta." }), "El negocio no puede dar de alta."],
  ["un Error, por su mensaje", new Error("El teléfono se desconectó."), "El teléfono se desconectó."],
  ["TypeError", new TypeError("x is not a function"), CORTE],
  ["undefined dentro de una palabra", "Cannot read properties of undefinedness", CORTE],
  ["null", "valor null", CORTE],
  ["Object al final de una palabra", "[object Object]", CORTE],
  ["una línea de pila", "fallo\n    at correrAlta (main.js:1:2)", CORTE],
  ["«at» sin una palabra detrás", "at 3", "at 3"],
  ["«Objeto» no es una marca", "Objetos perdidos", "Objetos perdidos"],
  ["un valor que no es texto", 42, "42"],
])("explicarFallo: %s", (_caso, error, esperado) => {
  expect(explicarFallo(error)).toBe(esperado);
});

it.each([
  ["Xiaomi", true],
  ["REDMI", true],
  ["Poco", true],
  ["samsung", false],
  ["", false],
])("esMarcaMi(%s)", (fabricante, esperado) => {
  expect(esMarcaMi(fabricante)).toBe(esperado);
});

describe("problemasAntesDelAlta", () => {
  it.each([
    [false, null, true, []],
    [false, 15, true, []],
    [false, 14, true, ["bateria"]],
    [false, 0, true, ["bateria"]],
    [true, 80, true, ["oem"]],
    [false, null, false, ["sin-servidor"]],
    [true, 3, false, ["oem", "sin-servidor", "bateria"]],
  ])("oem %s, batería %s, servidor %s → %j", (oemDesbloqueado, bateria, hayServidor, claves) => {
    expect(problemasAntesDelAlta({ oemDesbloqueado, bateria }, hayServidor).map((p) => p.clave)).toStrictEqual(claves);
  });

  it("solo el desbloqueo de OEM no se arregla después, y la batería dice su número", () => {
    const [oem, servidor, bateria] = problemasAntesDelAlta({ oemDesbloqueado: true, bateria: 9 }, false);
    expect([oem!.seArreglaDespues, servidor!.seArreglaDespues, bateria!.seArreglaDespues]).toStrictEqual([false, true, true]);
    expect(bateria!.titulo).toBe("El teléfono tiene 9 % de batería");
    expect(servidor!.titulo).toBe("No hay conexión con el servidor");
  });
});

describe("quedoComoEstaba", () => {
  const F8 =
    "Se cortó la conexión con el teléfono y no volvió.\n\nEl teléfono quedó como estaba, no le pasó nada. Revisá el cable, fijate que el equipo esté encendido y volvé a empezar el alta.";
  const F8_TRAS_INSTALAR =
    "Se cortó la conexión con el teléfono y no volvió.\n\nRevisá el cable, fijate que el equipo esté encendido y volvé a empezar el alta.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar. No hace nada así, y el próximo intento de alta la limpia sola.";
  const DUENO_CON_F9 =
    "La aplicación se instaló, pero el teléfono todavía no la reconoce.\n\nDesconectá y volvé a conectar el cable, y empezá el alta de nuevo. Si vuelve a pasar, reiniciá el teléfono antes de intentarlo.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar. No hace nada así, y el próximo intento de alta la limpia sola.";
  const DUENO_LIMPIO = "El teléfono tiene una cuenta puesta (Google, Samsung o Mi) y por eso Android no deja instalarle el candado.\n\nQuitá todas las cuentas…";
  const F11_LIMPIO =
    "El teléfono aceptó la instalación pero el candado no quedó puesto.\n\nDejamos el equipo como estaba. Reiniciá el teléfono y volvé a empezar el alta.";
  const F11_SUCIO = "El teléfono aceptó la instalación pero el candado no quedó puesto.\n\nReiniciá el teléfono y volvé a empezar el alta.";
  const F6 = "Este teléfono ya está registrado en Morvasta.\n\nSi es de tu negocio, lo encontrás en la lista de equipos.";

  it.each<[string, string, EtapaDeAlta[], boolean, boolean]>([
    ["antes de tocar nada", "Perdimos de vista el teléfono.", ["revisando"], false, true],
    ["sin ninguna etapa (el pedido del permiso)", "No hay conexión con el servidor.", [], false, true],
    ["la instalación que se cortó y no volvió", F8, ["revisando", "instalando", "esperando-cable"], false, true],
    ["la instalación que llegó al teléfono, se cortó y no volvió", F8_TRAS_INSTALAR, ["revisando", "instalando", "esperando-cable"], false, false],
    ["el candado deshecho limpio", DUENO_LIMPIO, ["revisando", "instalando", "haciendo-dueno", "deshaciendo"], false, true],
    ["la aplicación que quedó instalada", DUENO_CON_F9, ["revisando", "instalando", "haciendo-dueno", "deshaciendo"], false, false],
    ["la verificación deshecha limpia", F11_LIMPIO, ["revisando", "instalando", "haciendo-dueno", "verificando"], false, true],
    ["la verificación que no se pudo deshacer", F11_SUCIO, ["revisando", "instalando", "haciendo-dueno", "verificando"], false, false],
    ["un agente viejo que se limpió (o no)", "No se pudo instalar la aplicación en el teléfono.", ["revisando", "limpiando", "instalando"], false, false],
    ["un alta retomada", F6, ["revisando"], true, false],
  ])("%s", (_caso, motivo, etapas, retomado, esperado) => {
    expect(quedoComoEstaba(motivo, new Set(etapas), retomado)).toBe(esperado);
  });
});

it("el teléfono de la guía sin cable", () => {
  const t = telefonoManual("HONOR");
  expect(t).toMatchObject({ serial: "", fabricante: "HONOR", situacion: "sin-conectar", bateria: null, yaConfigurado: false });
  expect(t.problema).toBe("El teléfono todavía no se ve por el cable.");
});

describe("el candidato de la detección", () => {
  const t = (serial: string, yaConfigurado: boolean): Telefono => ({ ...telefonoManual("samsung"), serial, situacion: "listo", yaConfigurado });
  const listado = (faltaExencionDeAhorro: boolean): EquipoDeAlta => ({
    id: "e5", serial: "S1", nombre: "Caja 5", nombrePropio: true, modelo: "", liberado: false, credito: null, faltaExencionDeAhorro,
  });

  it.each([
    ["nuevo, sin consulta", false, undefined, [], true],
    ["configurado, sin consulta todavía", true, undefined, [], false],
    ["configurado y registrado", true, "registrado", [], false],
    ["configurado, sin registro", true, "sin-registro", [], true],
    ["configurado, sin agente", true, "sin-agente", [], false],
    ["nuevo, con cualquier consulta", false, "registrado", [], true],
    // Its row asks to bring it in: the phone is offered to finish it.
    ["registrado, de tu lista y sin la exención", true, "registrado", [listado(true)], true],
    ["registrado, de tu lista y con la exención", true, "registrado", [listado(false)], false],
    ["sin agente, de tu lista y sin la exención", true, "sin-agente", [listado(true)], false],
  ] as const)("%s", (_caso, yaConfigurado, estado, equipos, es) => {
    const consultas = new Map(estado === undefined ? [] : [["S1", { estado, motivo: null }]]);
    expect(candidatoDeDeteccion([t("S1", yaConfigurado)], new Set(), consultas, equipos)?.serial ?? null).toBe(es ? "S1" : null);
  });

  it("el primero en el orden del host que no se descartó", () => {
    const lista = [t("A", false), t("B", true), t("C", false)];
    expect(candidatoDeDeteccion(lista, new Set(), new Map(), [])?.serial).toBe("A");
    expect(candidatoDeDeteccion(lista, new Set(["A"]), new Map(), [])?.serial).toBe("C");
    expect(candidatoDeDeteccion(lista, new Set(["A"]), new Map([["B", { estado: "sin-registro" as const, motivo: null }]]), [])?.serial).toBe("B");
    expect(candidatoDeDeteccion(lista, new Set(["A", "C"]), new Map(), [])).toBeNull();
  });

  it("un equipo de tu lista se completa: sin reemplazo, con su nombre", () => {
    const consultas = new Map([["S1", { estado: "registrado" as const, motivo: null }]]);
    expect(detalleDeDeteccion(t("S1", true), [listado(true)], consultas, false, null)).toStrictEqual({
      telefono: t("S1", true), modo: "completar", reemplaza: null, elegirReemplazo: null, etiquetaInicial: "Caja 5",
    });
  });
});
