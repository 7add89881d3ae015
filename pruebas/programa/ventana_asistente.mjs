// The set-up guide in the real window: signed in against the stand-in, the
// simulated demo phone (a Samsung Galaxy A52) opens its guide with the
// Samsung frame, the One UI screen and its halos, all served from the
// embedded assets; when the phone's state changes through the simulator's
// control channel, the guide notices by cable and moves on by itself.
// Usage: node ventana_asistente.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { abrirPrograma, abrirTelefonos, primeraLinea } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const hijos = [];
const hogar = mkdtempSync(join(tmpdir(), "morvasta-ventana-asistente-"));


let sesion;
let telefonos;
try {
  const pantalla = await primeraLinea("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"], hijos, {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  process.env.DISPLAY = `:${pantalla}`;
  const origen = `http://127.0.0.1:${await primeraLinea(servidor, ["--puerto", "0", "--base", ":memory:", "--prueba"], hijos)}`;
  telefonos = await abrirTelefonos(telefono);
  // A phone fresh from the box: the guide starts at its first screen.
  await telefonos.cambiar("R58N123ABC", { setupTerminado: false });

  const carpeta = join(hogar, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  writeFileSync(join(carpeta, "configuracion.json"), JSON.stringify({ urlBackend: origen }));
  delete process.env.ANDROID_ADB_SERVER_PORT;
  delete process.env.ANDROID_SERIAL;
  sesion = await abrirPrograma(programa, {
    HOME: hogar,
    XDG_CONFIG_HOME: join(hogar, "config"),
    XDG_DATA_HOME: join(hogar, "datos"),
    MORVASTA_PUERTO_ADB: String(telefonos.puertoAdb),
  });

  const elemento = async (using, value) => Object.values(await sesion.pedir("POST", "/element", { using, value }))[0];
  const escribir = async (css, texto) => sesion.pedir("POST", `/element/${await elemento("css selector", css)}/value`, { text: texto });
  const pulsar = async (texto) =>
    sesion.pedir("POST", `/element/${await elemento("xpath", `//button[normalize-space()='${texto}']`)}/click`, {});
  const paso = () => sesion.guion(`return document.querySelector(".asistente-texto .progreso")?.textContent ?? null`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", "duena@demo.example");
  await escribir("input[autocomplete=current-password]", "demo-1234");
  await pulsar("Entrar");

  // The watcher lists the demo phone; its guide opens from the window.
  await sesion.esperarA(() => document.querySelector("[aria-label='Teléfonos conectados'] button"), 60_000);
  await pulsar("Configurar equipo");
  await sesion.esperarA(() => document.querySelector(".asistente .pantalla-svg svg") && document.querySelector(".halo"), 60_000);
  assert.equal(await paso(), "Paso 1 de 23");
  assert.equal(
    await sesion.guion(`return document.querySelector(".paso-contenido h2").textContent`),
    "Elegí el idioma y tocá «Comenzar»",
  );
  assert.equal(await sesion.guion(`return document.querySelector(".telefono-marco").getAttribute("src")`), "/mockups/marcos/samsung-galaxy-a-alta.svg");
  // The frame picture really came from the embedded table.
  await sesion.esperarA(() => document.querySelector(".telefono-marco").complete && document.querySelector(".telefono-marco").naturalWidth > 0);
  assert.ok((await sesion.guion(`return document.querySelectorAll(".halo").length`)) >= 1);
  assert.equal(await sesion.guion(`return document.querySelector(".pantalla-svg svg").getAttribute("preserveAspectRatio")`), "none");
  await capturar("ventana-real-asistente.png");

  // The phone finishes its first-run assistant: the cable shows it, and the
  // guide skips every step already done, up to the Samsung blocker.
  await telefonos.cambiar("R58N123ABC", { setupTerminado: true });
  await sesion.esperarA(() => document.querySelector(".paso-detectado"), 60_000);
  await sesion.esperarA(() => document.querySelector(".asistente-texto .progreso")?.textContent === "Paso 20 de 23", 60_000);
  assert.equal(
    await sesion.guion(`return document.querySelector(".paso-contenido h2").textContent`),
    "Apagá el «Bloqueador automático»",
  );
  await capturar("ventana-real-asistente-avanzo.png");
  console.log("ok");
} finally {
  await sesion?.cerrar();
  telefonos?.cerrar();
  for (const h of hijos.reverse()) h.kill();
  rmSync(hogar, { recursive: true, force: true });
}
