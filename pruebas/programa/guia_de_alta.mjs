// The road of an enrolment in the real window, for the window tests that
// enrol a phone: from its detection dialog through the guide to "Terminar".
// `sesion` is a webdriver.mjs session on the device list; `foto`, when given,
// is the picture of the dialog (in build/capturas/).
import { join } from "node:path";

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
