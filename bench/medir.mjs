// Measures the program against its floors in one run, side by side and
// alternated (A B A B …), and prints medians and ratios as a table.
// Usage (bench/medir.sh builds what it needs and calls this under Xvfb):
//   node bench/medir.mjs BUILD [--rondas N] [--solo arranque,api,alta,reposo,tamano]
//                              [--reposo SECONDS] [--asiento SECONDS] [--programa PATH]
// --programa measures another build of the window program (say, an older
// one) against the same floors.
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, chmodSync, existsSync, statSync } from "node:fs";
import { tmpdir, cpus, loadavg } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import { abrirPrograma } from "../pruebas/programa/webdriver.mjs";
import { paginaDeAnimaciones, SONDA_DE_ANIMACIONES } from "./animaciones.mjs";

const args = process.argv.slice(2);
const build = resolve(args[0] ?? "build");
const opcion = (nombre, def) => {
  const i = args.indexOf(`--${nombre}`);
  return i >= 0 ? args[i + 1] : def;
};
const RONDAS = Number(opcion("rondas", "7"));
const SOLO = new Set(opcion("solo", "arranque,api,alta,reposo,tamano").split(","));
const SEGUNDOS_REPOSO = Number(opcion("reposo", "20"));
// How long an idle window runs before it is sampled: past the start's own
// work (the engine compiling and collecting what the start left), which
// would otherwise count as idle.
const SEGUNDOS_ASIENTO = Number(opcion("asiento", "60"));
const LLAMADAS = 200;
const BOLETO = "Zx8_Qm2-Lp5vRt9yWb3nHc7kJd1fGs4aUe6iOo0qPz-";
const SERIAL = "R58N123ABC";
const ESPERA_MS = 120_000;

const programa = resolve(opcion("programa", join(build, "morvasta")));
const invocar = join(build, "morvasta-invocar");
const servidor = join(build, "morvasta-servidor");
const telefono = join(build, "morvasta-telefono");
const desnuda = join(build, "bench", "pagina_desnuda");
const curlSuelto = join(build, "bench", "curl_suelto");
const adbReal = spawnSync("sh", ["-c", "command -v adb"], { encoding: "utf8" }).stdout.trim();
const TICKS = Number(spawnSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).stdout.trim() || "100");

const raiz = mkdtempSync(join(tmpdir(), "morvasta-banco-"));
const hijos = new Set();
const filas = [];
const notas = [];

const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const ahoraNs = () => process.hrtime.bigint();

// ---- processes -------------------------------------------------------------

function lanzar(ruta, argumentos, entorno = {}, opciones = {}) {
  const p = spawn(ruta, argumentos, {
    env: { ...process.env, ...entorno },
    stdio: ["ignore", "pipe", "inherit"],
    detached: true,
    ...opciones,
  });
  hijos.add(p);
  p.once("exit", () => hijos.delete(p));
  return p;
}

function primerasLineas(p, n) {
  return new Promise((listo, fallo) => {
    const leidas = [];
    createInterface({ input: p.stdout }).on("line", (l) => {
      leidas.push(l.trim());
      if (leidas.length === n) listo(leidas);
    });
    p.once("exit", (c) => fallo(new Error(`ended (${c}) before printing ${n} lines`)));
  });
}

function terminado(p) {
  return new Promise((r) => (p.exitCode !== null || p.signalCode !== null ? r(p.exitCode) : p.once("exit", (c) => r(c))));
}

// Every process below `pid` (WebKit's web and network processes, adb runs).
function arbol(pid) {
  const padres = new Map();
  for (const nombre of readdirSync("/proc")) {
    if (!/^\d+$/.test(nombre)) continue;
    try {
      const stat = readFileSync(`/proc/${nombre}/stat`, "utf8");
      const campos = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      padres.set(Number(nombre), Number(campos[1]));
    } catch {
      // gone meanwhile
    }
  }
  const todos = [pid];
  for (let i = 0; i < todos.length; i++)
    for (const [hijo, padre] of padres) if (padre === todos[i]) todos.push(hijo);
  return todos;
}

function estadistica(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const c = stat.slice(stat.lastIndexOf(")") + 2).split(" ").map(Number);
    const status = readFileSync(`/proc/${pid}/status`, "utf8");
    const hwm = Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0);
    return { propio: c[11] + c[12], hijos: c[13] + c[14], hwmKiB: hwm };
  } catch {
    return { propio: 0, hijos: 0, hwmKiB: 0 };
  }
}

// CPU ticks of the tree: each live process's own time, plus what the root
// reaped (its finished adb runs); also split as the root's own, the other
// live processes' (WebKit's) and the reaped runs'.
function ticksDelArbol(pid) {
  const raiz = estadistica(pid);
  let otros = 0;
  for (const p of arbol(pid)) if (p !== pid) otros += estadistica(p).propio;
  return { total: raiz.propio + raiz.hijos + otros, propio: raiz.propio, otros, hijos: raiz.hijos };
}

const memoriaDelArbol = (pid) => arbol(pid).reduce((s, p) => s + estadistica(p).hwmKiB, 0) / 1024;

function matar(p) {
  for (const pid of arbol(p.pid).reverse()) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // already gone
    }
  }
  try {
    process.kill(-p.pid, "SIGKILL");
  } catch {
    // group already gone
  }
}

// ---- the world each measurement needs --------------------------------------

function hogarNuevo(nombre, config) {
  const hogar = mkdtempSync(join(raiz, `${nombre}-`));
  if (config) {
    const carpeta = join(hogar, "config", "work.brenik.morvasta");
    mkdirSync(carpeta, { recursive: true });
    writeFileSync(join(carpeta, "configuracion.json"), JSON.stringify(config));
  }
  return {
    ruta: hogar,
    entorno: {
      HOME: hogar,
      XDG_CONFIG_HOME: join(hogar, "config"),
      XDG_DATA_HOME: join(hogar, "datos"),
      XDG_CACHE_HOME: join(hogar, "cache"),
      WEBKIT_DISABLE_DMABUF_RENDERER: "1",
    },
  };
}

async function telefonos(extra = []) {
  const p = lanzar(telefono, ["--mientras-viva", String(process.pid), ...extra]);
  const [adb, control] = await primerasLineas(p, 2);
  return { p, adb, control };
}

// No phone on the cable: a phone not yet enrolled opens the detection
// dialog, whose animations belong to no request and no idle window.
async function telefonosSinNinguno() {
  const ninguno = join(raiz, "sin-telefonos.json");
  writeFileSync(ninguno, "[]");
  return telefonos(["--telefonos", ninguno]);
}

async function servidorDemo() {
  const p = lanzar(servidor, ["--puerto", "0", "--base", ":memory:"]);
  const [puerto] = await primerasLineas(p, 1);
  return { p, origen: `http://127.0.0.1:${puerto}` };
}

function iniciarSesion(hogar, puertoAdb) {
  const r = spawnSync(invocar, ["iniciar_sesion", JSON.stringify({ correo: "duena@demo.example", clave: "demo-1234", negocioId: null })], {
    env: { ...process.env, ...hogar.entorno, MORVASTA_PUERTO_ADB: puertoAdb },
    encoding: "utf8",
  });
  if (r.status !== 0) throw new Error(`iniciar_sesion: ${r.stdout} ${r.stderr}`);
  const config = JSON.parse(readFileSync(join(hogar.entorno.XDG_CONFIG_HOME, "work.brenik.morvasta", "configuracion.json"), "utf8"));
  return config.sesion.token;
}

// Waits for the painted hook's line: "<page ms> <monotonic µs>".
async function esperarPintado(archivo, p) {
  const fin = Date.now() + ESPERA_MS;
  while (Date.now() < fin) {
    if (existsSync(archivo)) {
      const linea = readFileSync(archivo, "utf8");
      if (linea.endsWith("\n")) {
        const [pagina, mono, ...marcas] = linea.trim().split(" ");
        const marca = (nombre) => Number(marcas.find((m) => m.startsWith(`${nombre}=`))?.split("=")[1] ?? NaN);
        return {
          paginaMs: Number(pagina), monoNs: BigInt(mono) * 1000n, listoMs: marca("listo"), primeraMs: marca("primera"),
          sesionMs: marca("sesion"), respuestaMs: marca("respuesta"), campoMs: marca("campo"),
        };
      }
    }
    if (p.exitCode !== null) throw new Error(`${p.spawnfile} ended (${p.exitCode}) before painting`);
    await dormir(20);  // the line carries its own time: this pace costs no precision
  }
  throw new Error("never painted");
}

// Starts a window program and answers when it painted, with its memory.
async function arrancarVentana(ruta, hogar, entorno, argumentos = [], opciones = {}) {
  const archivo = join(hogar.ruta, "pintado");
  const antes = ahoraNs();
  const p = lanzar(ruta, argumentos, { ...hogar.entorno, ...entorno, MORVASTA_AVISO_DE_PINTADO: archivo }, opciones);
  const { monoNs, ...marcas } = await esperarPintado(archivo, p);
  return { p, ms: Number(monoNs - antes) / 1e6, ...marcas };
}

// ---- measurements ------------------------------------------------------------

function fila(que, a, b, meta, unidad) {
  filas.push({ que, a: mediana(a), b: b.length ? mediana(b) : null, meta, unidad, n: a.length });
}

async function medirArranque(adb, origen) {
  const tiempos = { m: [], d: [] }, pagina = { m: [], d: [] }, memoria = { m: [], d: [] };
  const listo = { m: [], d: [] }, primera = { m: [], d: [] }, campo = { m: [], d: [] };
  const sesion = { m: [], d: [] }, respuesta = { m: [], d: [] };
  const cpuAlPintar = { m: {}, d: {} };
  for (let i = 0; i < RONDAS + 1; i++) {
    for (const lado of i % 2 ? ["d", "m"] : ["m", "d"]) {
      const hogar = hogarNuevo(`arranque-${lado}`, { urlBackend: origen });
      const r = await arrancarVentana(lado === "m" ? programa : desnuda, hogar, { MORVASTA_PUERTO_ADB: adb });
      const cpu = ticksPorProceso(r.p.pid);
      await dormir(1000);  // what it holds once the screen is up
      const mib = memoriaDelArbol(r.p.pid);
      matar(r.p);
      await terminado(r.p);
      if (i === 0) continue;  // warm-up: caches of the files
      tiempos[lado].push(r.ms);
      pagina[lado].push(r.paginaMs);
      listo[lado].push(r.listoMs);
      primera[lado].push(r.primeraMs);
      campo[lado].push(r.campoMs);
      if (lado === "m") sesion.m.push(r.sesionMs), respuesta.m.push(r.respuestaMs);
      memoria[lado].push(mib);
      for (const k of Object.keys(cpu)) (cpuAlPintar[lado][k] ??= []).push((cpu[k] / TICKS) * 1000);
    }
  }
  fila("cold start to painted sign-in screen (ms)", tiempos.m, tiempos.d, 1.2, "ms");
  fila("  inside the page, from navigation: scripts run (ms)", listo.m, listo.d, null, "ms");
  fila("  … first thing drawn (Morvasta: its loading screen) (ms)", primera.m, primera.d, null, "ms");
  fila("  … session check asked of the host (ms)", sesion.m, [], null, "ms");
  fila("  … its answer in the page (ms)", respuesta.m, [], null, "ms");
  fila("  … sign-in form in the document (ms)", campo.m, campo.d, null, "ms");
  fila("  … sign-in screen painted (ms)", pagina.m, pagina.d, null, "ms");
  fila("peak memory, host + web + network process (MiB)", memoria.m, memoria.d, 1.15, "MiB");
  const cpu = (lado) => ["host", "web", "red"].map((k) => mediana(cpuAlPintar[lado][k]).toFixed(0));
  const [mh, mw, mr] = cpu("m"), [dh, dw, dr] = cpu("d");
  notas.push(`start-up, CPU ms until painted: Morvasta host ${mh}, web process ${mw}, network process ${mr}; bare page host ${dh}, web process ${dw}, network process ${dr}`);
}

// The CPU ticks of a window program's processes: the program itself,
// WebKit's web process and its network process.
function ticksPorProceso(pid) {
  const r = { host: 0, web: 0, red: 0 };
  for (const p of arbol(pid)) {
    let nombre = "";
    try {
      nombre = readFileSync(`/proc/${p}/comm`, "utf8");
    } catch {
      continue;  // gone meanwhile
    }
    const t = estadistica(p).propio;
    if (p === pid) r.host += t;
    else if (nombre.startsWith("WebKitWebProces")) r.web += t;
    else if (nombre.startsWith("WebKitNetworkPr")) r.red += t;
  }
  return r;
}

// The window program WebKitWebDriver started.
function programaDelConductor(conductor) {
  const hijos = spawnSync("pgrep", ["-P", String(conductor.pid)], { encoding: "utf8" }).stdout.split("\n").filter(Boolean);
  const pid = hijos.map(Number).find((h) => {
    try {
      return readFileSync(`/proc/${h}/cmdline`, "utf8").split("\0")[0] === programa;
    } catch {
      return false;
    }
  });
  if (!pid) throw new Error("the driver's program is not running");
  return pid;
}

// Each line the process prints, one per call, in order.
function lectorDeLineas(p) {
  const cola = [];
  const esperas = [];
  createInterface({ input: p.stdout }).on("line", (l) => (esperas.length ? esperas.shift().listo(l) : cola.push(l)));
  p.once("exit", (c) => {
    for (const e of esperas.splice(0)) e.fallo(new Error(`${p.spawnfile} ended (${c})`));
  });
  return () => (cola.length ? Promise.resolve(cola.shift()) : new Promise((listo, fallo) => esperas.push({ listo, fallo })));
}

async function medirApi(origen) {
  const sim = await telefonosSinNinguno();
  const hogar = hogarNuevo("api", { urlBackend: origen });
  const token = iniciarSesion(hogar, sim.adb);
  const sesion = await abrirPrograma(programa, { ...hogar.entorno, MORVASTA_PUERTO_ADB: sim.adb });
  // The engine's round trip plus the same libcurl call, with none of our code.
  const pagina = await arrancarVentana(desnuda, hogarNuevo("api-desnuda"), {}, ["--api", origen, token], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  const siguienteLinea = lectorDeLineas(pagina.p);
  try {
    // Signed in: the window's title names the business.
    await sesion.esperarA(() => document.title.endsWith("· Morvasta"));
    await dormir(3000);  // the screen's own first requests and drawing are over
    const pidPrograma = programaDelConductor(sesion.conductor);
    const ventana = async () => {
      const v = await sesion.pedir("POST", "/execute/async", {
        script: `const [n, fin] = [arguments[0], arguments[1]];
          (async () => {
            const inicio = performance.now();
            for (let i = 0; i < n; i++) {
              const r = await window.__MORVASTA_INTERNOS__.invocar("peticion_api", { ruta: "/api/negocio", metodo: "GET", cuerpo: null });
              if (r.estado !== 200) throw new Error("estado " + r.estado);
            }
            return (performance.now() - inicio) / n;
          })().then(fin, (e) => fin(String(e)));`,
        args: [LLAMADAS],
      });
      if (typeof v !== "number") throw new Error(`peticion_api: ${v}`);
      return v;
    };
    const curl = async () => {
      const r = spawnSync(curlSuelto, [`${origen}/api/negocio`, String(LLAMADAS), token], { encoding: "utf8" });
      if (r.status !== 0) throw new Error(`curl_suelto: ${r.stderr}`);
      return Number(r.stdout.trim());
    };
    const enLaPagina = async () => {
      pagina.p.stdin.write(`${LLAMADAS}\n`);
      return Number(await siguienteLinea());
    };
    const lados = [
      { medir: ventana, pid: pidPrograma, v: [], cpu: { host: 0, web: 0, red: 0 } },
      { medir: curl, v: [] },
      { medir: enLaPagina, pid: pagina.p.pid, v: [], cpu: { host: 0, web: 0, red: 0 } },
    ];
    for (let i = 0; i < RONDAS + 1; i++) {
      for (let j = 0; j < lados.length; j++) {
        const lado = lados[(i + j) % lados.length];
        const t0 = lado.pid ? ticksPorProceso(lado.pid) : null;
        const v = await lado.medir();
        if (i === 0) continue;
        lado.v.push(v);
        if (!t0) continue;
        const t1 = ticksPorProceso(lado.pid);
        for (const k of Object.keys(lado.cpu)) lado.cpu[k] += t1[k] - t0[k];
      }
    }
    const [m, c, d] = lados;
    fila(`peticion_api, ${LLAMADAS} calls in a row from the window (ms/call)`, m.v, c.v, 1.2, "ms");
    fila("  … vs a bare page whose bare message handler makes the same libcurl call (ms/call)", m.v, d.v, 1.2, "ms");
    const porLlamada = (ticks) => ((ticks / TICKS) * 1000) / (LLAMADAS * RONDAS);
    const reparto = (cpu) =>
      `host ${porLlamada(cpu.host).toFixed(3)}, web process ${porLlamada(cpu.web).toFixed(3)}, network process ${porLlamada(cpu.red).toFixed(3)}`;
    notas.push(`peticion_api, CPU ms per call: Morvasta ${reparto(m.cpu)}; bare page ${reparto(d.cpu)}`);
  } finally {
    matar(pagina.p);
    await sesion.cerrar();
    matar(sim.p);
  }
}

const comillas = (t) => `'${t.replaceAll("'", "'\\''")}'`;

// A stand-in adb on PATH that writes each run's arguments and then runs
// the real one: how the enrolment's runs are learnt once, before timing.
function adbQueAnota(carpeta) {
  mkdirSync(carpeta, { recursive: true });
  const registro = join(carpeta, "corridas");
  writeFileSync(
    join(carpeta, "adb"),
    `#!/bin/sh\n{ printf '%s' "$(date +%s%N)"; for a in "$@"; do printf '\\037%s' "$a"; done; printf '\\036'; } >> ${comillas(registro)}\nexec ${comillas(adbReal)} "$@"\n`,
  );
  chmodSync(join(carpeta, "adb"), 0o755);
  return () =>
    (existsSync(registro) ? readFileSync(registro, "utf8") : "")
      .split("\x1e")
      .filter(Boolean)
      .map((r) => {
        const [t, ...argumentos] = r.split("\x1f");
        return { ns: BigInt(t), argumentos };
      });
}

function guionDeCorridas(corridas) {
  return corridas.map((c) => [comillas(adbReal), ...c.argumentos.map(comillas)].join(" ") + " >/dev/null 2>&1").join("\n") + "\n";
}

async function medirAlta() {
  const alta = ["dar_de_alta", JSON.stringify({ serial: SERIAL, boleto: BOLETO })];
  const entornoAdb = (puerto) => ({ MORVASTA_PUERTO_ADB: puerto, ANDROID_ADB_SERVER_PORT: puerto, ADB_MDNS: "0", ADB_MDNS_OPENSCREEN: "0" });
  // Learn the runs once.
  const anotador = join(raiz, "anotador");
  const leer = adbQueAnota(anotador);
  {
    const sim = await telefonos();
    const hogar = hogarNuevo("alta-anotada");
    const r = spawnSync(invocar, alta, { env: { ...process.env, ...hogar.entorno, ...entornoAdb(sim.adb), PATH: `${anotador}:${process.env.PATH}` }, encoding: "utf8" });
    matar(sim.p);
    if (r.status !== 0) throw new Error(`dar_de_alta: ${r.stdout}`);
  }
  const corridas = leer();
  const guion = join(raiz, "repeticion.sh");
  writeFileSync(guion, guionDeCorridas(corridas));

  // Each side's bare process start too: the program with a command it does
  // not know, and the shell with an empty script.
  const vacio = join(raiz, "vacio.sh");
  writeFileSync(vacio, "");
  const a = [], b = [], arranqueA = [], arranqueB = [];
  const cronometrar = async (p) => {
    const antes = ahoraNs();
    p.stdout.resume();
    const codigo = await terminado(p);
    return { codigo, ms: Number(ahoraNs() - antes) / 1e6 };
  };
  for (let i = 0; i < RONDAS + 1; i++) {
    for (const lado of i % 2 ? ["b", "a"] : ["a", "b"]) {
      const sim = await telefonos();
      const hogar = hogarNuevo("alta");
      const { codigo, ms } = await cronometrar(
        lado === "a" ? lanzar(invocar, alta, { ...hogar.entorno, ...entornoAdb(sim.adb) }) : lanzar("sh", [guion], entornoAdb(sim.adb)),
      );
      matar(sim.p);
      if (codigo !== 0) throw new Error(`${lado === "a" ? "dar_de_alta" : "repeticion"} ended ${codigo}`);
      const solo = await cronometrar(lado === "a" ? lanzar(invocar, ["no_existe", "{}"], hogar.entorno) : lanzar("sh", [vacio]));
      if (i > 0) (lado === "a" ? a : b).push(ms), (lado === "a" ? arranqueA : arranqueB).push(ms - solo.ms);
    }
  }
  fila(`enrolment of the demo phone vs its ${corridas.length} adb runs replayed (ms)`, a, b, 1.05, "ms");
  fila("  … less each side's bare process start (morvasta-invocar with an unknown command; sh with an empty script) (ms)", arranqueA, arranqueB, 1.05, "ms");
  const cuentas = await contarAlta(alta, entornoAdb, guion);
  if (cuentas) notas.push(cuentas);
}

// Instructions, not times: where an enrolment's own process spends them,
// against what any program linked with the system's libcurl pays to load.
async function contarAlta(alta, entornoAdb, guion) {
  if (spawnSync("sh", ["-c", "command -v valgrind"]).status !== 0) return null;
  let n = 0;
  const contar = (ruta, argumentos, entorno = {}) => {
    const salida = join(raiz, `alta.cg.${n++}`);
    const r = spawnSync("valgrind", ["--tool=callgrind", `--callgrind-out-file=${salida}`, ruta, ...argumentos], {
      env: { ...process.env, ...entorno },
      encoding: "utf8",
    });
    if (r.status === null) throw new Error(`callgrind of ${ruta} did not end`);
    const anotado = spawnSync("callgrind_annotate", ["--inclusive=yes", salida], { encoding: "utf8", maxBuffer: 64 << 20 }).stdout;
    const de = (funcion) => Number(new RegExp(`^\\s*([\\d,]+) .*${funcion}`, "m").exec(anotado)?.[1].replaceAll(",", "") ?? NaN);
    return { total: de("PROGRAM TOTALS"), cargador: de(":_dl_start[ \\[]"), alta: de(":cuerpo_dar_de_alta\\S* ") };
  };
  const sim = await telefonos();
  const hogar = hogarNuevo("alta-contada");
  const m = contar(invocar, alta, { ...hogar.entorno, ...entornoAdb(sim.adb) });
  matar(sim.p);
  const sola = contar(invocar, ["no_existe", "{}"], hogar.entorno);
  const curl = contar("curl", ["--version"]);
  const sim2 = await telefonos();
  const sh = contar("sh", [guion], entornoAdb(sim2.adb));
  matar(sim2.p);
  const M = (x) => `${(x / 1e6).toFixed(2)} M`;
  return (
    `enrolment, instructions of each side's own process (callgrind): morvasta-invocar ${M(m.total)}, of which the dynamic loader ${M(m.cargador)} ` +
    `and the enrolment itself ${M(m.alta)}; the same program with an unknown command ${M(sola.total)}; ` +
    `curl --version, on the same system libcurl, ${M(curl.total)} (loader ${M(curl.cargador)}); the replay's sh ${M(sh.total)}`
  );
}

// CPU of a tree over SEGUNDOS_REPOSO seconds, in percent of one core; the
// split goes to `partes` when given.
async function cpuEnReposo(p, partes) {
  const t0 = ticksDelArbol(p.pid), n0 = ahoraNs();
  await dormir(SEGUNDOS_REPOSO * 1000);
  const t1 = ticksDelArbol(p.pid), n1 = ahoraNs();
  const por = (clave) => (((t1[clave] - t0[clave]) / TICKS) * 1e9 * 100) / Number(n1 - n0);
  if (partes) for (const clave of ["propio", "otros", "hijos"]) (partes[clave] ??= []).push(por(clave));
  return por("total");
}
const reparto = (partes) =>
  `host ${mediana(partes.propio).toFixed(2)} %, WebKit's processes ${mediana(partes.otros).toFixed(2)} %, adb runs ${mediana(partes.hijos).toFixed(2)} %`;

async function medirReposo(origen) {
  // The watcher's own runs, learnt from a signed-in window: one pass's
  // lines and the pace between passes; and the screen's endless
  // animations, for the bare page that draws them alone.
  const anotador = join(raiz, "anotador-reposo");
  const leer = adbQueAnota(anotador);
  const sim = await telefonosSinNinguno();
  const conSesion = hogarNuevo("reposo", { urlBackend: origen });
  const token = iniciarSesion(conSesion, sim.adb);
  const sinSesion = () => hogarNuevo("reposo-entrar", { urlBackend: origen });
  const latidos = join(raiz, "animaciones.html");
  {
    const sesion = await abrirPrograma(programa, { ...conSesion.entorno, MORVASTA_PUERTO_ADB: sim.adb, PATH: `${anotador}:${process.env.PATH}` });
    try {
      await sesion.esperarA(() => document.title.endsWith("· Morvasta"));
      await dormir(3000);  // the list's first answers are in
      const animaciones = await sesion.guion(SONDA_DE_ANIMACIONES);
      writeFileSync(latidos, paginaDeAnimaciones(animaciones));
      const cuantas = (estado) => animaciones.lista.filter((a) => a.estado === estado).length;
      const nombres = [...new Set(animaciones.lista.map((a) => a.nombre))].join(", ") || "none";
      notas.push(`idle signed in: the screen holds ${animaciones.lista.length} endless animation(s) (${nombres}), ${cuantas("running")} running and ${cuantas("paused")} paused; the bare page holds the same`);
      await dormir(Math.max(10, SEGUNDOS_REPOSO) * 1000);
    } finally {
      await sesion.cerrar();
    }
  }
  const corridas = leer();
  const comienzos = corridas.map((c, i) => (c.argumentos.join(" ") === "devices -l" ? i : -1)).filter((i) => i >= 0);
  if (comienzos.length < 3) throw new Error("the watcher made fewer than three passes");
  const ultima = corridas.slice(comienzos.at(-2), comienzos.at(-1));
  const pasos = comienzos.slice(1).map((c, i) => Number(corridas[c].ns - corridas[comienzos[i]].ns) / 1e9);
  const ritmo = mediana(pasos.slice(1));
  notas.push(`idle: the watcher ran ${ultima.length} adb run(s) per pass, a pass every ${ritmo.toFixed(2)} s; the bare loop does the same`);
  const guion = join(raiz, "bucle.sh");
  writeFileSync(guion, `while :; do\n${guionDeCorridas(ultima)}sleep ${ritmo.toFixed(3)}\ndone\n`);
  const bucle = () =>
    lanzar("sh", [guion], { ANDROID_ADB_SERVER_PORT: sim.adb, ADB_MDNS: "0", ADB_MDNS_OPENSCREEN: "0" }, {
      stdio: ["ignore", "ignore", "ignore"],
    });
  // A window sampled once the start's own work is over; `bucle`, when given,
  // is sampled over the same seconds: `conBucle` is the two together.
  const ventana = async (ruta, hogar, argumentos, partes, { bucle = null, ...opciones } = {}) => {
    const r = await arrancarVentana(ruta, hogar, { MORVASTA_PUERTO_ADB: sim.adb }, argumentos, opciones);
    await dormir(SEGUNDOS_ASIENTO * 1000);
    const [sola, delBucle] = await Promise.all([cpuEnReposo(r.p, partes), bucle === null ? 0 : cpuEnReposo(bucle)]);
    matar(r.p);
    await terminado(r.p);
    return { sola, conBucle: sola + delBucle };
  };

  const m = [], solo = [], conPagina = [], conQuieta = [], conRecarga = [], e = [], foco = [], conFoco = [];
  const partes = { m: {}, pagina: {}, quieta: {}, recarga: {}, e: {}, foco: {} };
  const recarga = ["--pagina", fileURLToPath(new URL("recarga.html", import.meta.url)), "--api", origen, token];
  for (let i = 0; i < Math.max(3, Math.ceil(RONDAS / 2)); i++) {
    m.push((await ventana(programa, conSesion, [], partes.m)).sola);
    // The bare loop alone, and beside the page with the screen's animations.
    const b = bucle();
    await dormir(3000);
    solo.push(await cpuEnReposo(b));
    conPagina.push((await ventana(desnuda, hogarNuevo("reposo-desnuda"), ["--pagina", latidos], partes.pagina, { bucle: b })).conBucle);
    // And beside a bare page where nothing runs: the engine's own cost at rest.
    conQuieta.push((await ventana(desnuda, hogarNuevo("reposo-quieta"), [], partes.quieta, { bucle: b })).conBucle);
    // And beside a bare page doing the list's reload: the engine's cost of what the screen must do.
    // Its handler answers while its stdin stays open.
    const recargada = await ventana(desnuda, hogarNuevo("reposo-recarga"), recarga, partes.recarga, { bucle: b, stdio: ["pipe", "pipe", "inherit"] });
    conRecarga.push(recargada.conBucle);
    // And beside a bare page whose only work is a focused field's caret, as
    // the sign-in screen's: its floor, with the watcher that screen keeps too.
    const enFoco = await ventana(desnuda, hogarNuevo("reposo-foco"), ["--foco"], partes.foco, { bucle: b });
    foco.push(enFoco.sola);
    conFoco.push(enFoco.conBucle);
    matar(b);
    e.push((await ventana(programa, sinSesion(), [], partes.e)).sola);
  }
  matar(sim.p);
  fila("idle, signed in, no phone (% of a core) vs the same adb runs from a bare loop", m, solo, 1.1, "%");
  fila("  … vs a bare page running the screen's endless animations, plus that loop (% of a core)", m, conPagina, 1.1, "%");
  fila("  … vs a bare page where nothing runs (a form, no focus), plus that loop (% of a core)", m, conQuieta, 1.1, "%");
  fila("  … vs a bare page reloading the same device list every 20 s through a bare handler and curl, plus that loop (% of a core)", m, conRecarga, 1.1, "%");
  fila("idle on the sign-in screen (% of a core; goal: under 1 %)", e, [], null, "%");
  fila("  … vs a bare page with a focused field, its caret blinking (% of a core)", e, foco, null, "%");
  fila("  … vs that page plus the same adb loop, the watcher the sign-in screen keeps too (% of a core)", e, conFoco, null, "%");
  notas.push(`idle signed in, by process: ${reparto(partes.m)}`);
  notas.push(`idle, the bare page with the animations, by process: ${reparto(partes.pagina)}`);
  notas.push(`idle, the bare page where nothing runs, by process: ${reparto(partes.quieta)}`);
  notas.push(`idle, the bare page reloading the list, by process: ${reparto(partes.recarga)}`);
  notas.push(`idle on the sign-in screen, by process: ${reparto(partes.e)}`);
  notas.push(`idle, the bare page with a focused field, by process: ${reparto(partes.foco)}`);
}

function medirTamano() {
  const dist = resolve(build, "..", "interfaz", "dist", "assets");
  const guiones = readdirSync(dist).filter((f) => f.endsWith(".js"));
  const brotli = (f) => spawnSync("brotli", ["-c", "-q", "11", join(dist, f)]).stdout.length;
  const total = guiones.reduce((suma, f) => suma + brotli(f), 0);
  const entrada = guiones.find((f) => /^index-.*\.js$/.test(f));
  filas.push({ que: `interface script, all ${guiones.length} files under assets/, Brotli (bytes; budget 190,000)`, a: total, b: null, meta: null, unidad: "B", n: 1 });
  filas.push({ que: `  … the entry ${entrada}, which the first screen waits for (bytes)`, a: brotli(entrada), b: null, meta: null, unidad: "B", n: 1 });
}

// ---- the table -------------------------------------------------------------------

function imprimir() {
  const f = (v, u) => (v === null ? "—" : u === "B" ? v.toLocaleString("en") : u === "%" ? v.toFixed(2) : v.toFixed(u === "MiB" ? 0 : 2));
  console.log(`\n${cpus().length} cores, load average ${loadavg().map((x) => x.toFixed(1)).join(" ")} at the end; medians of ${RONDAS} alternated rounds after one warm-up\n`);
  console.log("| what | Morvasta | floor | ratio | goal |");
  console.log("|---|---|---|---|---|");
  for (const r of filas) {
    const ratio = r.b ? (r.a / r.b).toFixed(2) : "—";
    console.log(`| ${r.que} | ${f(r.a, r.unidad)} | ${f(r.b, r.unidad)} | ${ratio} | ${r.meta ? `≤ ${r.meta}` : "—"} |`);
  }
  for (const n of notas) console.log(`\n${n}`);
}

// Stopped by hand: what it started goes too.
for (const senal of ["SIGINT", "SIGTERM"])
  process.on(senal, () => {
    for (const p of hijos) matar(p);
    rmSync(raiz, { recursive: true, force: true });
    process.exit(130);
  });

try {
  console.error(`load average at the start: ${loadavg().map((x) => x.toFixed(1)).join(" ")}`);
  const sim = await telefonos();
  const back = await servidorDemo();
  if (SOLO.has("arranque")) await medirArranque(sim.adb, back.origen);
  if (SOLO.has("api")) await medirApi(back.origen);
  if (SOLO.has("alta")) await medirAlta();
  if (SOLO.has("reposo")) await medirReposo(back.origen);
  if (SOLO.has("tamano")) medirTamano();
  imprimir();
} finally {
  for (const p of hijos) matar(p);
  rmSync(raiz, { recursive: true, force: true });
}
