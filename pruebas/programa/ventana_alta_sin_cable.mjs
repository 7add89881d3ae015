// An enrolment in the real window whose cable is pulled as the phone takes
// its ticket, and stays out longer than the program waits for it. The
// phone's agent has internet of its own: it registers with the stand-in
// meanwhile, and reports that it is still under the battery optimisation
// (the test carries the simulated phone's state to the stand-in, as the
// agent would).
// The closing screen says the phone is on the list and what it lacks; the
// advice followed (the phone plugged in again and enrolled again from its
// detection dialog) asks it only for the exemption, and the phone ends
// enrolled, once, in the list. Then another phone's cable goes once its
// install reached it, and stays out: the failure says the agent may be on
// the phone, and the closing screen does not call the phone untouched.
// Each screen leaves a picture in build/capturas/.
// Usage: node ventana_alta_sin_cable.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { anotarLaEsperaDelCable, deLaDeteccionAlFinal, entrarHastaLaDeteccion } from "./guia_de_alta.mjs";
import { prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const SERIAL = "R58N123ABC";
const AGENTE = "work.brenik.morvasta";
const ENTREGA_DEL_BOLETO =
  "am broadcast -a work.brenik.morvasta.ALTA -n work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver --include-stopped-packages --es boleto";
const SIN_EXENCION =
  "No se pudo sacar la aplicación del ahorro de energía de Android. El equipo queda administrado igual, pero cuando pase horas guardado y sin usar puede tardar mucho más en recibir una orden. Si podés, volvé a darlo de alta con el teléfono conectado.";
const SIN_ENLAZAR = "todavía no se enlazó con tu negocio";
const OTRO = "R58N777QWE";
const CORTADO_TRAS_INSTALAR =
  "Se cortó la conexión con el teléfono y no volvió.\n\nRevisá el cable, fijate que el equipo esté encendido y volvé a empezar el alta.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar. No hace nada así, y el próximo intento de alta la limpia sola.";

const escena = await prepararEscena(servidor, telefono, { argsTelefonos: (origen) => ["--servidor", origen] });
const { telefonos, origen } = escena;
let sesion;
try {
  sesion = await escena.abrir(programa);
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}']`);
  const hay = (texto) => sesion.guion(`return document.body.innerText.includes(arguments[0])`, texto);
  const titulo = () => sesion.guion(`return document.querySelector(".cierre h2")?.textContent ?? null`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  const api = await escena.api("duena@demo.example", "demo-1234");
  const conEsteSerial = async () => (await api("/api/devices")).filter((e) => e.serial === SERIAL);
  const elTelefono = async () => (await telefonos.leer()).find((t) => t.serial === SERIAL);
  // What the phone's agent tells the back end of its battery exemption.
  const informarExencion = async (id) => {
    const exento = (await elTelefono()).exentos.includes(AGENTE);
    const r = await fetch(`${origen}/__prueba/equipos/${id}/telefono`, { method: "PUT", body: JSON.stringify({ exentoDeAhorro: exento }) });
    assert.equal(r.status, 200);
    return exento;
  };
  mkdirSync("capturas", { recursive: true });

  await entrarHastaLaDeteccion(sesion);
  // Every phone list the host sends, to know when the window saw the phone leave.
  await sesion.pedir("POST", "/execute/async", {
    script: `const fin = arguments[0];
      window.__listas = [];
      window.__MORVASTA_INTERNOS__.escuchar("telefonos-cambiaron", (l) => window.__listas.push(l.map((t) => t.serial)))
        .then(() => fin(null), (e) => fin(String(e)));`,
    args: [],
  });

  // The cable goes as the agent takes its ticket, for an hour unless the
  // test puts it back.
  await telefonos.falla({ serial: SERIAL, prefijo: ENTREGA_DEL_BOLETO, tipo: "corte", ejecuta: true, ausencia: 3600 });
  const esperaDelCable = await anotarLaEsperaDelCable(sesion);
  await deLaDeteccionAlFinal(sesion, SERIAL, "Cliente Tres");
  const atento = await esperaDelCable(120_000);
  assert.ok(atento.includes("Volvé a conectar el cable en los dos extremos."), atento);
  await capturar("ventana-real-alta-sin-cable-esperando.png");
  // Away from the cable the phone registered, and its agent tells the back
  // end it still lacks the exemption.
  const registrado = await conEsteSerial();
  assert.equal(registrado.length, 1, "the phone did not register while away");
  const { id } = registrado[0];
  assert.equal(await informarExencion(id), false);

  // The program stops waiting; the closing screen says what is true.
  const cerrado = () => !(document.querySelector(".cierre h2")?.textContent ?? "Configurando").startsWith("Configurando");
  await sesion.esperarA(cerrado, 240_000);
  assert.equal(await titulo(), "Listo. Cliente Tres ya está en tu lista");
  assert.ok(await hay(SIN_EXENCION));
  assert.ok(!(await hay(SIN_ENLAZAR)));
  assert.ok(await hay("Hacelo ahora, con el cable puesto"));
  await capturar("ventana-real-alta-sin-cable-lista.png");

  // The advice followed: once the window has seen the phone gone, it is
  // plugged in again and enrolled again from its detection dialog.
  await sesion.esperarA(`() => window.__listas.some((l) => !l.includes(${JSON.stringify(SERIAL)}))`, 60_000);
  await telefonos.cambiar(SERIAL, { estado: "device" });
  await pulsar("Volver a Equipos");
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion")?.textContent.includes("Teléfono de tu lista"), 60_000);
  assert.equal(await sesion.guion(`return document.querySelector(".dialogo.deteccion input[type=text]").value`), "Cliente Tres");
  await capturar("ventana-real-alta-sin-cable-de-tu-lista.png");
  await pulsar("Retomar el alta");
  await sesion.esperarA(cerrado, 120_000);
  assert.equal(await titulo(), "Listo. Cliente Tres ya está en tu lista");
  assert.ok(await hay("El teléfono ya estaba registrado en tu negocio"));
  assert.ok(!(await hay("Hacelo ahora, con el cable puesto")));
  await capturar("ventana-real-alta-sin-cable-completa.png");

  // Enrolled: our agent owns the phone, registered and out of the battery
  // optimisation, and the list has it once, without an alert once its agent
  // has said so.
  const t = await elTelefono();
  assert.equal(t.dueno, AGENTE);
  assert.equal(t.agente.registrado, true);
  assert.equal(await informarExencion(id), true, "the phone is still under the battery optimisation");
  assert.equal((await conEsteSerial()).length, 1);
  await pulsar("Volver a Equipos");
  const fila = `() => [...document.querySelectorAll(".tablero .fila")].some((f) =>
    f.querySelector(".nombre")?.textContent === "Cliente Tres" && f.querySelector(".dato-alerta") === null)`;
  await sesion.esperarA(fila, 60_000);
  await capturar("ventana-real-alta-sin-cable-en-equipos.png");

  // Another phone, whose cable goes once the install reached it and stays
  // out past the program's wait: it may hold our agent, so the failure
  // says so and the closing screen does not call it untouched.
  await telefonos.agregar({ serial: OTRO });
  await telefonos.falla({ serial: OTRO, prefijo: "cmd package 'install'", tipo: "corte", ejecuta: true, ausencia: 3600 });
  await deLaDeteccionAlFinal(sesion, OTRO, "Cliente Cuatro");
  await sesion.esperarA(() => document.querySelector("[role=alertdialog] h2")?.textContent === "Hay más de un teléfono conectado", 60_000);
  await pulsar("Sí, configurar este");
  await sesion.esperarA(cerrado, 240_000);
  assert.equal(await titulo(), "No se pudo configurar el equipo");
  assert.equal(await sesion.guion(`return document.querySelector(".cierre .motivo").textContent`), CORTADO_TRAS_INSTALAR);
  assert.ok(!(await hay("no tiene nuestra aplicación instalada")));
  assert.notEqual((await telefonos.leer()).find((t) => t.serial === OTRO).versionAgente, null);
  await capturar("ventana-real-alta-sin-cable-instalada.png");
  console.log("ok");
} catch (falla) {
  // What the window showed when it went wrong, for whoever reads the failure.
  await sesion?.captura(join("capturas", "ventana-real-alta-sin-cable-fallo.png")).catch(() => {});
  throw falla;
} finally {
  await escena.cerrar();
}
