// The credit side's main road in the real window, against the stand-in's
// demo portfolio through the real host: the demo owner finds a client in
// "Clientes", opens a credit in mora from the client's file, records a
// payment and sees its receipt; then exports this month's payments, which
// the program saves into the Downloads folder of a home of the test's own.
// Usage: node ventana_cobros.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";

const escena = await prepararEscena(servidor, telefono);
try {
  const { origen, hogar } = escena;

  // What the test itself reads from the back end, with a session of its own.
  const entrada = await fetch(`${origen}/api/auth/entrar`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
    body: JSON.stringify({ correo: DUENA, clave: CLAVE, tipo: "escritorio" }),
  });
  const { token } = await entrada.json();
  const api = async (ruta) => (await fetch(`${origen}${ruta}`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const [credito] = (await api("/api/creditos?estado=EN_MORA")).items;
  assert.ok(credito, "the demo portfolio has a credit in mora");

  // Downloads is the home's own, whatever the machine running the test says.
  delete process.env.XDG_DOWNLOAD_DIR;
  const sesion = await escena.abrir(programa);

  const elemento = async (using, value) => Object.values(await sesion.pedir("POST", "/element", { using, value }))[0];
  const escribir = async (css, texto) => sesion.pedir("POST", `/element/${await elemento("css selector", css)}/value`, { text: texto });
  const pulsarEn = async (xpath) => sesion.pedir("POST", `/element/${await elemento("xpath", xpath)}/click`, {});
  const pulsar = (texto) => pulsarEn(`//button[normalize-space()='${texto}']`);
  const esperarTexto = (texto) =>
    sesion.esperarA(`() => document.body.textContent.includes(${JSON.stringify(texto)})`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", DUENA);
  await escribir("input[autocomplete=current-password]", CLAVE);
  await pulsar("Entrar");
  await sesion.esperarA(() => document.querySelector(".barra-estado")?.textContent.includes("Conectado con el servidor"));
  // The simulated phone on the cable pops its detection dialog; "Ahora no"
  // leaves the window to this test.
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion") !== null, 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => document.querySelector(".velo") === null);

  // The client, found by name in "Clientes"; their file; the credit in mora.
  await pulsar("Clientes");
  await escribir("input[type=search]", credito.cliente.nombre);
  await esperarTexto(`para «${credito.cliente.nombre}»`);
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cliente-nombre') and normalize-space()=${JSON.stringify(credito.cliente.nombre)}]`);
  await esperarTexto("Debe en total");
  await capturar("ventana-real-cliente.png");
  await pulsarEn(`//button[contains(@class,'credito-tarjeta') and .//span[normalize-space()='${credito.codigo}']]`);
  await esperarTexto(`Crédito ${credito.codigo}`);
  await pulsar("Registrar pago");
  await esperarTexto("¿Cuánto pagó?");
  await pulsarEn("//button[starts-with(normalize-space(), 'Registrar L')]");
  await esperarTexto("Pago registrado");
  const recibo = await sesion.guion(`return document.querySelector(".marca-bien")?.textContent ?? ""`);
  assert.match(recibo, /^Recibo R-\d{6}$/);
  await capturar("ventana-real-pago.png");
  const pagos = (await api(`/api/creditos/${credito.id}`)).pagos;
  assert.equal(`Recibo ${pagos.at(-1).recibo}`, recibo);
  await pulsar("Listo");

  // This month's payments, saved by the program into Downloads.
  await pulsar("Cobros");
  await pulsar("Reportes");
  await esperarTexto("Por cobrar");
  await pulsar("Exportar");
  const hoy = (await api("/api/reportes/resumen")).hoy;
  const desde = `${hoy.slice(0, 8)}01`;
  const nombre = desde === hoy ? `morvasta-pagos-${hoy}.csv` : `morvasta-pagos-${desde}-a-${hoy}.csv`;
  await esperarTexto(nombre);
  await pulsarEn("//section[@aria-label='Pagos']//button[normalize-space()='Guardar en Descargas']");
  const descargas = join(hogar, "Downloads");
  await esperarTexto(`Listo. Quedó en ${join(descargas, nombre)}.`);
  await capturar("ventana-real-exportar.png");
  assert.deepEqual(readdirSync(descargas), [nombre]);
  const [cabecera, ...filas] = readFileSync(join(descargas, nombre), "utf8").replace(/^\uFEFF/, "").split("\r\n").filter(Boolean);
  assert.equal(cabecera.split(",")[0], "recibo");
  assert.ok(filas.some((f) => f.startsWith(pagos.at(-1).recibo + ",")), "today's payment is in the file");
  for (const fila of filas) {
    const fecha = fila.split(",")[1];
    assert.ok(fecha >= desde && fecha <= hoy, fecha);
  }
  console.log("ok");
} finally {
  await escena.cerrar();
}
