// The credit side's main road in the real window, against the stand-in's
// demo portfolio through the real host: the demo owner finds a client in
// "Clientes", opens a credit in mora from the client's file, records a
// payment and sees its receipt; from "Cobros" opens another late credit
// from today's agenda and pays it on its screen; exports this month's payments, which
// the program saves into the Downloads folder of a home of the test's own;
// then makes a new sale from "Cobros" with the plan the back end simulates;
// and, by keyboard, saves a new client with Enter inside a new sale, then
// leaves that sale and the import with Escape.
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
  const { hogar } = escena;
  const api = await escena.api(DUENA, CLAVE);
  const [credito] = (await api("/api/creditos?estado=EN_MORA")).items;
  assert.ok(credito, "the demo portfolio has a credit in mora");

  // Downloads is the home's own, whatever the machine running the test says.
  delete process.env.XDG_DOWNLOAD_DIR;
  const sesion = await escena.abrir(programa);

  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsarEn = (xpath) => sesion.pulsarEn("xpath", xpath);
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

  // A silent phone with an order waiting (the demo's C-0025) comes back while
  // its credit is on screen: the card follows the order to the phone's answer
  // with nobody leaving the screen.
  const [enEspera] = (await api("/api/creditos?q=C-0025")).items;
  const [silencioso] = enEspera.equipos;
  const chipDelEquipo = (texto) =>
    sesion.esperarA(`() => document.querySelector("section.pantalla-credito section[aria-label='Equipo'] .chip")?.textContent === ${JSON.stringify(texto)}`);
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await pulsarEn("//div[@role='tablist']/button[@role='tab' and starts-with(normalize-space(), 'Todos')]");
  await escribir("input[type=search]", enEspera.codigo);
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cobro-dato') and starts-with(normalize-space(), '${enEspera.codigo} · ')]`);
  await esperarTexto(`${enEspera.codigo} · ${enEspera.cliente.nombre}`);
  await chipDelEquipo("Orden en espera");
  const vuelve = await fetch(`${escena.origen}/__prueba/equipos/${silencioso.id}/telefono`, { method: "PUT", body: JSON.stringify({ silencio: false }) });
  assert.ok(vuelve.ok, `the phone back on the air: ${vuelve.status}`);
  await chipDelEquipo("Restringido");
  await capturar("ventana-real-credito-orden-aplicada.png");
  const aplicado = (await api("/api/devices")).find((e) => e.id === silencioso.id);
  assert.deepEqual([aplicado.desiredState, aplicado.reportedState], ["RESTRICTED", "RESTRICTED"]);

  // The client, found by name in "Clientes"; their file; the credit in mora.
  await pulsar("Clientes");
  await escribir("input[type=search]", credito.cliente.nombre);
  await esperarTexto(`para «${credito.cliente.nombre}»`);
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cliente-nombre') and normalize-space()=${JSON.stringify(credito.cliente.nombre)}]`);
  await esperarTexto("Debe en total");
  await capturar("ventana-real-cliente.png");
  await pulsarEn(`//button[contains(@class,'credito-tarjeta') and .//span[normalize-space()='${credito.codigo}']]`);
  await esperarTexto(`${credito.codigo} · ${credito.cliente.nombre}`);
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

  // From "Cobros": today's agenda, another late credit opened from its row
  // and paid on the credit's own screen.
  const agenda = await api("/api/reportes/agenda");
  const otro = agenda.atrasados.find((c) => c.id !== credito.id && c.estadoCobro === "EN_MORA");
  assert.ok(otro, "today's agenda has another credit in mora");
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await capturar("ventana-real-cobros.png");
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cobro-dato') and starts-with(normalize-space(), '${otro.codigo} · ')]`);
  await esperarTexto(`${otro.codigo} · ${otro.cliente.nombre}`);
  await esperarTexto("Plan de cuotas");
  const antes = (await api(`/api/creditos/${otro.id}`)).pagos.length;
  await pulsar("Registrar pago");
  await esperarTexto("¿Cuánto pagó?");
  await pulsarEn("//button[starts-with(normalize-space(), 'Registrar L')]");
  await esperarTexto("Pago registrado");
  await pulsar("Listo");
  await sesion.esperarA(`() => document.querySelectorAll("section[aria-label='Pagos'] tbody tr").length === ${antes + 1}`);
  await capturar("ventana-real-credito.png");
  assert.equal((await api(`/api/creditos/${otro.id}`)).pagos.length, antes + 1);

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

  // A new sale from "Cobros": a client found by name, the plan simulated by
  // the back end, then the credit it made, opened on its own screen.
  const [cliente] = (await api("/api/clientes")).items;
  const cuantos = (await api("/api/creditos")).totales.cantidad;
  const campo = (etiqueta) =>
    `//section[@aria-label='Nueva venta al crédito']//*[@id=//section[@aria-label='Nueva venta al crédito']//label[normalize-space()=${JSON.stringify(etiqueta)}]/@for]`;
  const escribirEnCampo = (etiqueta, texto) => sesion.escribirEn("xpath", campo(etiqueta), texto);
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
  await esperarTexto("Buscar un cliente");
  // The name goes in as one change, so only one search answers: typed key by
  // key on a busy machine, a search for part of the name can answer first and
  // its buttons go away under the click when the whole name's search starts.
  // It goes in again whenever the field does not hold it: once, on a loaded
  // machine, the field was found empty after it had been set.
  const encontrado = `//div[@aria-label='Clientes encontrados']//button[.//strong[normalize-space()=${JSON.stringify(cliente.nombre)}]]`;
  await sesion.esperarA(
    `() => {
       const buscar = (x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       const campo = buscar(${JSON.stringify(campo("Buscar un cliente"))});
       if (campo !== null && campo.value !== ${JSON.stringify(cliente.nombre)}) {
         Object.getOwnPropertyDescriptor(Object.getPrototypeOf(campo), "value").set.call(campo, ${JSON.stringify(cliente.nombre)});
         campo.dispatchEvent(new Event("input", { bubbles: true }));
       }
       return buscar(${JSON.stringify(encontrado)}) !== null;
     }`,
  );
  await pulsarEn(encontrado);
  await sesion.esperarA(`() => document.querySelector(".cliente-elegido strong")?.textContent === ${JSON.stringify(cliente.nombre)}`);
  await escribirEnCampo("¿Qué se vendió?", "Samsung Galaxy A15 128 GB");
  await escribirEnCampo("Precio", "3000");
  await escribirEnCampo("Prima", "500");
  await escribirEnCampo("Cuotas", "10");
  await pulsarEn("//div[@role='radiogroup' and @aria-label='Cargo por financiar']//button[normalize-space()='Tasa']");
  await escribirEnCampo("Tasa sobre lo financiado (%)", "10");
  await sesion.esperarA(
    () => document.querySelector("section[aria-label='Vista previa del plan'] p")?.textContent.startsWith("10 cuotas semanales de "),
  );
  await sesion.guion(`document.querySelector("section[aria-label='Vista previa del plan']").scrollIntoView({ block: "center" })`);
  await capturar("ventana-real-nueva-venta.png");
  await pulsar("Crear el crédito");
  await sesion.esperarA(() => document.querySelector("section.pantalla-credito[aria-label^='Crédito '] section[aria-label='Plan de cuotas']") !== null);
  await capturar("ventana-real-credito-nuevo.png");
  const codigo = (await sesion.guion(`return document.querySelector("section.pantalla-credito").getAttribute("aria-label")`)).replace("Crédito ", "");
  assert.equal((await api("/api/creditos")).totales.cantidad, cuantos + 1);
  const [hallado] = (await api(`/api/creditos?q=${encodeURIComponent(codigo)}`)).items;
  const nuevo = await api(`/api/creditos/${hallado.id}`);
  assert.deepEqual(
    [nuevo.cliente.id, nuevo.articulo, nuevo.numeroCuotas, nuevo.financiado, nuevo.cargoFinanciamiento],
    [cliente.id, "Samsung Galaxy A15 128 GB", 10, 250000, 25000],
  );

  // The keyboard in the new sale and the import. Enter in the new client's
  // fields saves that client, not the half-typed sale; Escape, which the way
  // back announces, leaves either screen without a question.
  {
    const ESCAPE = "\uE00C";
    const ENTER = "\uE007";
    const NOMBRE = "Zoila Ventana";
    const ventas = (await api("/api/creditos")).totales.cantidad;
    const volver = (seccion, texto) => `//section[@aria-label='${seccion}']//header//button[normalize-space()='${texto}']`;
    const tooltip = (xpath) =>
      sesion.guion(`return document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.title`, xpath);
    await pulsar("Cobros");
    await esperarTexto("créditos para atender");
    await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
    await esperarTexto("Buscar un cliente");
    assert.equal(await tooltip(volver("Nueva venta al crédito", "Cancelar")), "Escape");
    await escribirEnCampo("Buscar un cliente", NOMBRE);
    await esperarTexto(`Ningún cliente coincide con «${NOMBRE}».`);
    await pulsar("+ Cliente nuevo");
    const enElNuevo = (etiqueta) => `//div[@aria-label='Cliente nuevo']//input[@id=//div[@aria-label='Cliente nuevo']//label[normalize-space()='${etiqueta}']/@for]`;
    await sesion.esperarA(`() => document.activeElement?.value === ${JSON.stringify(NOMBRE)}`);
    await sesion.escribirEn("xpath", enElNuevo("Teléfono"), `9999-5555${ENTER}`);
    await sesion.esperarA(`() => document.querySelector(".cliente-elegido strong")?.textContent === ${JSON.stringify(NOMBRE)}`);
    await capturar("ventana-real-venta-cliente-con-enter.png");
    assert.equal(await sesion.guion(`return document.querySelectorAll("[aria-invalid=true]").length`), 0, "the sale was checked as if sent");
    const { items: hallados } = await api(`/api/clientes?q=${encodeURIComponent(NOMBRE)}`);
    assert.deepEqual(hallados.map((c) => [c.nombre, c.telefono]), [[NOMBRE, "9999-5555"]]);

    await escribirEnCampo("¿Qué se vendió?", `Moto G${ESCAPE}`);
    await esperarTexto("créditos para atender");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    await pulsar("Importar cartera");
    await sesion.esperarA(() => document.querySelector("textarea[aria-label='Contenido del CSV']") !== null);
    assert.equal(await tooltip(volver("Importar cartera", "Volver")), "Escape");
    await sesion.escribirEn("css selector", "textarea[aria-label='Contenido del CSV']", `cliente,articulo${ESCAPE}`);
    await esperarTexto("créditos para atender");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);
  }
  console.log("ok");
} finally {
  await escena.cerrar();
}
