// The device list in the real window: signed in against the stand-in through
// the real host, the seeded fleet and the simulated demo phone on the cable;
// a device locked and unlocked, each order applied by the stand-in's phone;
// the location view with the stand-in's street plan.
// Usage: node ventana_equipos.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const KEVIN = "6650a1b2c3d4e5f603000002";

const escena = await prepararEscena(servidor, telefono);
try {
  const { origen } = escena;
  const control = async (ruta, metodo = "GET", cuerpo) => {
    const r = await fetch(`${origen}/__prueba/${ruta}`, {
      method: metodo,
      headers: cuerpo === undefined ? {} : { "Content-Type": "application/json" },
      body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
    });
    assert.ok(r.ok, `/__prueba/${ruta}: ${r.status}`);
    return r.status === 204 ? null : r.json();
  };
  // Kevin's phone applies an order as soon as it can receive it.
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 0 });
  const sesion = await escena.abrir(programa);

  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}' or @aria-label='${texto}']`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  const chipDe = (nombre) =>
    sesion.guion(
      `const fila = [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === arguments[0]);
       return fila?.querySelector(".col-estado .chip")?.textContent ?? null;`,
      nombre,
    );
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", "duena@demo.example");
  await escribir("input[autocomplete=current-password]", "demo-1234");
  await pulsar("Entrar");

  // The seeded fleet, and the demo phone the watcher found on the cable,
  // which pops its detection dialog; "Ahora no" leaves the list to this test.
  await sesion.esperarA(() => document.querySelectorAll(".tablero .fila:not(.fantasma)").length >= 15, 60_000);
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion .deteccion-datos")?.textContent.endsWith("Serie R58N123ABC"), 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => document.querySelector(".velo") === null);
  assert.match(
    await sesion.guion(`return document.querySelector(".cabecera-lista-resumen").textContent`),
    /^18 equipos · \d+ activos · \d+ restringidos · \d+ sin señal$/,
  );
  assert.equal(await chipDe("Kevin Flores"), "Activo");
  await capturar("ventana-real-equipos.png");

  // Lock: marked at once, then the stand-in's phone applies it and a reload shows it.
  await pulsar("Bloquear el equipo de Kevin Flores");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "Bloquear el equipo de Kevin Flores");
  await capturar("ventana-real-bloquear.png");
  await pulsar("Bloquear equipo");
  await sesion.esperarA(() => document.querySelector("[role=dialog]") === null);
  assert.equal(await chipDe("Kevin Flores"), "Aplicando…");
  await sesion.esperarA(
    () => [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === "Kevin Flores")?.querySelector(".col-estado .chip")?.textContent === "Restringido",
    60_000,
  );
  const orden = await (await fetch(`${origen}/__prueba/pedidos`)).json();
  assert.ok(orden.some((p) => p.metodo === "POST" && p.objetivo === `/api/devices/${KEVIN}/commands`));

  // Unlock: no arrears, so no pause is offered.
  await pulsar("Desbloquear el equipo de Kevin Flores");
  await sesion.esperarA(() => document.querySelector("[role=dialog]")?.textContent.includes("Vas a poder seguir viendo dónde está"));
  await pulsar("Desbloquear equipo");
  await sesion.esperarA(
    () => [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === "Kevin Flores")?.querySelector(".col-estado .chip")?.textContent === "Activo",
    60_000,
  );

  // The location view, with the stand-in's plan shown under the window's page policy.
  await pulsar("Ver dónde está el equipo de Carmen Reyes");
  await sesion.esperarA(() => document.querySelector(".mapa-imagen")?.complete && document.querySelector(".mapa-imagen").naturalWidth > 0, 60_000);
  assert.equal(
    await sesion.guion(`return document.querySelector(".coordenadas").getAttribute("aria-label")`),
    "Copiar las coordenadas 14.0752, -87.2011",
  );
  await capturar("ventana-real-ubicacion.png");
  await pulsar("Volver a Equipos");
  await sesion.esperarA(() => document.querySelector(".tablero .fila:not(.fantasma)") !== null);
  console.log("ok");
} finally {
  await escena.cerrar();
}
