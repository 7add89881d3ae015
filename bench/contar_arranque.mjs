// Where a cold start's instructions go until the sign-in screen is painted,
// host and web process, library by library, against the bare page that
// paints one field: counts, not times, so they hold on a busy machine.
// Both programs run under callgrind (the web process too, traced through
// its launch); each dumps its counts once the page reports painted. Run
// under Xvfb from the repository:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/contar_arranque.mjs build [--programa PATH]
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { primeraLinea } from "../pruebas/programa/webdriver.mjs";

const args = process.argv.slice(2);
const build = resolve(args[0] ?? "build");
const i = args.indexOf("--programa");
const programa = resolve(i >= 0 ? args[i + 1] : join(build, "morvasta"));
const desnuda = join(build, "bench", "pagina_desnuda");
const telefono = join(build, "morvasta-telefono");
const ESPERA_MS = 600_000;  // callgrind makes a start some hundred times slower

const raiz = mkdtempSync(join(tmpdir(), "morvasta-contar-arranque-"));
const dormir = (ms) => new Promise((r) => setTimeout(r, ms));

// Exclusive instructions per shared object, from one callgrind dump.
function porBiblioteca(archivo) {
  const salida = spawnSync("callgrind_annotate", ["--threshold=100", archivo], { encoding: "utf8", maxBuffer: 256 << 20 }).stdout;
  const cuentas = new Map();
  for (const linea of salida.split("\n")) {
    const m = /^\s*([\d,]+) \([^)]*\)\s+.*\[(.*?)\]\s*$/.exec(linea);
    if (!m) continue;
    const objeto = m[2].split("/").pop();
    cuentas.set(objeto, (cuentas.get(objeto) ?? 0) + Number(m[1].replaceAll(",", "")));
  }
  return cuentas;
}

// The command a dump was taken from, from its header.
const orden = (archivo) => /^cmd:\s*(\S+)/m.exec(readFileSync(archivo, "utf8").slice(0, 4096))?.[1] ?? "";

// The simulated phones' adb server with no phone on the cable: the watcher
// runs as it does at every start and finds nothing.
async function sinTelefonos(hijos) {
  const ninguno = join(raiz, "sin-telefonos.json");
  writeFileSync(ninguno, "[]");
  return primeraLinea(telefono, ["--mientras-viva", String(process.pid), "--telefonos", ninguno], hijos);
}

async function contar(ruta, nombre, puertoAdb) {
  const hogar = join(raiz, nombre);
  const carpeta = join(hogar, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  // No back end: the sign-in screen needs none.
  writeFileSync(join(carpeta, "configuracion.json"), JSON.stringify({ urlBackend: "http://127.0.0.1:9" }));
  const pintado = join(hogar, "pintado");
  const salida = join(hogar, "cg");
  const p = spawn(
    "valgrind",
    [
      "--tool=callgrind",
      "--trace-children=yes",
      "--trace-children-skip=*adb*,*WebKitNetworkProcess*,*dbus*,*bwrap*",
      "--smc-check=all",  // the web process writes its own machine code
      `--callgrind-out-file=${salida}.%p`,
      ruta,
    ],
    {
      env: {
        ...process.env,
        HOME: hogar,
        XDG_CONFIG_HOME: join(hogar, "config"),
        XDG_DATA_HOME: join(hogar, "datos"),
        XDG_CACHE_HOME: join(hogar, "cache"),
        WEBKIT_DISABLE_DMABUF_RENDERER: "1",
        MORVASTA_AVISO_DE_PINTADO: pintado,
        MORVASTA_PUERTO_ADB: puertoAdb,
      },
      stdio: ["ignore", "ignore", "ignore"],
      detached: true,
    },
  );
  const fin = Date.now() + ESPERA_MS;
  while (!(existsSync(pintado) && readFileSync(pintado, "utf8").endsWith("\n"))) {
    if (p.exitCode !== null) throw new Error(`${ruta} ended (${p.exitCode}) before painting`);
    if (Date.now() > fin) throw new Error(`${ruta} never painted`);
    await dormir(200);
  }
  // Every process of the tree under callgrind dumps now: what came after
  // the paint is not counted.
  const vivos = spawnSync("pgrep", ["-s", String(p.pid)], { encoding: "utf8" }).stdout.split("\n").filter(Boolean);
  for (const pid of vivos) spawnSync("callgrind_control", ["--dump", pid], { stdio: "ignore" });
  process.kill(-p.pid, "SIGKILL");
  await new Promise((r) => (p.exitCode !== null ? r() : p.once("exit", r)));
  // The dumps taken at the paint end in ".1"; a fork that did not reach its
  // exec wrote a dump of its own and is not one of the two.
  const volcados = readdirSync(hogar)
    .filter((f) => f.startsWith("cg.") && f.endsWith(".1"))
    .map((f) => join(hogar, f));
  const host = join(hogar, `cg.${p.pid}.1`);
  const web = volcados.find((f) => orden(f).includes("WebKitWebProcess"));
  if (!existsSync(host) || !web) throw new Error(`${nombre}: no dump of the host or the web process`);
  return { host: porBiblioteca(host), web: porBiblioteca(web) };
}

function tabla(titulo, a, b) {
  const suma = (m) => [...m.values()].reduce((x, y) => x + y, 0);
  const M = (n) => (n / 1e6).toFixed(1);
  const claves = [...new Set([...a.keys(), ...b.keys()])].sort((x, y) => (a.get(y) ?? 0) - (b.get(y) ?? 0) - ((a.get(x) ?? 0) - (b.get(x) ?? 0)));
  console.log(`\n${titulo} (millions of instructions until painted)\n`);
  console.log("| library | Morvasta | bare page | difference |\n|---|---|---|---|");
  console.log(`| all | ${M(suma(a))} | ${M(suma(b))} | ${M(suma(a) - suma(b))} |`);
  for (const k of claves.slice(0, 12)) console.log(`| ${k} | ${M(a.get(k) ?? 0)} | ${M(b.get(k) ?? 0)} | ${M((a.get(k) ?? 0) - (b.get(k) ?? 0))} |`);
}

const hijos = [];
try {
  const adb = await sinTelefonos(hijos);
  const m = await contar(programa, "morvasta", adb);
  const d = await contar(desnuda, "desnuda", adb);
  tabla("host process", m.host, d.host);
  tabla("web process", m.web, d.web);
} finally {
  for (const p of hijos) p.kill();
  rmSync(raiz, { recursive: true, force: true });
}
