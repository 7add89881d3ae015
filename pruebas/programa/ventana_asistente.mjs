// The set-up guide in the real window: signed in against the stand-in, the
// simulated demo phone (a Samsung Galaxy A52) pops its detection dialog,
// which opens its guide with the Samsung frame, the One UI screen and its
// halos, all served from the embedded assets; when the phone's state changes
// through the simulator's control channel, the guide notices by cable and
// moves on by itself.
// Usage: node ventana_asistente.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { anotarAlAparecer, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);

const escena = await prepararEscena(servidor, telefono);
try {
  const { telefonos } = escena;
  // A phone fresh from the box: the guide starts at its first screen.
  await telefonos.cambiar("R58N123ABC", { setupTerminado: false });
  const sesion = await escena.abrir(programa);

  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}']`);
  const paso = () => sesion.guion(`return document.querySelector(".asistente-texto .progreso")?.textContent ?? null`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", "duena@demo.example");
  await escribir("input[autocomplete=current-password]", "demo-1234");
  await pulsar("Entrar");

  // The watcher lists the demo phone, which pops its detection dialog; the
  // guide opens from there.
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion input[type=text]"), 60_000);
  await capturar("ventana-real-deteccion.png");
  await escribir(".dialogo.deteccion input[type=text]", "María López");
  await sesion.pulsarEn("xpath", "//label[contains(., 'firmó la autorización de bloqueo')]/input");
  await pulsar("Comenzar configuración");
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
  // guide skips every step already done, up to the Samsung blocker. It says
  // so only for a moment before it moves on: the page notes that it showed
  // it, as it shows it, so the test never has to catch that moment.
  const detectado = await anotarAlAparecer(sesion, ".paso-detectado");
  await telefonos.cambiar("R58N123ABC", { setupTerminado: true });
  await detectado(60_000);
  await sesion.esperarA(() => document.querySelector(".asistente-texto .progreso")?.textContent === "Paso 20 de 23", 60_000);
  assert.equal(
    await sesion.guion(`return document.querySelector(".paso-contenido h2").textContent`),
    "Apagá el «Bloqueador automático»",
  );
  await capturar("ventana-real-asistente-avanzo.png");
  console.log("ok");
} finally {
  await escena.cerrar();
}
