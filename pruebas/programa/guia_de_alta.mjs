// The road of an enrolment in the real window, for the window tests that
// enrol a phone, on a webdriver.mjs session: signed in as the demo owner
// until the phone on the cable pops its detection dialog, and from that
// dialog through the guide to "Terminar".
import { join } from "node:path";

import { anotarAlAparecer } from "./webdriver.mjs";

export async function entrarHastaLaDeteccion(sesion) {
  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await sesion.escribirEn("css selector", "input[autocomplete=username]", "duena@demo.example");
  await sesion.escribirEn("css selector", "input[autocomplete=current-password]", "demo-1234");
  await sesion.pulsarEn("xpath", "//button[normalize-space()='Entrar']");
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion"), 60_000);
}

// The closing screen's wait for the cable lasts only while the phone is
// away: the page keeps its text as the wait first shows.
export const anotarLaEsperaDelCable = (sesion) => anotarAlAparecer(sesion, ".cierre.atento");

// `foto`, when given, is the picture of the dialog (in build/capturas/).
export async function deLaDeteccionAlFinal(sesion, serial, etiqueta, foto) {
  const clic = (xpath) => sesion.pulsarEn("xpath", xpath);
  const pulsar = (texto) => clic(`//button[normalize-space()='${texto}']`);
  // The dialog of this phone, not of one whose record is still catching up.
  const suDialogo = `() => document.querySelector(".dialogo.deteccion .deteccion-datos")?.textContent.endsWith(${JSON.stringify(`Serie ${serial}`)})`;
  await sesion.esperarA(suDialogo, 60_000);
  if (foto) await sesion.capturarEnReposo(join("capturas", foto));
  await sesion.escribirEn("css selector", ".dialogo.deteccion input[type=text]", etiqueta);
  await clic("//div[contains(@class, 'deteccion')]//label[contains(., 'firmó la autorización de bloqueo')]/input");
  await pulsar("Comenzar configuración");
  await sesion.esperarA(() => document.querySelector(".asistente .pantalla-svg svg"), 60_000);
  // The guide may move on by itself as the cable shows steps done, and React
  // turns the same button into "Terminar" on the last step: each press
  // finds and presses "Siguiente" in one go inside the page.
  const siguiente = `const b = [...document.querySelectorAll(".asistente-pie button")].find((b) => b.textContent === "Siguiente");
    b?.click();
    return b !== undefined;`;
  while (await sesion.guion(siguiente));
  await sesion.esperarA(() => [...document.querySelectorAll("button")].some((b) => b.textContent === "Terminar" && !b.disabled), 60_000);
  await pulsar("Terminar");
}
