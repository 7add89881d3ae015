// The host's instructions per `peticion_api` call from the real window,
// against the bare page whose bare handler makes the same libcurl call:
// counts, not times, so they hold on a busy machine. Each side runs rounds of
// few and of many calls with callgrind counting; the difference over the
// extra calls is the cost of one call. Run under Xvfb from the repository:
//   xvfb-run -a node bench/contar_api.mjs build [--programa PATH] [--rondas N]
import { spawn, spawnSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

import { abrirPrograma } from "../pruebas/programa/webdriver.mjs";

const args = process.argv.slice(2);
const build = resolve(args[0] ?? "build");
const opcion = (nombre, def) => {
  const i = args.indexOf(`--${nombre}`);
  return i >= 0 ? args[i + 1] : def;
};
const programa = resolve(opcion("programa", join(build, "morvasta")));
const RONDAS = Number(opcion("rondas", "3"));
const POCAS = 10;
const MUCHAS = 60;

const raiz = mkdtempSync(join(tmpdir(), "morvasta-contar-"));
const hijos = [];
const lanzar = (ruta, argumentos, opciones = {}) => {
  const p = spawn(ruta, argumentos, { stdio: ["ignore", "pipe", "inherit"], ...opciones });
  hijos.push(p);
  return p;
};
const lineas = (p) => {
  const cola = [];
  const esperas = [];
  createInterface({ input: p.stdout }).on("line", (l) => (esperas.length ? esperas.shift()(l.trim()) : cola.push(l.trim())));
  return () => (cola.length ? Promise.resolve(cola.shift()) : new Promise((r) => esperas.push(r)));
};
const hijosDe = (pid) =>
  spawnSync("pgrep", ["-P", String(pid)], { encoding: "utf8" }).stdout.split("\n").filter(Boolean).map(Number);

// The host runs under callgrind with its counting off; `contar` zeroes it,
// switches it on around `trabajo`, and answers the instructions counted.
// (A counter of the processor would do for the web process too; machines
// without one, such as virtual ones, still have this.)
const volcados = new Map();  // callgrind numbers each process's dumps from 1
async function contar(pid, trabajo) {
  const control = (...a) => {
    const r = spawnSync("callgrind_control", [...a, String(pid)], { encoding: "utf8" });
    if (r.status !== 0) throw new Error(`callgrind_control ${a}: ${r.stderr}`);
  };
  control("-z");
  control("--instr=on");
  await trabajo();
  control("--instr=off");
  control("-d");
  volcados.set(pid, (volcados.get(pid) ?? 0) + 1);
  const archivo = join(raiz, `cg.${pid}.${volcados.get(pid)}`);
  for (const l of readFileSync(archivo, "utf8").split("\n"))
    if (l.startsWith("totals:")) return Number(l.split(/\s+/)[1]);  // "summary:" stays 0 with counting off
  throw new Error(`no totals in ${archivo}`);
}

// A program started under callgrind, counting nothing until told.
function bajoCallgrind(ruta) {
  const envoltura = join(raiz, `bajo-callgrind-${hijos.length}`);
  writeFileSync(envoltura, `#!/bin/sh\nexec valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=${raiz}/cg.%p ${ruta} "$@"\n`);
  chmodSync(envoltura, 0o755);
  return envoltura;
}

async function porLlamada(pid, correr) {
  const muestras = [];
  for (let i = 0; i < RONDAS; i++) {
    const pocas = await contar(pid, () => correr(POCAS));
    const muchas = await contar(pid, () => correr(MUCHAS));
    muestras.push((muchas - pocas) / (MUCHAS - POCAS));
  }
  return [...muestras].sort((a, b) => a - b)[muestras.length >> 1];
}

function hogar(config) {
  const h = join(raiz, `hogar-${hijos.length}`);
  const carpeta = join(h, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  writeFileSync(join(carpeta, "configuracion.json"), JSON.stringify(config));
  return { HOME: h, XDG_CONFIG_HOME: join(h, "config"), XDG_DATA_HOME: join(h, "datos"), XDG_CACHE_HOME: join(h, "cache"),
    WEBKIT_DISABLE_DMABUF_RENDERER: "1" };
}

try {
  const servidor = lanzar(join(build, "morvasta-servidor"), ["--puerto", "0", "--base", ":memory:"]);
  const origen = `http://127.0.0.1:${await lineas(servidor)()}`;
  writeFileSync(join(raiz, "sin-telefonos.json"), "[]");
  const telefonos = lanzar(join(build, "morvasta-telefono"), ["--mientras-viva", String(process.pid), "--telefonos", join(raiz, "sin-telefonos.json")]);
  const adb = await lineas(telefonos)();
  const entorno = { ...hogar({ urlBackend: origen }), MORVASTA_PUERTO_ADB: adb };
  const r = spawnSync(join(build, "morvasta-invocar"), ["iniciar_sesion", JSON.stringify({ correo: "duena@demo.example", clave: "demo-1234", negocioId: null })],
    { env: { ...process.env, ...entorno }, encoding: "utf8" });
  if (r.status !== 0) throw new Error(`iniciar_sesion: ${r.stdout}`);
  const token = JSON.parse(readFileSync(join(entorno.XDG_CONFIG_HOME, "work.brenik.morvasta", "configuracion.json"), "utf8")).sesion.token;

  const sesion = await abrirPrograma(bajoCallgrind(programa), entorno);
  const resultados = {};
  try {
    await sesion.esperarA(() => document.title.endsWith("· Morvasta"), 900_000);  // under callgrind
    const [host] = hijosDe(sesion.conductor.pid);
    await sesion.pedir("POST", "/timeouts", { script: 3_600_000 });  // a round under callgrind is slow
    const correr = async (n) => {
      const v = await sesion.pedir("POST", "/execute/async", {
        script: `const [n, fin] = [arguments[0], arguments[1]];
          (async () => {
            for (let i = 0; i < n; i++) {
              const r = await window.__MORVASTA_INTERNOS__.invocar("peticion_api", { ruta: "/api/negocio", metodo: "GET", cuerpo: null });
              if (r.estado !== 200) throw new Error("estado " + r.estado);
            }
            return n;
          })().then(fin, (e) => fin(String(e)));`,
        args: [n],
      });
      if (v !== n) throw new Error(`peticion_api: ${v}`);
    };
    await correr(POCAS);  // warm-up
    resultados.morvasta = await porLlamada(host, correr);
  } finally {
    await sesion.cerrar();
  }

  const desnuda = lanzar(bajoCallgrind(join(build, "bench", "pagina_desnuda")), ["--api", origen, token], {
    env: { ...process.env, ...hogar({}) }, stdio: ["pipe", "pipe", "inherit"],
  });
  const siguiente = lineas(desnuda);
  const correrDesnuda = async (n) => {
    desnuda.stdin.write(`${n}\n`);
    await siguiente();
  };
  await correrDesnuda(POCAS);  // warm-up; the page is loaded once it answers
  resultados.desnuda = await porLlamada(desnuda.pid, correrDesnuda);

  const k = (v) => `${(v / 1000).toFixed(0)}K`;
  console.log(`host instructions per call (median of ${RONDAS}, ${MUCHAS - POCAS} extra calls each)`);
  console.log(`  Morvasta  ${k(resultados.morvasta)}`);
  console.log(`  bare page ${k(resultados.desnuda)}`);
} finally {
  for (const p of hijos) p.kill("SIGKILL");
  rmSync(raiz, { recursive: true, force: true });
}
