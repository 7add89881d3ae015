// The browser test bed: Debian's Chromium driven by playwright-core, the built
// interface served on 127.0.0.1 (by our own small server, or by the stand-in
// back end when MORVASTA_SERVIDOR names its program), and a harness page that
// exposes the real request layer.
import { spawn } from "node:child_process";
import { cpSync, createReadStream, existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { createInterface } from "node:readline";
import { after, before, beforeEach } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { build } from "vite";
import "./conexiones.mjs";

export const RAIZ = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const DIST = join(RAIZ, "dist");
// Debian's headless shell: the same engine as its Chromium without the
// browser's own interface, which costs a window's worth of work per page.
export const CHROMIUM = process.env.MORVASTA_CHROMIUM || "/usr/bin/chromium-headless-shell";
// The whole browser, for what only it does as a person's browser would (its
// print dialog, which never reports its end).
export const CHROMIUM_COMPLETO = process.env.MORVASTA_CHROMIUM_COMPLETO || "/usr/bin/chromium";
export const SERVIDOR = process.env.MORVASTA_SERVIDOR || "";

// The page policy the host sends with every asset (its connect-src adds the
// default back end's origin, which these pages never reach).
export const POLITICA =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; " +
  "font-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'; connect-src 'self'";

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".woff2": "font/woff2",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webp": "image/webp",
  ".json": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".ico": "image/x-icon",
};

export function faltaDist() {
  return existsSync(join(DIST, "index.html")) ? null : "falta interfaz/dist: corré npm run build";
}

export function faltaServidor() {
  if (SERVIDOR === "") return "sin MORVASTA_SERVIDOR: esta prueba necesita el servidor de prueba (build/morvasta-servidor)";
  if (!existsSync(SERVIDOR)) return `MORVASTA_SERVIDOR apunta a ${SERVIDOR}, que no existe`;
  return null;
}

// Builds the harness page into `destino`, to be served under /banco/.
export async function construirBanco(destino) {
  await build({
    configFile: join(RAIZ, "vite.config.ts"),
    root: join(RAIZ, "navegador", "banco"),
    base: "/banco/",
    publicDir: false,
    logLevel: "silent",
    build: { outDir: destino, emptyOutDir: true },
  });
}

// A web folder of its own: dist/ and the harness page under /banco/, the one
// built once for the whole run when MORVASTA_BANCO names it.
export async function prepararWeb() {
  const web = mkdtempSync(join(tmpdir(), "morvasta-web-"));
  cpSync(DIST, web, { recursive: true });
  const construido = process.env.MORVASTA_BANCO;
  if (construido) cpSync(construido, join(web, "banco"), { recursive: true });
  else await construirBanco(join(web, "banco"));
  return { web, borrar: () => rmSync(web, { recursive: true, force: true }) };
}

function archivoPedido(web, camino) {
  let ruta = decodeURIComponent(camino);
  if (ruta.endsWith("/")) ruta += "index.html";
  const archivo = normalize(join(web, ruta));
  if (!archivo.startsWith(web + sep)) return null;
  return existsSync(archivo) && statSync(archivo).isFile() ? archivo : null;
}

function leerCuerpo(pedido) {
  return new Promise((listo, fallo) => {
    const partes = [];
    pedido.on("data", (p) => partes.push(p));
    pedido.on("end", () => listo(Buffer.concat(partes).toString("utf8")));
    pedido.on("error", fallo);
  });
}

// Our own small server: the web folder with the page policy and nosniff, an
// echo under /api/ that keeps a request log, and a route that sets a session cookie.
export async function servirPropio(web) {
  const pedidos = [];
  const servidor = createServer(async (pedido, respuesta) => {
    const url = new URL(pedido.url, "http://127.0.0.1");
    respuesta.setHeader("Content-Security-Policy", POLITICA);
    respuesta.setHeader("X-Content-Type-Options", "nosniff");
    respuesta.setHeader("Cache-Control", "no-store");
    if (url.pathname.startsWith("/api/")) {
      const cuerpo = await leerCuerpo(pedido);
      pedidos.push({ metodo: pedido.method, objetivo: pedido.url, cabeceras: pedido.headers, cuerpo });
      respuesta.writeHead(200, { "Content-Type": "application/json" });
      respuesta.end(JSON.stringify({ metodo: pedido.method, objetivo: pedido.url }));
      return;
    }
    if (url.pathname === "/__prueba/galleta") {
      respuesta.writeHead(204, { "Set-Cookie": "morvasta_sesion=prueba-123; HttpOnly; SameSite=Strict; Path=/" });
      respuesta.end();
      return;
    }
    const archivo = pedido.method === "GET" || pedido.method === "HEAD" ? archivoPedido(web, url.pathname) : null;
    if (archivo === null) {
      respuesta.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
      respuesta.end("no existe");
      return;
    }
    respuesta.writeHead(200, { "Content-Type": TIPOS[extname(archivo)] ?? "application/octet-stream" });
    if (pedido.method === "HEAD") respuesta.end();
    else createReadStream(archivo).pipe(respuesta);
  });
  await new Promise((listo) => servidor.listen(0, "127.0.0.1", listo));
  const origen = `http://127.0.0.1:${servidor.address().port}`;
  return {
    origen,
    propio: true,
    pedidos,
    cerrar: () =>
      new Promise((listo) => {
        servidor.close(listo);
        servidor.closeAllConnections();
      }),
  };
}

// The stand-in back end, serving the same web folder; it prints its port first.
// `opciones` are more of its command-line options.
export async function servirConServidor(web, opciones = []) {
  const proceso = spawn(SERVIDOR, ["--puerto", "0", "--base", ":memory:", "--prueba", "--web", web, ...opciones], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const primera = await new Promise((listo, fallo) => {
    const lineas = createInterface({ input: proceso.stdout });
    lineas.once("line", listo);
    proceso.once("exit", (codigo) => fallo(new Error(`morvasta-servidor terminó con ${codigo}`)));
  });
  const puerto = Number(/\d+/.exec(primera)?.[0]);
  const origen = `http://127.0.0.1:${puerto}`;
  return {
    origen,
    propio: false,
    // Its control routes (test mode), JSON in and out; null for an empty answer.
    async control(ruta, metodo = "GET", cuerpo) {
      const respuesta = await fetch(`${origen}/__prueba/${ruta}`, {
        method: metodo,
        headers: cuerpo === undefined ? {} : { "Content-Type": "application/json" },
        body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
      });
      if (!respuesta.ok) throw new Error(`/__prueba/${ruta}: ${respuesta.status} ${await respuesta.text()}`);
      const texto = await respuesta.text();
      return texto === "" ? null : JSON.parse(texto);
    },
    cerrar: async () => {
      proceso.kill();
      await new Promise((listo) => (proceso.exitCode !== null ? listo() : proceso.once("exit", listo)));
    },
  };
}

// The stand-in when it is there, else our own server.
export function servir(web) {
  return faltaServidor() === null ? servirConServidor(web) : servirPropio(web);
}

// How long a step waits for the page (an element, a navigation) before it
// fails. The page answers in moments; the bound only ends a broken test, far
// beyond what a busy machine needs (Playwright's own is 30 s).
export const ESPERA_MS = 120_000;

// Waits until `condicion` (sync or async) holds, checking every 25 ms;
// fails naming `que` after ESPERA_MS.
export async function hasta(condicion, que) {
  for (const fin = Date.now() + ESPERA_MS; !(await condicion()); ) {
    if (Date.now() > fin) throw new Error(`no pasó: ${que}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

// Jumps the page's clock `ms` on until `aviso` (a locator) shows. A screen
// sets its timers in effects, a moment after what the test last waited for
// was painted; a jump made in that moment passes before the timer exists, so
// it is made again (one more reload at most) until the answer shows.
export async function avanzarHasta(pagina, ms, aviso) {
  for (const fin = Date.now() + ESPERA_MS; ; ) {
    await pagina.clock.fastForward(ms);
    try {
      await aviso.waitFor({ timeout: 5_000 });
      return;
    } catch (falla) {
      if (falla.name !== "TimeoutError" || Date.now() > fin) throw falla;
    }
  }
}

// Playwright starts Chromium with a new empty --user-data-dir of its own; every
// page gets its own context, so cookies, storage and a fake clock never leak
// from one test to the next. Loopback only, nothing in the background.
// `completo`: the whole browser instead of the headless shell.
export async function abrirChromium({ completo = false } = {}) {
  const navegador = await chromium.launch({
    executablePath: completo ? CHROMIUM_COMPLETO : CHROMIUM,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      // A test's page lives seconds: V8's optimising compilers cost more
      // than they save there (an eighth of the suites' CPU).
      "--js-flags=--max-opt=0",
      // One process less per browser: its drawing is software anyway.
      "--in-process-gpu",
    ],
  });
  return {
    // `opciones` are the context's own (a phone's viewport and touch).
    async nuevaPagina(opciones = {}) {
      const contexto = await navegador.newContext(opciones);
      contexto.setDefaultTimeout(ESPERA_MS);
      contexto.setDefaultNavigationTimeout(ESPERA_MS);
      // Records of each print and of each notice as they happen: the program
      // takes both away on a timer, so a test reads these, never the page.
      await contexto.addInitScript(registrarImpresiones);
      await contexto.addInitScript(registrarAvisos);
      const pagina = await contexto.newPage();
      // A context may still be closing when the browser goes away at the end.
      pagina.once("close", () => contexto.close().catch(() => {}));
      const problemas = [];
      pagina.on("console", (m) => {
        // A refused request (a 401 before signing in) is part of a flow, not a fault of the page.
        if (m.type() === "error" && !m.text().startsWith("Failed to load resource: the server responded with a status of")) {
          problemas.push(`consola: ${m.text()}`);
        }
      });
      pagina.on("pageerror", (e) => problemas.push(`página: ${e.message}`));
      return { pagina, problemas };
    },
    cerrar: () => navegador.close(),
  };
}

// The hooks of a suite: the web folder, a server of it (by `servirCon`) and
// Chromium (`navegador`: abrirChromium's options), for the whole suite.
export function bancoDePruebas(servirCon = servirPropio, navegador = {}) {
  const banco = {};
  before(async () => {
    banco.web = await prepararWeb();
    banco.servidor = await servirCon(banco.web.web);
    banco.chromium = await abrirChromium(navegador);
  });
  after(async () => {
    await banco.chromium?.cerrar();
    await banco.servidor?.cerrar();
    banco.web?.borrar();
  });
  return banco;
}

// The same against the stand-in (`opciones`: more of its command-line
// options, such as a seed of the suite's own), back to its seed before each test
// (registrations and wrong passwords are limited per address and account).
export function bancoConServidor(opciones = []) {
  const banco = bancoDePruebas((web) => servirConServidor(web, opciones));
  beforeEach(() => banco.servidor.control("reiniciar", "POST"));
  // The page's own clock, started at the stand-in's time: in test mode the
  // stand-in may run half an hour behind the machine (clear of its review
  // hour), and the page must count "hace N min" from there.
  banco.instalarReloj = async (pagina) => {
    const { ahoraMs } = await banco.servidor.control("fecha");
    await pagina.clock.install({ time: ahoraMs });
  };
  return banco;
}

// Types into the sign-in screen and sends it with Enter.
export async function escribirEntrada(pagina, correo, clave) {
  await pagina.getByLabel("Correo").fill(correo);
  await pagina.getByLabel("Contraseña").fill(clave);
  await pagina.keyboard.press("Enter");
}

// Runs in each page before its own scripts: wraps each frame's print and
// keeps in window.__impresiones, per print call, the frame's document and who
// has the keyboard once the call and the code that made it have returned
// (a microtask queued in the call runs after the caller's own `finally`).
function registrarImpresiones() {
  if (window.top !== window) return;
  const impresiones = [];
  Object.defineProperty(window, "__impresiones", { value: impresiones });
  const describir = (e) => {
    if (e === null || e === document.body || e === document.documentElement) return "la página";
    if (e instanceof HTMLIFrameElement) return "el marco de impresión";
    const nombre = e.getAttribute("aria-label") ?? e.textContent.replace(/\s+/g, " ").trim().slice(0, 60);
    return `${e.tagName.toLowerCase()} «${nombre}»`;
  };
  new MutationObserver((cambios) => {
    for (const cambio of cambios)
      for (const marco of cambio.addedNodes)
        if (marco instanceof HTMLIFrameElement)
          marco.addEventListener("load", () => {
            const ventana = marco.contentWindow;
            if (ventana === null) return;
            const imprimir = ventana.print.bind(ventana);
            ventana.print = () => {
              const documento = marco.srcdoc;
              try {
                imprimir();
              } finally {
                queueMicrotask(() =>
                  impresiones.push({ documento, enElMarco: document.activeElement === marco, foco: describir(document.activeElement) }),
                );
              }
            };
          });
  }).observe(document, { childList: true, subtree: true });
}

// Runs in each page before its own scripts: keeps in window.__avisos each
// text a status region (role="status") comes to show, as it shows it.
function registrarAvisos() {
  if (window.top !== window) return;
  const avisos = [];
  Object.defineProperty(window, "__avisos", { value: avisos });
  const ultimos = new WeakMap();
  const anotar = (region) => {
    const texto = region.textContent.replace(/\s+/g, " ").trim();
    if (texto !== "" && ultimos.get(region) !== texto) avisos.push(texto);
    ultimos.set(region, texto);
  };
  const REGION = '[role="status"]';
  new MutationObserver((cambios) => {
    const regiones = new Set();
    for (const cambio of cambios) {
      const nodo = cambio.target instanceof Element ? cambio.target : cambio.target.parentElement;
      const region = nodo?.closest(REGION);
      if (region) regiones.add(region);
      for (const nuevo of cambio.addedNodes) {
        if (!(nuevo instanceof Element)) continue;
        if (nuevo.matches(REGION)) regiones.add(nuevo);
        for (const dentro of nuevo.querySelectorAll(REGION)) regiones.add(dentro);
      }
    }
    for (const region of regiones) anotar(region);
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// Waits until a status region of the page has shown a text holding `texto`,
// at any moment since the page opened: the program takes some notices away
// on a timer, maybe before the test could look at the page.
export async function esperarElAviso(pagina, texto) {
  await pagina.waitForFunction((t) => window.__avisos.some((a) => a.includes(t)), texto);
}

// Does `accion` (what prints: a click) and answers the print it caused, from
// the page's record: { documento, enElMarco, foco }. A printed page's frame
// takes the focus and prints in one go; once its print call has returned,
// the print dialog has come and gone (clicks sent while it is up are lost,
// as they would be for a person) and the keyboard must be back on the page,
// not left in the frame.
export async function esperarLaImpresion(pagina, accion) {
  const antes = await pagina.evaluate(() => window.__impresiones.length);
  await accion();
  const impresion = await (await pagina.waitForFunction((n) => window.__impresiones[n], antes)).jsonValue();
  if (impresion.enElMarco) throw new Error(`the print frame kept the keyboard after printing (${impresion.foco})`);
  return impresion;
}

// The back end as a test reads it, with a desktop session of its own: GET,
// or POST with `cuerpo`, answers as JSON, any failure an assertion's failure.
export async function clienteDeApi(origen, correo, clave) {
  const r = await fetch(`${origen}/api/auth/entrar`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
    body: JSON.stringify({ correo, clave, tipo: "escritorio" }),
  });
  const { token } = await r.json();
  return async (ruta, cuerpo) => {
    const cabeceras = { Authorization: `Bearer ${token}`, "X-Morvasta": "1" };
    const respuesta = await fetch(
      `${origen}${ruta}`,
      cuerpo === undefined ? { headers: cabeceras } : { method: "POST", headers: { ...cabeceras, "Content-Type": "application/json" }, body: JSON.stringify(cuerpo) },
    );
    if (!respuesta.ok) throw new Error(`${ruta}: ${respuesta.status} ${await respuesta.text()}`);
    return respuesta.json();
  };
}
