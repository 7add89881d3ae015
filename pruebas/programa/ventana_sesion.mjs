// The real program in its real window signs in against the stand-in back end
// through the real host: typed into the sign-in screen, the session saved in
// the program's own file, the device list asked with that token, the
// program window with its title bar, sections and status bar, then the
// sign-out; then an account with two businesses: its chooser starts with
// the focus on the first business, so that an Enter typed through the X
// server (xdotool), as a person types it, enters that business; and, signed
// in again into the other one, its switcher's menu shows its focused item
// however it was opened. Phones come from morvasta-telefono, so no real adb
// server starts. Its screen is a small one, 1024×768: the window opens
// inside it, and its pictures show what a shop with such a screen sees.
// Usage: node ventana_sesion.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

import { ESPERA_MS, abrirPrograma, terminar } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const hijos = [];
const hogar = mkdtempSync(join(tmpdir(), "morvasta-ventana-sesion-"));

// A program of ours that prints what it needs said (ports, a display) as its first lines.
async function arrancar(ruta, args, lineas = 1, opciones = {}) {
  const proceso = spawn(ruta, args, { stdio: ["ignore", "pipe", "inherit"], ...opciones });
  hijos.push(proceso);
  const leidas = [];
  const entrada = opciones.stdio ? proceso.stdio[3] : proceso.stdout;
  await new Promise((listo, fallo) => {
    const lector = createInterface({ input: entrada });
    lector.on("line", (l) => {
      leidas.push(l.trim());
      if (leidas.length === lineas) listo();
    });
    proceso.once("exit", (codigo) => fallo(new Error(`${ruta} terminó con ${codigo}`)));
  });
  return leidas;
}

// Keys as a person types them reach the page through the X server, named
// as the window names them; the driver's own keys never pass there.
function xdotool(...args) {
  const r = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(r.status, 0, `xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

let sesion;
try {
  // A display of its own: the pictures never catch another test's window.
  // No auto-repeat (-r): on a busy machine xdotool may be held up between a
  // key's press and its release, and the display would type the key again.
  const [pantalla] = await arrancar("Xvfb", ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-r"], 1, {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  process.env.DISPLAY = `:${pantalla}`;

  const [puertoServidor] = await arrancar(servidor, ["--puerto", "0", "--base", ":memory:", "--prueba"]);
  const origen = `http://127.0.0.1:${puertoServidor}`;
  const [puertoAdb, puertoControl] = await arrancar(telefono, ["--mientras-viva", String(process.pid)], 2);

  const carpeta = join(hogar, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  const archivo = join(carpeta, "configuracion.json");
  writeFileSync(archivo, JSON.stringify({ urlBackend: origen }));
  const configuracion = () => JSON.parse(readFileSync(archivo, "utf8"));

  const entorno = {
    HOME: hogar,
    XDG_CONFIG_HOME: join(hogar, "config"),
    XDG_DATA_HOME: join(hogar, "datos"),
    MORVASTA_PUERTO_ADB: puertoAdb,
  };
  delete process.env.ANDROID_ADB_SERVER_PORT;
  delete process.env.ANDROID_SERIAL;

  sesion = await abrirPrograma(programa, entorno);

  // Real typing and clicks, through WebDriver's element commands.
  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}' or @aria-label='${texto}']`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  const textos = (css) => sesion.guion(`return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)`, css);

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  // The first size fits the screen (no panel here: the whole screen is the
  // work area): the whole window, with the edge GTK draws around the page for
  // resizing, spans its width, centred, and the page fills it; never the
  // 1100 px that would cut the page's right side.
  const xwininfo = spawnSync("xwininfo", ["-name", "Morvasta"], { encoding: "utf8" }).stdout;
  const medida = (nombre) => Number(xwininfo.match(new RegExp(`${nombre}:\\s+(-?\\d+)`))?.[1]);
  const marco = { x: medida("Absolute upper-left X"), y: medida("Absolute upper-left Y"), ancho: medida("Width"), alto: medida("Height") };
  assert.equal(marco.x, 0, xwininfo);
  assert.equal(marco.ancho, 1024, xwininfo);
  assert.equal(marco.y, Math.floor((768 - marco.alto) / 2), xwininfo);
  const pagina = await sesion.pedir("GET", "/window/rect");
  assert.ok(pagina.width >= 1000 && pagina.x + pagina.width <= 1024 && pagina.y + pagina.height <= 768, JSON.stringify(pagina));
  mkdirSync("capturas", { recursive: true });
  await capturar("ventana-real-entrar.png");

  await escribir("input[autocomplete=username]", "Duena@Demo.example");
  await escribir("input[autocomplete=current-password]", "demo-1234");
  await pulsar("Entrar");
  await sesion.esperarA(() => document.querySelector(".barra-estado")?.textContent.includes("Conectado con el servidor"));

  assert.equal(await sesion.guion("return document.title"), "Celulares La Esperanza · Morvasta");
  assert.deepEqual(await textos(".barra-titulo .marca"), ["Morvasta·Celulares La Esperanza"]);
  assert.deepEqual(await textos(".barra-titulo .marca-negocio"), ["Celulares La Esperanza"]);
  assert.deepEqual(await textos("[aria-label=Secciones] button"), ["Equipos", "Cobros", "Clientes"]);
  assert.deepEqual(
    await sesion.guion(`return [...document.querySelectorAll(".botones-ventana button")].map((b) => b.getAttribute("aria-label"))`),
    ["Ajustes", "Minimizar", "Maximizar", "Cerrar"],
  );

  // The token stays in the program's file; the server saw the program's requests carry it.
  const token = configuracion().sesion.token;
  assert.ok(token);
  assert.equal(await sesion.guion("return document.documentElement.outerHTML.includes(arguments[0])", token), false);
  const pedidos = await (await fetch(`${origen}/__prueba/pedidos`)).json();
  const entrada = pedidos.find((p) => p.objetivo === "/api/auth/entrar");
  assert.equal(entrada.cabeceras["user-agent"], "Morvasta-Escritorio/2.2.0");
  const equipos = pedidos.filter((p) => p.objetivo === "/api/devices");
  assert.ok(equipos.length >= 1, "the window asked for the device list");
  const digesto = createHash("sha256").update(token).digest("hex");
  for (const p of equipos) assert.equal(p.cabeceras.authorization, `Bearer sha256:${digesto}`);

  // The window asked the host for the phones: its adb client reached the simulator.
  for (const fin = Date.now() + ESPERA_MS; ; ) {
    const transcripcion = await (await fetch(`http://127.0.0.1:${puertoControl}/transcripcion`)).json();
    if (transcripcion.some((t) => t.servicio.startsWith("host:"))) break;
    assert.ok(Date.now() < fin, "the program never asked the simulated adb server");
    await new Promise((r) => setTimeout(r, 100));
  }

  // The simulated phone on the cable pops its detection dialog for the
  // owner; "Ahora no" leaves the window to this test.
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion"), 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => !document.querySelector(".velo"));

  // Nothing the shop needs at once lies outside the window.
  const fuera = await sesion.guion(`
    const xpath = (x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
    const piezas = {
      "Agregar equipo": xpath("//button[substring-after(normalize-space(), '+')='Agregar equipo']"),
      "barra de estado": document.querySelector(".barra-estado"),
      "Cerrar": document.querySelector(".botones-ventana button[aria-label=Cerrar]"),
    };
    return Object.entries(piezas).filter(([, e]) => {
      const r = e?.getBoundingClientRect();
      return !r || r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight;
    }).map(([nombre]) => nombre);`);
  assert.deepEqual(fuera, []);
  await capturar("ventana-real-sesion.png");
  // And the whole screen, the window's edges and all.
  const pantallaEntera = spawnSync("import", ["-window", "root", join("capturas", "ventana-real-pantalla-1024x768.png")]);
  assert.equal(pantallaEntera.status, 0, String(pantallaEntera.stderr));

  // Settings through the real host: the business's phone saved on the server,
  // and this program's own section answered by the host's commands.
  await pulsar("Ajustes");
  await sesion.esperarA(() => document.querySelector(".ajustes-item.elegido")?.textContent === "Negocio");
  await sesion.escribirEn("css selector", ".ajustes-cuerpo input[inputmode=tel]", " 2233-9999 ", { limpiar: true });
  await pulsar("Guardar cambios");
  await sesion.esperarA(() => document.querySelector(".pie-guardar [role=status]")?.textContent.startsWith("Listo, quedó guardado."));
  const negocio = await (await fetch(`${origen}/api/negocio`, { headers: { Authorization: `Bearer ${token}` } })).json();
  assert.equal(negocio.telefono, "2233-9999");
  await capturar("ventana-real-ajustes.png");
  await pulsar("Este programa");
  await sesion.esperarA(() => document.querySelector(".ajustes-version") !== null && document.querySelector(".ajustes-ruta") !== null);
  assert.match((await textos(".ajustes-version"))[0], /^Morvasta 2\.2\.0 · build .+ · equipo mor_[0-9a-f]{12}$/);
  assert.match((await textos(".ajustes-ruta"))[0], /morvasta-cable\.log$/);
  // The people of the business and its rescue accounts, read through the host's proxy.
  await pulsar("Usuarios");
  await sesion.esperarA(() => /^\d+ personas activas$/.test(document.querySelector(".usuarios-cabecera span")?.textContent ?? ""));
  assert.deepEqual(await textos(".usuario-vos"), ["vos"]);
  await capturar("ventana-real-usuarios.png");
  await pulsar("Cuentas de rescate");
  await sesion.esperarA(() => document.querySelectorAll(".ranura.puesta").length === 2);
  assert.deepEqual(await textos(".ranura.puesta .ranura-cuenta"), ["celulares.laesperanza@gmail.com", "respaldo.esperanza.hn@gmail.com"]);

  await pulsar("Cerrar sesión");
  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  assert.equal(await sesion.guion("return document.querySelector('input[autocomplete=username]').value"), "duena@demo.example");
  assert.equal(configuracion().sesion, undefined);
  const yo = await fetch(`${origen}/api/auth/yo`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(yo.status, 401);

  // An account with two businesses: the chooser starts on the first one, so
  // the first keys never reach the window's own buttons above it (close
  // among them); an Enter typed on the keyboard enters that business.
  const entrarComoAmbos = async () => {
    await sesion.escribirEn("css selector", "input[autocomplete=username]", "ambos@demo.example", { limpiar: true });
    await escribir("input[autocomplete=current-password]", "demo-1234");
    await pulsar("Entrar");
    await sesion.esperarA(() => document.querySelector("h1")?.textContent === "¿En qué negocio entrás?");
  };
  await entrarComoAmbos();
  const eleccion = await sesion.guion(`
    const e = document.activeElement;
    return {
      primero: document.querySelector(".sesion-negocio .sesion-negocio-nombre").textContent,
      foco: e.matches(".sesion-negocio") ? e.querySelector(".sesion-negocio-nombre").textContent : e.tagName,
      anillo: e.matches(":focus-visible"),
    };`);
  await capturar("ventana-real-negocios-eleccion.png");
  assert.equal(eleccion.foco, eleccion.primero, "the chooser has the focus on its first business");
  // The ring shows where Enter lands, whatever the pointer hovers.
  assert.ok(eleccion.anillo, "the first business shows its focus ring");
  const [ventana] = xdotool("search", "--onlyvisible", "--name", "Morvasta").split("\n");
  xdotool("windowfocus", "--sync", ventana);
  xdotool("key", "Return");
  await sesion.esperarA(`() => document.querySelector(".barra-titulo .marca-negocio")?.textContent === ${JSON.stringify(eleccion.primero)}`);
  assert.equal(await sesion.guion("return document.title"), `${eleccion.primero} · Morvasta`);
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion"), 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => !document.querySelector(".velo"));
  await capturar("ventana-real-negocios-enter.png");
  await pulsar("Ajustes");
  await pulsar("Cerrar sesión");
  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");

  // Into the other business: the switcher's menu, opened with the pointer
  // and then with the keyboard, shows at once which item has the focus (its
  // first), without waiting for an arrow key.
  await entrarComoAmbos();
  await sesion.pulsarEn("xpath", "//button[starts-with(normalize-space(), 'Tecno Crédito Santa Ana')]");
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion"), 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => !document.querySelector(".velo"));
  const menuConFoco = async (como) => {
    await sesion.esperarA(
      () =>
        document.querySelector("[role=menu][aria-label='Tus negocios']") !== null &&
        document.getAnimations().every((a) => a.effect.getTiming().iterations === Infinity || a.playState !== "running"),
    );
    const foco = await sesion.guion(`
      const e = document.activeElement;
      const menu = e.closest("[role=menu]");
      const estilo = getComputedStyle(e);
      return { texto: e.textContent, fondo: estilo.backgroundColor, borde: estilo.outlineStyle, fondoDelMenu: menu && getComputedStyle(menu).backgroundColor };`);
    assert.equal(foco.texto, "Celulares La Esperanza", `${como}: the focus is on the first business to switch to`);
    const marcado = (foco.fondo !== "rgba(0, 0, 0, 0)" && foco.fondo !== foco.fondoDelMenu) || foco.borde !== "none";
    assert.ok(marcado, `${como}: the focused item looks like the others (${JSON.stringify(foco)})`);
  };
  await sesion.pulsarEn("css selector", ".selector-negocio");
  await menuConFoco("opened with the pointer");
  await capturar("ventana-real-negocios-menu.png");
  await sesion.conElemento("css selector", "[role=menu] .menu-item:not(:disabled)", (id) => sesion.pedir("POST", `/element/${id}/value`, { text: "\uE00C" }));
  await sesion.esperarA(() => document.querySelector("[role=menu]") === null && document.activeElement?.matches(".selector-negocio"));
  await sesion.conElemento("css selector", ".selector-negocio", (id) => sesion.pedir("POST", `/element/${id}/value`, { text: "\uE007" }));
  await menuConFoco("opened with Enter");
  console.log("ok");
} finally {
  await sesion?.cerrar();
  await terminar(...hijos.reverse());
  rmSync(hogar, { recursive: true, force: true });
}
