// The real program in a real window: the page comes from the embedded
// assets, commands round-trip, the device watcher's events reach the page,
// and the page cannot leave its cage.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { abrirPrograma, abrirTelefonos } from "./webdriver.mjs";

const [programa, telefono] = process.argv.slice(2);
const hogar = mkdtempSync(join(tmpdir(), "morvasta-ventana-"));
// The program starts its device watcher: it must find the simulated phones
// listening, never start a real adb server.
const telefonos = await abrirTelefonos(telefono);
const entorno = {
  HOME: hogar,
  XDG_CONFIG_HOME: join(hogar, "config"),
  XDG_DATA_HOME: join(hogar, "datos"),
  MORVASTA_PUERTO_ADB: String(telefonos.puertoAdb),
  ANDROID_ADB_SERVER_PORT: undefined,
  ANDROID_SERIAL: undefined,
};
const sesion = await abrirPrograma(programa, entorno);
try {
  await sesion.esperarA(() => document.readyState === "complete" && document.querySelector("#raiz h1"));
  assert.equal(await sesion.guion("return location.href"), "morvasta://app/index.html");
  assert.equal(await sesion.guion("return document.title"), "Morvasta");
  assert.equal(await sesion.guion("return window.isSecureContext"), true);

  // Style sheet and fonts come from the embedded table.
  const fuente = await sesion.pedir("POST", "/execute/async", {
    script: `const fin = arguments[0];
      document.fonts.load('500 16px "IBM Plex Sans"').then((l) => fin(l.length), () => fin(-1));`,
    args: [],
  });
  assert.equal(fuente, 1, "the IBM Plex Sans 500 face loads from /fuentes/");
  assert.ok(await sesion.guion("return document.styleSheets.length >= 1"));

  // Commands: an answer, an argument error, an unknown name.
  assert.deepEqual(await sesion.invocar("ritmo_vigilante", { activa: true }), { valor: null });
  assert.deepEqual(await sesion.invocar("ritmo_vigilante", { activa: "si" }), {
    error: "argumento `activa` inválido para el comando `ritmo_vigilante`: se esperaba true o false",
  });
  assert.deepEqual(await sesion.invocar("Estado_adb"), { error: "comando desconocido: Estado_adb" });

  // Window operations: the four granted ones answer; anything else is refused.
  assert.deepEqual(await sesion.ventana("fijarTamano"), { error: "operación de ventana no permitida: fijarTamano" });
  assert.deepEqual(await sesion.ventana("alternarMaximizado"), { valor: null });
  assert.deepEqual(await sesion.ventana("alternarMaximizado"), { valor: null });

  const rect = await sesion.pedir("GET", "/window/rect");
  assert.equal(rect.width, 1100);
  assert.equal(rect.height, 720);

  // The watcher's events reach the page: a phone that changes state is
  // reported within a few seconds.
  await sesion.pedir("POST", "/execute/async", {
    script: `const fin = arguments[0];
      window.__vistos = [];
      window.__MORVASTA_INTERNOS__.escuchar("telefonos-cambiaron", (d) => window.__vistos.push(d)).then(
        () => fin(null), (e) => fin(String(e)));`,
    args: [],
  });
  await telefonos.cambiar("R58N123ABC", { estado: "unauthorized" });
  await sesion.esperarA(
    () => window.__vistos.some((l) => l.length === 1 && l[0].serial === "R58N123ABC" && l[0].situacion === "sin-permiso"),
    30000,
  );

  mkdirSync("capturas", { recursive: true });
  await sesion.captura(join("capturas", "ventana.png"));
  console.log("ok");
} finally {
  await sesion.cerrar();
  telefonos.cerrar();
  rmSync(hogar, { recursive: true, force: true });
}
