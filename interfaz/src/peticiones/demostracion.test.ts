// @vitest-environment jsdom
import { afterEach, expect, it, vi } from "vitest";
import { guiaDeLaDemostracion, telefonoDeLaDemostracion } from "./demostracion";

afterEach(() => {
  history.replaceState(null, "", "/");
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

const en = (consulta: string) => history.replaceState(null, "", `/?${consulta}`);

it.each([
  ["samsung", "R58N70DEMO", "samsung", "SM-A155M", "14"],
  ["xiaomi", "ey49DEMO", "Xiaomi", "24117RN76L", "16"],
  ["android", "ZY22DEMO", "motorola", "moto g24", "14"],
  ["pixel", "PXDEMO", "Google", "Pixel 9", "16"],
  ["samsung7", "R58A26DEMO", "samsung", "SM-A266M", "16"],
  ["tecno", "TCN10DEMO", "TECNO", "TECNO KJ5n", "15"],
  ["huawei", "HWY61DEMO", "HUAWEI", "MAO-LX9", "12"],
  ["honor", "HNX7CDEMO", "HONOR", "MTN-NX1M", "15"],
  ["alcatel", "AL5033DEMO", "Alcatel", "5033F", "13"],
  ["zte", "ZTEA36DEMO", "ZTE", "Z2472", "15"],
  ["blu", "BLUV1DEMO", "BLU", "Vivo One Plus", "13"],
  ["nokia", "NOKXRDEMO", "Nokia", "TA-1362", "13"],
])("el teléfono de demostración %s", (demo, serial, fabricante, modelo, versionAndroid) => {
  en(`demo=${demo}`);
  expect(telefonoDeLaDemostracion()).toStrictEqual({
    serial, estado: "device", fabricante, modelo, versionAndroid, situacion: "listo", problema: "", queHacer: "", segundosAsi: 0,
    yaConfigurado: false, versionAgente: null, versionAgenteIncluida: null, actualizacionPendiente: false, agenteSuelto: false,
    otroAdministrador: "", bateria: 87, duplicado: false,
  });
});

it("el desconocido no dice nada de sí y todavía no dio permiso", () => {
  en("demo=desconocido");
  expect(telefonoDeLaDemostracion()).toMatchObject({ serial: "INCOGDEMO", estado: "unauthorized", fabricante: "", modelo: "", versionAndroid: "", situacion: "sin-permiso" });
});

it.each([
  ["problema=no-contesta", { situacion: "no-contesta", problema: "El teléfono figura conectado, pero no responde a nada de lo que le pedimos." }],
  ["problema=sin-permiso", { situacion: "sin-permiso", problema: "El teléfono está conectado, pero todavía no nos dio permiso." }],
  ["problema=ya-configurado", { yaConfigurado: true, situacion: "listo" }],
  ["problema=otro-admin", { otroAdministrador: "com.otro.mdm" }],
  ["problema=__proto__", { situacion: "listo", otroAdministrador: "" }],
  ["bateria=9", { bateria: 9 }],
  ["bateria=0", { bateria: 0 }],
  ["bateria=101", { bateria: 87 }],
  ["bateria=mucha", { bateria: 87 }],
])("%s", (consulta, esperado) => {
  en(`demo=samsung&${consulta}`);
  expect(telefonoDeLaDemostracion()).toMatchObject(esperado);
});

it("sin demostración, o con un nombre que no es de la lista, no hay teléfono", () => {
  en("demo=iphone");
  expect(telefonoDeLaDemostracion()).toBeNull();
  en("vista=asistente");
  expect(guiaDeLaDemostracion()).toBeNull();
});

it("«vista=asistente» abre la guía del teléfono de prueba", () => {
  en("demo=pixel&vista=asistente");
  expect(guiaDeLaDemostracion()).toMatchObject({ etiqueta: "Equipo de prueba", telefono: { serial: "PXDEMO" } });
  en("demo=pixel&vista=tablero");
  expect(guiaDeLaDemostracion()).toBeNull();
});

it("en la ventana del programa no hay demostración", () => {
  vi.stubGlobal("__MORVASTA_INTERNOS__", {});
  en("demo=pixel&vista=asistente");
  expect(telefonoDeLaDemostracion()).toBeNull();
});

it("una versión para tiendas ignora la dirección", () => {
  vi.stubEnv("DEV", false);
  vi.stubEnv("MODE", "production");
  en("demo=pixel");
  expect(telefonoDeLaDemostracion()).toBeNull();
});
