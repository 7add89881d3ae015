// The release build in its real window against the stand-in back end. It
// carries no test hooks, so it is watched only from outside, as a person
// would: the window's title and pictures of its own display, the keyboard
// through X's test extension (xdotool), the stand-in's request log and the
// program's own settings file. It paints its sign-in screen and signs in.
// Phones come from morvasta-telefono, so no real adb server starts.
// Usage: node publicacion.mjs build-publicacion/morvasta build/morvasta-servidor build/morvasta-telefono
// (run from build/: the pictures go to capturas/).
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { abrirTelefonos, primeraLinea, terminar } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const RAIZ = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
// Only ends a broken run: the window signs in long before on a busy machine.
const ESPERA_MS = 240_000;
const hijos = [];
let telefonos;
let ventanaDelPrograma;
let origen;
const hogar = mkdtempSync(join(tmpdir(), "morvasta-publicacion-"));

// Asks `condicion` again and again until it answers something truthy.
async function hasta(condicion, que) {
  for (const fin = Date.now() + ESPERA_MS; ; ) {
    const valor = await condicion();
    if (valor) return valor;
    assert.ok(Date.now() < fin, `never: ${que}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const x = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();
const titulos = () => {
  try {
    return x("search", "--onlyvisible", "--name", "Morvasta").split("\n").map((id) => [id, x("getwindowname", id)]);
  } catch {
    return [];  // xdotool search fails while no window matches
  }
};
const ventanaTitulada = (titulo) => titulos().find(([, t]) => t === titulo)?.[0];

// How many pixels of the display have exactly this colour.
function pixelesDe(color) {
  const histograma = execFileSync("import", ["-window", "root", "-depth", "8", "-format", "%c", "histogram:info:-"], { encoding: "utf8" });
  const linea = histograma.split("\n").find((l) => l.toLowerCase().includes(color));
  return linea ? Number(linea.trim().split(":")[0]) : 0;
}
const capturar = (nombre) => execFileSync("import", ["-window", "root", join("capturas", nombre)]);

try {
  // A display of its own: the pictures and the keys never reach another test's window.
  // No auto-repeat (-r): on a loaded machine xdotool may be held up between a
  // key's press and its release, and the server would type that key again and again.
  const pantalla = await primeraLinea("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-r"], hijos, {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  process.env.DISPLAY = `:${pantalla}`;
  origen = `http://127.0.0.1:${await primeraLinea(servidor, ["--puerto", "0", "--base", ":memory:", "--prueba"], hijos)}`;
  telefonos = await abrirTelefonos(telefono);

  const carpeta = join(hogar, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  const archivo = join(carpeta, "configuracion.json");
  writeFileSync(archivo, JSON.stringify({ urlBackend: origen }));
  const configuracion = () => JSON.parse(readFileSync(archivo, "utf8"));

  delete process.env.ANDROID_ADB_SERVER_PORT;
  delete process.env.ANDROID_SERIAL;
  ventanaDelPrograma = spawn(programa, [], {
    stdio: ["ignore", "inherit", "inherit"],
    env: {
      ...process.env,
      HOME: hogar,
      XDG_CONFIG_HOME: join(hogar, "config"),
      XDG_DATA_HOME: join(hogar, "datos"),
      MORVASTA_PUERTO_ADB: String(telefonos.puertoAdb),
      WEBKIT_DISABLE_DMABUF_RENDERER: "1",
    },
  });

  // The page names the window; the sign-in screen is the one whose
  // "Entrar" button fills a wide bar with the accent colour of the style sheet.
  const ventana = await hasta(() => ventanaTitulada("Morvasta"), 'a window titled "Morvasta"');
  const acento = readFileSync(join(RAIZ, "interfaz", "src", "estilo", "estilo.css"), "utf8").match(/--acento:\s*(#[0-9a-f]{6})/i)[1].toLowerCase();
  await hasta(() => pixelesDe(acento) > 10_000, `the sign-in screen painted (its button in ${acento})`);
  mkdirSync("capturas", { recursive: true });
  capturar("publicacion-entrar.png");

  // The e-mail field has the focus when the screen opens.
  x("windowfocus", "--sync", ventana);
  x("type", "--delay", "30", "duena@demo.example");
  x("key", "Tab");
  x("type", "--delay", "30", "demo-1234");
  x("key", "Return");

  await hasta(() => ventanaTitulada("Celulares La Esperanza · Morvasta"), "the business's window, signed in");
  const sesion = configuracion().sesion;
  assert.equal(sesion?.correo, "duena@demo.example", "the session saved in the program's own file");
  const pedidos = await (await fetch(`${origen}/__prueba/pedidos`)).json();
  const entradas = pedidos.filter((p) => p.metodo === "POST" && p.objetivo === "/api/auth/entrar");
  assert.equal(entradas.length, 1, "one sign-in reached the stand-in");
  assert.match(entradas[0].cabeceras["user-agent"], /^Morvasta-Escritorio\//);
  const yo = await fetch(`${origen}/api/auth/yo`, { headers: { Authorization: `Bearer ${sesion.token}` } });
  assert.equal(yo.status, 200, "the saved token is a live session");
  const pedidoDeEquipos = async () => (await (await fetch(`${origen}/__prueba/pedidos`)).json()).some((p) => p.objetivo === "/api/devices");
  await hasta(pedidoDeEquipos, "the device list asked for with the session");
  capturar("publicacion-sesion.png");
  console.log("ok");
} catch (falla) {
  // What the window showed and what reached the stand-in, for whoever reads the failure.
  try {
    capturar("publicacion-falla.png");
    console.error(`the window at the failure: ${join(process.cwd(), "capturas", "publicacion-falla.png")}`);
    const pedidos = await (await fetch(`${origen}/__prueba/pedidos`)).json();
    for (const p of pedidos) console.error(`stand-in: ${p.metodo} ${p.objetivo}`);
  } catch {}
  throw falla;
} finally {
  // The program ends before its phones: with the phones gone, its device
  // watcher would start a real adb server, which writes in the home.
  await terminar(ventanaDelPrograma);
  telefonos?.cerrar();
  await terminar(...hijos.reverse());
  rmSync(hogar, { recursive: true, force: true });
}
