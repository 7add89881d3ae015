import { describe, expect, it } from "vitest";
import { leerConsentimiento, leerEquipo, nombreSinPropio, type Equipo } from "./equipo";

const AHORA = Date.parse("2026-03-10T12:00:00Z");
const haceHoras = (h: number) => new Date(AHORA - h * 3_600_000).toISOString();

const leer = (item: Record<string, unknown>) => leerEquipo({ id: "6650a1b2c3abcdef", ...item }, AHORA);

describe("leerEquipo", () => {
  it.each<[string, Record<string, unknown>, Partial<Equipo>]>([
    ["sin nombre, etiqueta ni serie: la cola del id", {}, { nombre: "abcdef", nombrePropio: false }],
    ["la serie cuando no hay nombre", { serial: "R58N70ABCDEF", nombre: "", etiqueta: null }, { nombre: "R58N70ABCDEF", nombrePropio: false }],
    ["la etiqueta antes que la serie", { etiqueta: "Caja 3", serial: "R58" }, { nombre: "Caja 3", nombrePropio: true }],
    ["el nombre antes que todo", { nombre: "Señora Núñez", etiqueta: "Caja 3" }, { nombre: "Señora Núñez", nombrePropio: true }],
    ["fabricante y modelo, con el nombre de un teléfono", { manufacturer: "samsung", model: "SM-A155M" }, { modelo: "samsung SM-A155M", fabricante: "samsung" }],
    ["un modelo que ya empieza con la marca no la repite", { manufacturer: "TECNO", model: "TECNO KJ5n" }, { modelo: "TECNO KJ5n", fabricante: "TECNO" }],
    ["solo el modelo", { model: "moto g24" }, { modelo: "moto g24", fabricante: "" }],
    ["ninguno de los dos", { manufacturer: "", model: null }, { modelo: "Equipo sin identificar" }],
    ["sin serie ni IMEI", {}, { serial: null, imei: null }],
  ])("%s", (_caso, item, esperado) => {
    expect(leer(item)).toMatchObject(esperado);
  });

  it.each<[string, Record<string, unknown>, Partial<Equipo>]>([
    ["stale false gana a una señal de hace dos días", { stale: false, lastSeenAt: haceHoras(48), desiredState: "ACTIVE" }, { estado: "activo" }],
    ["sin stale, una señal de hace dos días es sin señal", { lastSeenAt: haceHoras(48) }, { estado: "sin-senal" }],
    ["sin stale ni señal: sin señal", {}, { estado: "sin-senal", ultimaSenal: null }],
    ["señal reciente y bloqueo pedido", { lastSeenAt: haceHoras(1), desiredState: "RESTRICTED", reportedState: "ACTIVE" }, { estado: "restringido", estadoDeseado: "restringido", estadoReportado: "activo", enTransito: true }],
    ["bloqueo pedido sin señal: sigue sin señal, en tránsito", { stale: true, desiredState: "RESTRICTED", reportedState: "ACTIVE" }, { estado: "sin-senal", enTransito: true }],
    ["otro valor del estado cuenta como activo", { stale: false, desiredState: "LOCKED", reportedState: "ACTIVE" }, { estado: "activo", enTransito: false }],
  ])("estado: %s", (_caso, item, esperado) => {
    expect(leer(item)).toMatchObject(esperado);
  });

  it.each<[string, Record<string, unknown>, Partial<Equipo>]>([
    ["segundoPlanoSano ausente: nada se sabe", {}, { segundoPlanoFrenado: null, faltaExencionDeAhorro: false }],
    ["segundoPlanoSano falso: frenado", { segundoPlanoSano: false }, { segundoPlanoFrenado: true }],
    ["segundoPlanoSano verdadero", { segundoPlanoSano: true }, { segundoPlanoFrenado: false }],
    ["exentoDeAhorro falso: falta la exención", { exentoDeAhorro: false }, { faltaExencionDeAhorro: true }],
    ["exentoDeAhorro nulo: nada se sabe", { exentoDeAhorro: null }, { faltaExencionDeAhorro: false }],
    ["solo el verdadero exacto cuenta", { releasePending: "true", frpActive: 1, isDeviceOwner: true }, { liberacionEnCamino: false, protegidoAnteReset: false, esDeviceOwner: true }],
    ["liberado con fecha", { releasedAt: "2026-03-01T10:00:00Z" }, { liberado: true, liberadoEl: Date.parse("2026-03-01T10:00:00Z") }],
    ["releasedAt vacío no es liberado", { releasedAt: "" }, { liberado: false, liberadoEl: null }],
    ["contacto e intentos", { contactoMs: 850, contactoAt: "2026-03-10T11:00:00Z", intentosFallidosOffline: 5 }, { contactoMs: 850, contactoEl: Date.parse("2026-03-10T11:00:00Z"), intentosFallidosOffline: 5 }],
  ])("salud: %s", (_caso, item, esperado) => {
    expect(leer(item)).toMatchObject(esperado);
  });

  it("bloqueadoPorMora está solo cuando es un booleano", () => {
    expect("bloqueadoPorMora" in leer({})).toBe(false);
    expect("bloqueadoPorMora" in leer({ bloqueadoPorMora: null })).toBe(false);
    expect(leer({ bloqueadoPorMora: false }).bloqueadoPorMora).toBe(false);
  });

  it("el crédito se lee con sus valores por defecto; sin objeto no hay crédito", () => {
    expect(leer({ credito: { id: "c1", codigo: "CR-0012", estadoCobro: "EN_MORA", diasAtraso: 12 } }).credito).toStrictEqual({
      id: "c1",
      codigo: "CR-0012",
      clienteNombre: "",
      estadoCobro: "EN_MORA",
      diasAtraso: 12,
      vencido: 0,
    });
    expect(leer({ credito: "CR-0012" }).credito).toBeNull();
  });

  it.each([
    [{ version: "2026-09-27", firmado: true, localizacion: true, fecha: "2026-03-01" }, { firmado: true, localizacion: true }],
    // The location authorisation never stands without the lock one.
    [{ firmado: false, localizacion: true }, { firmado: false, localizacion: false }],
    [{ firmado: "sí" }, { firmado: false, localizacion: false }],
  ])("consentimiento %o", (valor, esperado) => {
    expect(leerConsentimiento(valor)).toMatchObject(esperado);
  });

  it("nombreSinPropio: la serie, o la cola del id", () => {
    expect(nombreSinPropio({ serial: "R58", id: "x123456" })).toBe("R58");
    expect(nombreSinPropio({ serial: null, id: "x123456" })).toBe("123456");
  });
});
