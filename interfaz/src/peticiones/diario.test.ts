// @vitest-environment jsdom
import { afterEach, beforeAll, expect, it, vi } from "vitest";
import { anotarEnDiario, instalarManejadoresGlobales } from "./diario";
import { instalarPuenteFalso } from "../pruebas/puente-falso";

beforeAll(() => {
  instalarManejadoresGlobales();
  instalarManejadoresGlobales();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function diario() {
  const falso = instalarPuenteFalso();
  falso.contestar("diario_registrar", () => null);
  return () => falso.llamadas("diario_registrar");
}

function errorCon(pila: string, mensaje = "x") {
  const e = new Error(mensaje);
  e.stack = pila;
  return e;
}

it.each<[string, Event, Record<string, unknown>]>([
  [
    "un error con todo",
    new ErrorEvent("error", { message: "boom", filename: "/assets/index.js", lineno: 3, colno: 9, error: errorCon("p".repeat(2000)) }),
    { nivel: "error", evento: "ventana.error", datos: { mensaje: "boom", archivo: "/assets/index.js", linea: 3, columna: 9, pila: "p".repeat(1500) } },
  ],
  [
    "un error lanzado que no es Error",
    new ErrorEvent("error", { message: "Uncaught 7", error: 7 }),
    { evento: "ventana.error", datos: { mensaje: "Uncaught 7", archivo: "", linea: 0, columna: 0, pila: "" } },
  ],
  [
    "un rechazo con Error",
    new PromiseRejectionEvent("unhandledrejection", { promise: Promise.resolve(), reason: errorCon("q".repeat(1501), "m".repeat(600)) }),
    { nivel: "error", evento: "ventana.promesa_sin_atrapar", datos: { motivo: "m".repeat(600), pila: "q".repeat(1500) } },
  ],
  [
    "un rechazo con texto largo",
    new PromiseRejectionEvent("unhandledrejection", { promise: Promise.resolve(), reason: "r".repeat(700) }),
    { evento: "ventana.promesa_sin_atrapar", datos: { motivo: "r".repeat(500), pila: "" } },
  ],
  [
    "un rechazo con un objeto sin prototipo",
    new PromiseRejectionEvent("unhandledrejection", { promise: Promise.resolve(), reason: Object.create(null) }),
    { evento: "ventana.promesa_sin_atrapar", datos: { motivo: "[object Object]", pila: "" } },
  ],
])("el manejador global anota %s en el diario", async (_caso, evento, esperado) => {
  const llamadas = diario();
  window.dispatchEvent(evento);
  await vi.waitFor(() => expect(llamadas()).toHaveLength(1));
  expect(llamadas()[0]).toMatchObject(esperado);
});

it("anotar nunca falla aunque el host rechace, y manda null sin datos", async () => {
  const falso = instalarPuenteFalso();
  falso.contestar("diario_registrar", () => Promise.reject("diario apagado"));
  expect(() => anotarEnDiario("warn", "cable.reintento_fallido")).not.toThrow();
  await vi.waitFor(() =>
    expect(falso.llamadas("diario_registrar")).toStrictEqual([{ nivel: "warn", evento: "cable.reintento_fallido", datos: null }]),
  );
});

it("en el navegador solo el nivel error llega a la consola", () => {
  const consola = vi.spyOn(console, "error").mockImplementation(() => {});
  anotarEnDiario("warn", "cable.reintento_fallido", { motivo: "x" });
  anotarEnDiario("info", "a");
  anotarEnDiario("error", "ventana.pantalla_rota", { motivo: "y" });
  anotarEnDiario("error", "ventana.error");
  expect(consola.mock.calls).toStrictEqual([
    ["[diario] ventana.pantalla_rota", { motivo: "y" }],
    ["[diario] ventana.error", {}],
  ]);
});
