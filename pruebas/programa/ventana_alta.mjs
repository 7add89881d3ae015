// Enrolments in the real window: the real host and adb client, the simulated
// phones whose agent registers with the stand-in back end, and the stand-in.
// The demo owner enrols the demo phone from its detection dialog to "Listo",
// with its rescue accounts sent, and finds it in Equipos; then a second
// phone, whose cable is pulled during the install and comes back, ends as one
// registered device. Each screen leaves a picture in build/capturas/; the
// ticket is nowhere on disk.
// Usage: node ventana_alta.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";

import { anotarLaEsperaDelCable, deLaDeteccionAlFinal, entrarHastaLaDeteccion } from "./guia_de_alta.mjs";
import { prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const PRIMERO = "R58N123ABC";
const SEGUNDO = "R58N999XYZ";

// Every file under a folder whose bytes hold the text.
function archivosCon(carpeta, texto) {
  const hallados = [];
  for (const nombre of readdirSync(carpeta)) {
    const ruta = join(carpeta, nombre);
    if (statSync(ruta).isDirectory()) hallados.push(...archivosCon(ruta, texto));
    else if (readFileSync(ruta).includes(texto)) hallados.push(ruta);
  }
  return hallados;
}

// The simulated phones' agents register with the stand-in.
const escena = await prepararEscena(servidor, telefono, { argsTelefonos: (origen) => ["--servidor", origen] });
const { telefonos, hogar } = escena;
let sesion;
try {
  sesion = await escena.abrir(programa);

  const clic = (xpath) => sesion.pulsarEn("xpath", xpath);
  const pulsar = (texto) => clic(`//button[normalize-space()='${texto}']`);
  const hay = (texto) => sesion.guion(`return document.body.innerText.includes(arguments[0])`, texto);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  // The device list as the back end has it, through the host's own proxy.
  const equipos = async () => {
    const { valor } = await sesion.invocar("peticion_api", { ruta: "/api/devices", metodo: "GET", cuerpo: null });
    return JSON.parse(valor.cuerpo);
  };
  mkdirSync("capturas", { recursive: true });

  // The first phone: from its detection dialog to "Listo", straight through.
  await entrarHastaLaDeteccion(sesion);
  const antes = (await equipos()).length;
  assert.ok(antes > 0, "the demo business has no fleet");
  await deLaDeteccionAlFinal(sesion, PRIMERO, "Cliente Uno", "ventana-real-alta-deteccion.png");
  await sesion.esperarA(() => document.querySelector(".cierre h2")?.textContent.startsWith("Listo."), 120_000);
  assert.equal(await sesion.guion(`return document.querySelector(".cierre h2").textContent`), "Listo. Cliente Uno ya está en tu lista");
  assert.ok(await hay("La cuenta de rescate ya se le envió."));
  // The phone as the cable read it, though its agent registered "SM-A525M".
  assert.equal(await sesion.guion(`return document.querySelector(".ficha-alta-modelo").textContent`), "samsung Galaxy A52 · Android 13");
  await capturar("ventana-real-alta-lista.png");
  const lista = await equipos();
  assert.equal(lista.length, antes + 1);
  const uno = lista.filter((e) => e.serial === PRIMERO);
  assert.equal(uno.length, 1);
  assert.equal(uno[0].nombre, "Cliente Uno");
  assert.deepEqual(uno[0].consentimiento, { version: "2026-09-27", firmado: true, localizacion: false, fecha: uno[0].consentimiento.fecha });
  assert.ok(uno[0].frpPendiente || uno[0].frpActive, "the rescue accounts were not sent to the new device");

  // A second phone plugged in beside the first, low on battery; its cable
  // is pulled just before the install and comes back six seconds later.
  // Back in Equipos, the new device is in the list.
  await pulsar("Volver a Equipos");
  const fila = `() => [...document.querySelectorAll(".tablero .fila")].some((f) => f.querySelector(".nombre")?.textContent === "Cliente Uno")`;
  await sesion.esperarA(fila, 60_000);
  await capturar("ventana-real-alta-en-equipos.png");

  await telefonos.agregar({ serial: SEGUNDO, modelo: "SM-A155M", nombreComercial: "Galaxy A15", versionAndroid: "14", bateria: 9 });
  await deLaDeteccionAlFinal(sesion, SEGUNDO, "Cliente Dos");
  await sesion.esperarA(() => document.querySelector("[role=alertdialog] h2")?.textContent === "Hay más de un teléfono conectado", 60_000);
  await capturar("ventana-real-alta-varios.png");
  await pulsar("Sí, configurar este");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "Antes de configurar este equipo", 60_000);
  assert.ok(await hay("El teléfono tiene 9 % de batería"));
  await capturar("ventana-real-alta-revision.png");
  await telefonos.falla({ serial: SEGUNDO, prefijo: "settings get global oem_unlock_allowed", salida: "0\n", ausencia: 6 });
  const esperaDelCable = await anotarLaEsperaDelCable(sesion);
  await pulsar("Configurar igual");
  const atento = await esperaDelCable(60_000);
  assert.ok(atento.includes("Volvé a conectar el cable en los dos extremos."), atento);
  assert.ok(!atento.includes("No desconectes el cable"), atento);
  await capturar("ventana-real-alta-cable.png");
  await sesion.esperarA(() => document.querySelector(".cierre h2")?.textContent.startsWith("Listo."), 180_000);
  assert.ok(await hay("Se cortó el cable durante la instalación y se pudo continuar."));
  await capturar("ventana-real-alta-lista-tras-el-corte.png");
  assert.equal((await equipos()).filter((e) => e.serial === SEGUNDO).length, 1);

  // The tickets reached the phones' agents, and nothing on this computer.
  for (const t of await telefonos.leer()) {
    const boleto = t.agente?.ultimoBoleto;
    assert.ok(typeof boleto === "string" && boleto.length === 43, `the agent of ${t.serial} got no ticket`);
    assert.deepEqual(archivosCon(hogar, boleto), []);
    assert.ok(!(await sesion.guion(`return JSON.stringify({ ...localStorage }) + document.body.innerText`)).includes(boleto));
  }
  console.log("ok");
} catch (falla) {
  // What the window showed when it went wrong, for whoever reads the failure.
  await sesion?.captura(join("capturas", "ventana-real-alta-fallo.png")).catch(() => {});
  throw falla;
} finally {
  await escena.cerrar();
}
