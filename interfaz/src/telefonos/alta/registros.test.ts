// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { registroDeConsentimiento } from "../../peticiones/consentimiento";
import {
  guardarEnCaminoEn,
  guardarPendienteEn,
  leerEnCamino,
  leerPendiente,
  VIDA_EN_CAMINO_MS,
  VIDA_PENDIENTE_MS,
} from "./registros";
import { telefonoManual } from "./reglas";

const HORA = 3_600_000;
const AHORA = Date.UTC(2026, 2, 2, 12);

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

const pendienteDe = (cuando: number | undefined) => ({
  telefono: telefonoManual("samsung"),
  etiqueta: "María",
  paso: 4,
  cuando,
  alta: { consentimiento: registroDeConsentimiento(true, false, "2026-03-02") },
});

it("los límites son 36 y 48 horas", () => {
  expect([VIDA_PENDIENTE_MS, VIDA_EN_CAMINO_MS]).toStrictEqual([36 * HORA, 48 * HORA]);
});

it.each([
  ["de 35 horas", 35, true],
  ["de 36 horas justas", 36, true],
  ["de 37 horas", 37, false],
  ["de 48 horas", 48, false],
])("una guía a medias %s se ofrece: %s", (_caso, horas, ofrece) => {
  guardarPendienteEn("n1", pendienteDe(AHORA - horas * HORA) as never);
  expect(leerPendiente("n1", AHORA) !== null).toBe(ofrece);
});

it.each([
  ["de 47 horas", 47, true],
  ["de 48 horas justas", 48, true],
  ["de 49 horas", 49, false],
])("un alta en camino %s se lee: %s", (_caso, horas, lee) => {
  guardarEnCaminoEn("n1", { altaId: "a1", etiqueta: "María", serial: "R58", cuando: AHORA - horas * HORA });
  expect(leerEnCamino("n1", AHORA) !== null).toBe(lee);
});

it.each([
  ["sin hora (cuenta como 0)", JSON.stringify({ ...pendienteDe(undefined) })],
  ["sin teléfono", JSON.stringify({ ...pendienteDe(AHORA), telefono: null })],
  ["con un paso que no es número", JSON.stringify({ ...pendienteDe(AHORA), paso: "4" })],
  ["ilegible", "{no es json"],
  ["que no es un objeto", "[1,2]"],
])("un registro %s no se ofrece", (_caso, texto) => {
  localStorage.setItem("morvasta.alta-pendiente.n1", texto);
  expect(leerPendiente("n1", AHORA)).toBeNull();
});

it("cada negocio tiene lo suyo, y sin negocio va aparte; guardar nada borra", () => {
  guardarPendienteEn("n1", pendienteDe(AHORA) as never);
  guardarEnCaminoEn(null, { altaId: "a9", etiqueta: "", serial: "X", cuando: AHORA });
  expect(leerPendiente("n2", AHORA)).toBeNull();
  expect(leerPendiente("n1", AHORA)?.paso).toBe(4);
  expect(localStorage.getItem("morvasta.alta-en-camino.sin-negocio")).toContain('"a9"');
  expect(leerEnCamino(null, AHORA)?.altaId).toBe("a9");
  guardarPendienteEn("n1", null);
  expect(localStorage.getItem("morvasta.alta-pendiente.n1")).toBeNull();
});

it("un almacenamiento que falla no rompe nada", () => {
  vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
    throw new DOMException("lleno", "QuotaExceededError");
  });
  vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
    throw new DOMException("prohibido", "SecurityError");
  });
  expect(() => guardarPendienteEn("n1", pendienteDe(AHORA) as never)).not.toThrow();
  expect(leerPendiente("n1", AHORA)).toBeNull();
  expect(leerEnCamino("n1", AHORA)).toBeNull();
});
