// A small WebDriver client for driving the program's real window through
// WebKitWebDriver (Debian package webkit2gtk-driver). Test use only.
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import "../../interfaz/navegador/conexiones.mjs";

export async function puertoLibre() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on("error", reject);
  });
}

async function esperar(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// How long a wait for the program or the driver may take before the test
// fails. They answer in moments; the bound only ends a broken run, far
// beyond what a busy machine needs.
export const ESPERA_MS = 120_000;

export class Sesion {
  constructor(base, id, conductor) {
    this.base = base;
    this.id = id;
    this.conductor = conductor;
  }

  async pedir(metodo, ruta, cuerpo) {
    const r = await fetch(`${this.base}/session/${this.id}${ruta}`, {
      method: metodo,
      headers: { "Content-Type": "application/json" },
      body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
    });
    const datos = await r.json();
    if (!r.ok) throw new Error(`${ruta}: ${JSON.stringify(datos.value)}`);
    return datos.value;
  }

  guion(texto, ...args) {
    return this.pedir("POST", "/execute/sync", { script: texto, args });
  }

  // Runs a host command from inside the page: {valor} or {error}.
  invocar(nombre, args = {}) {
    return this.pedir("POST", "/execute/async", {
      script: `const fin = arguments[2];
        window.__MORVASTA_INTERNOS__.invocar(arguments[0], arguments[1]).then(
          (valor) => fin({ valor }), (error) => fin({ error }));`,
      args: [nombre, args],
    });
  }

  ventana(operacion) {
    return this.pedir("POST", "/execute/async", {
      script: `const fin = arguments[1];
        window.__MORVASTA_INTERNOS__.ventana(arguments[0]).then(
          () => fin({ valor: null }), (error) => fin({ error }));`,
      args: [operacion],
    });
  }

  async esperarA(condicion, limiteMs = ESPERA_MS) {
    const fin = Date.now() + limiteMs;
    for (;;) {
      // Only true or false comes back: an element returned as such could be
      // replaced by the page while the driver hands it over, and the driver
      // then fails with "stale element reference".
      if (await this.guion(`return Boolean((${condicion})())`)) return true;
      if (Date.now() > fin) throw new Error(`no se cumplió: ${condicion}${await this.capturaDeFalla()}`);
      await esperar(100);
    }
  }

  // `accion(id)` on the element `using`/`value` finds ("xpath" or "css
  // selector"), once the page holds it: WebDriver's own find does not wait.
  // A screen still settling may draw an element and then replace it; it is
  // then looked for again, a few times.
  async conElemento(using, value, accion) {
    const hallar =
      using === "xpath"
        ? `document.evaluate(${JSON.stringify(value)}, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue`
        : `document.querySelector(${JSON.stringify(value)})`;
    for (let intento = 1; ; intento++) {
      await this.esperarA(`() => ${hallar} !== null`);
      try {
        return await accion(Object.values(await this.pedir("POST", "/element", { using, value }))[0]);
      } catch (falla) {
        if (intento === 5 || !/no such element|stale element reference/.test(falla.message)) throw falla;
      }
    }
  }

  pulsarEn(using, value) {
    return this.conElemento(using, value, (id) => this.pedir("POST", `/element/${id}/click`, {}));
  }

  // Real typing into the element; `limpiar` empties it first.
  escribirEn(using, value, texto, { limpiar = false } = {}) {
    return this.conElemento(using, value, async (id) => {
      if (limpiar) await this.pedir("POST", `/element/${id}/clear`, {});
      await this.pedir("POST", `/element/${id}/value`, { text: texto });
    });
  }

  // A picture of the screen at rest: fonts in, entrance animations over.
  async capturarEnReposo(archivo) {
    await this.esperarA(
      () =>
        document.fonts.status === "loaded" &&
        document.getAnimations().every((a) => a.effect.getTiming().iterations === Infinity || a.playState !== "running"),
    );
    await this.captura(archivo);
  }

  // What the window showed when a wait failed, for whoever reads the log.
  async capturaDeFalla() {
    const archivo = join("capturas", `falla-${basename(process.argv[1] ?? "ventana", ".mjs")}-${Date.now()}.png`);
    try {
      mkdirSync("capturas", { recursive: true });
      await this.captura(archivo);
      return ` (la ventana: ${resolve(archivo)})`;
    } catch {
      return "";
    }
  }

  // A picture of the window for review, taken from the X display
  // (WebKitGTK's own snapshot hangs under Xvfb).
  async captura(archivo) {
    const r = await this.pedir("GET", "/window/rect");
    const recorte = `${r.width}x${r.height}+${r.x}+${r.y}`;
    const hecho = spawnSync("import", ["-window", "root", "-crop", recorte, archivo]);
    if (hecho.status !== 0) throw new Error(`import: ${hecho.stderr}`);
  }

  // Ending the session does not end the program the driver started: it is
  // killed here, before anything it talks to (the simulated phones) goes
  // away, or its device watcher would start a real adb server.
  async cerrar() {
    try {
      await fetch(`${this.base}/session/${this.id}`, { method: "DELETE" });
    } catch {
      // A driver already gone: the test's own failure says why.
    } finally {
      await terminar(this.conductor);
    }
  }
}

// For what the program shows only for a moment: from now on the page notes
// its text the first time `selector` matches, and the answered function (a
// limit in ms) waits for that note and answers the text, however long ago
// the moment passed.
export async function anotarAlAparecer(sesion, selector) {
  await sesion.guion(
    `const selector = arguments[0];
     window.__alAparecer = null;
     const vigia = new MutationObserver(() => {
       if (document.querySelector(selector) === null) return;
       window.__alAparecer = document.body.innerText;
       vigia.disconnect();
     });
     vigia.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });`,
    selector,
  );
  return async (limiteMs) => {
    await sesion.esperarA(() => window.__alAparecer !== null, limiteMs);
    return sesion.guion("return window.__alAparecer");
  };
}

// Signs in on the window's first screen with the account `{ correo, clave }`
// and leaves the window to the test: the simulated phone on the cable pops
// its detection dialog, which "Ahora no" closes.
export async function entrar(sesion, { correo, clave }) {
  const escribirEn = (xpath, texto) => sesion.escribirEn("xpath", xpath, texto, { limpiar: true });
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}']`);
  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribirEn("//input[@autocomplete='username']", correo);
  await escribirEn("//input[@autocomplete='current-password']", clave);
  await pulsar("Entrar");
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion") !== null, 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => document.querySelector(".velo") === null);
}

function senal(pid, nombre) {
  try {
    process.kill(pid, nombre);
  } catch {
    // already gone
  }
}

// A process's state letter and parent, or null once it is gone.
function estadoDe(pid) {
  try {
    const estado = readFileSync(`/proc/${pid}/stat`, "utf8");
    const [letra, padre] = estado.slice(estado.lastIndexOf(")") + 2).split(" ");
    return { letra, padre: Number(padre) };
  } catch {
    return null;
  }
}

// Whether `pid` has stopped, once it has stopped or ended. A stop takes
// effect a moment after it is sent; meanwhile the process may still reap a
// child, whose number may go at once to a process of another test.
async function detenido(pid) {
  for (const fin = Date.now() + ESPERA_MS; ; ) {
    const estado = estadoDe(pid);
    if (estado === null || estado.letra === "Z") return false;
    // One that never stops (held in the kernel) is gathered as it is.
    if (estado.letra === "T" || estado.letra === "t" || Date.now() > fin) return true;
    await esperar(5);
  }
}

// The processes under `pid` (already sent SIGSTOP), each stopped before its
// own children are looked for, so that none starts another while the tree
// is gathered. Only a stopped process's children are looked for (one that
// ended has none), and each is signalled only while it is still that
// process's child: never a number that has gone to another process.
async function detenerDescendientes(pid) {
  if (!(await detenido(pid))) return [];
  const hijos = spawnSync("pgrep", ["-P", String(pid)], { encoding: "utf8" }).stdout.split("\n").filter(Boolean).map(Number);
  const arbol = [];
  for (const hijo of hijos) {
    if (estadoDe(hijo)?.padre !== pid) continue;
    senal(hijo, "SIGSTOP");
    arbol.push(hijo, ...(await detenerDescendientes(hijo)));
  }
  return arbol;
}

// Whether `pid` can still act: it exists and has not ended (a zombie has).
function vive(pid) {
  const estado = estadoDe(pid);
  return estado !== null && estado.letra !== "Z";
}

// Ends each of `procesos` (started by this test) with every process under
// it, and answers once none of them can write any more, so the temporary
// home they used can be removed. A program's web processes, or an adb server
// it started, would otherwise still be writing there while it is removed.
export async function terminar(...procesos) {
  for (const proceso of procesos) {
    if (!proceso || proceso.exitCode !== null || proceso.signalCode !== null) continue;
    senal(proceso.pid, "SIGSTOP");
    const debajo = await detenerDescendientes(proceso.pid);
    // Ours may have ended (and its number been freed) while the tree was gathered.
    const arbol = proceso.exitCode === null && proceso.signalCode === null ? [proceso.pid, ...debajo] : debajo;
    for (const pid of arbol) senal(pid, "SIGKILL");
    for (const fin = Date.now() + ESPERA_MS; arbol.some(vive); ) {
      if (Date.now() > fin) throw new Error(`processes still running after SIGKILL: ${arbol.filter(vive).join(" ")}`);
      await esperar(20);
    }
  }
}

// Starts the simulated phones (build/morvasta-telefono, demo phone, more
// arguments in `args`) on free ports; they end with this process. Answers
// the adb port, ways to change phones and script faults through the control
// channel, and a way to stop them.
export async function abrirTelefonos(programa, args = []) {
  const proceso = spawn(programa, ["--mientras-viva", String(process.pid), ...args], { stdio: ["ignore", "pipe", "inherit"] });
  const puertos = await new Promise((resolve, reject) => {
    let texto = "";
    proceso.stdout.on("data", (trozo) => {
      texto += trozo;
      const lineas = texto.split("\n");
      if (lineas.length > 2) resolve(lineas.slice(0, 2).map(Number));
    });
    proceso.on("exit", (codigo) => reject(new Error(`morvasta-telefono ended (${codigo})`)));
  });
  const control = `http://127.0.0.1:${puertos[1]}`;
  return {
    puertoAdb: puertos[0],
    async cambiar(serial, cambios) {
      const r = await fetch(`${control}/telefonos/${serial}`, { method: "PATCH", body: JSON.stringify(cambios) });
      if (!r.ok) throw new Error(`PATCH ${serial}: ${r.status}`);
    },
    async agregar(telefono) {
      const r = await fetch(`${control}/telefonos`, { method: "POST", body: JSON.stringify(telefono) });
      if (!r.ok) throw new Error(`POST /telefonos: ${r.status}`);
    },
    async falla(falla) {
      const r = await fetch(`${control}/fallas`, { method: "POST", body: JSON.stringify(falla) });
      if (!r.ok) throw new Error(`POST /fallas: ${r.status}`);
    },
    async leer() {
      return (await fetch(`${control}/telefonos`)).json();
    },
    cerrar() {
      proceso.kill();
    },
  };
}

// Whether process `pid` holds the socket listening on TCP port `puerto` of
// this machine (IPv4 or IPv6).
function escuchaEn(pid, puerto) {
  const puertoHex = puerto.toString(16).toUpperCase().padStart(4, "0");
  const nodos = new Set();
  for (const tabla of ["/proc/net/tcp", "/proc/net/tcp6"]) {
    let lineas = [];
    try {
      lineas = readFileSync(tabla, "utf8").split("\n").slice(1);
    } catch {
      continue;
    }
    for (const linea of lineas) {
      const campos = linea.trim().split(/\s+/);
      // local address, state (0A: listening), inode
      if (campos.length > 9 && campos[1].endsWith(`:${puertoHex}`) && campos[3] === "0A") nodos.add(campos[9]);
    }
  }
  try {
    return readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try {
        return nodos.has(/^socket:\[(\d+)\]$/.exec(readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1]);
      } catch {
        return false;
      }
    });
  } catch {
    return false;
  }
}

// WebKitWebDriver on a free port. Another process may take that port between
// the look and the start, another test's driver too: this one then ends,
// and it starts again on another. Only an answer from the port this driver
// itself listens on counts as its own.
async function arrancarConductor(entorno) {
  for (let intento = 1; ; intento++) {
    const puerto = await puertoLibre();
    const conductor = spawn("WebKitWebDriver", [`--port=${puerto}`], {
      env: { ...process.env, ...entorno },
      stdio: "ignore",
    });
    const base = `http://127.0.0.1:${puerto}`;
    for (const fin = Date.now() + ESPERA_MS; conductor.exitCode === null; ) {
      try {
        const estado = await (await fetch(`${base}/status`)).json();
        if (estado?.value?.ready !== undefined) {
          if (escuchaEn(conductor.pid, puerto)) return { conductor, base };
          await terminar(conductor);
          break;
        }
      } catch {
        // not listening yet
      }
      if (Date.now() > fin) {
        conductor.kill();
        throw new Error("WebKitWebDriver never answered");
      }
      await esperar(50);
    }
    if (intento === 5) throw new Error("WebKitWebDriver could not start");
  }
}

// The processes under `pid` (the driver: the program, its web processes),
// one line each, for a log.
function arbolDe(pid) {
  const hijos = spawnSync("pgrep", ["-P", String(pid)], { encoding: "utf8" }).stdout.split("\n").filter(Boolean);
  const lineas = hijos.map((hijo) => spawnSync("ps", ["-o", "pid=,stat=,etime=,time=,args=", "-p", hijo], { encoding: "utf8" }).stdout.trim());
  return lineas.concat(...hijos.map(arbolDe));
}

// Starts WebKitWebDriver and the program under it; `entorno` goes to both.
// The driver tells the program which port its inspector listens on, a port
// it found free and let go; on a busy machine another test's server can take
// it in between, and the driver then waits for an answer that never comes.
// A driver that has started no session within the bound is ended with its
// program (what they were doing is printed) and started once more.
export async function abrirPrograma(programa, entorno = {}) {
  if (!process.env.DISPLAY) throw new Error("window tests need a display (Xvfb)");
  for (let intento = 1; ; intento++) {
    const { conductor, base } = await arrancarConductor(entorno);
    let datos;
    try {
      const r = await fetch(`${base}/session`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({
          capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: programa, args: ["--automation"] } } },
        }),
        signal: AbortSignal.timeout(ESPERA_MS),
      });
      datos = await r.json();
    } catch (falla) {
      const procesos = arbolDe(conductor.pid);
      await terminar(conductor);
      if (falla.name !== "TimeoutError") throw falla;
      const aviso = `WebKitWebDriver started no session in ${ESPERA_MS / 1000} s; its processes:\n${procesos.join("\n")}`;
      if (intento === 2) throw new Error(aviso);
      console.error(aviso);
      continue;
    }
    if (!datos.value || !datos.value.sessionId) {
      conductor.kill();
      throw new Error(`no session: ${JSON.stringify(datos)}`);
    }
    return new Sesion(base, datos.value.sessionId, conductor);
  }
}

// Starts a program of ours that prints what it needs said (a port, a
// display) as its first line, and answers that line; the process joins
// `hijos`, which the caller ends.
export async function primeraLinea(ruta, args, hijos, opciones = {}) {
  const proceso = spawn(ruta, args, { stdio: ["ignore", "pipe", "inherit"], ...opciones });
  hijos.push(proceso);
  return new Promise((listo, fallo) => {
    createInterface({ input: opciones.stdio ? proceso.stdio[3] : proceso.stdout }).once("line", (l) => listo(l.trim()));
    proceso.once("exit", (codigo) => fallo(new Error(`${ruta} terminó con ${codigo}`)));
  });
}

// The stage of a whole-program test: a display of its own (the pictures never
// catch another test's window), the stand-in back end in test mode, the
// simulated phones (`argsTelefonos(origen)` adds to their command line), and a
// temporary home. `tamano` is the display's size, room enough for the largest
// window the test asks for. `abrir` then starts the program pointed at both
// under WebDriver, `arrancar` alone (`entorno` adds to its environment);
// `cerrar` ends everything in reverse order.
export async function prepararEscena(servidor, telefono, { argsTelefonos = () => [], tamano = "1280x800" } = {}) {
  const hijos = [];
  const hogar = mkdtempSync(join(tmpdir(), "morvasta-ventana-"));
  let telefonos;
  let sesion;
  let solo;
  // Everything ends even when the driver no longer answers: a display or a
  // server left behind holds the test's output open, and CTest then waits
  // for it until the entry's time limit.
  const cerrar = async () => {
    try {
      await sesion?.cerrar();
    } finally {
      // Before the phones, as a session's program (see Sesion.cerrar).
      await terminar(solo);
      telefonos?.cerrar();
      await terminar(...hijos.reverse());
      rmSync(hogar, { recursive: true, force: true });
    }
  };
  try {
    // No key repeat: a key typed through the X server (xdotool) on a loaded
    // machine could otherwise seem held long enough to repeat.
    const pantalla = await primeraLinea("Xvfb", ["-displayfd", "3", "-screen", "0", `${tamano}x24`, "-nolisten", "tcp", "-r"], hijos, {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    process.env.DISPLAY = `:${pantalla}`;
    const origen = `http://127.0.0.1:${await primeraLinea(servidor, ["--puerto", "0", "--base", ":memory:", "--prueba"], hijos)}`;
    telefonos = await abrirTelefonos(telefono, argsTelefonos(origen));
    // The program's configuration and environment: the stand-in, the
    // simulated phones, the test's home.
    const entornoDelPrograma = () => {
      const carpeta = join(hogar, "config", "work.brenik.morvasta");
      mkdirSync(carpeta, { recursive: true });
      writeFileSync(join(carpeta, "configuracion.json"), JSON.stringify({ urlBackend: origen }));
      delete process.env.ANDROID_ADB_SERVER_PORT;
      delete process.env.ANDROID_SERIAL;
      return {
        HOME: hogar,
        XDG_CONFIG_HOME: join(hogar, "config"),
        XDG_DATA_HOME: join(hogar, "datos"),
        MORVASTA_PUERTO_ADB: String(telefonos.puertoAdb),
      };
    };
    return {
      origen,
      telefonos,
      hogar,
      cerrar,
      // What the test itself reads from the back end, with a session of its own.
      async api(correo, clave) {
        const entrada = await fetch(`${origen}/api/auth/entrar`, {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
          body: JSON.stringify({ correo, clave, tipo: "escritorio" }),
        });
        const { token } = await entrada.json();
        return async (ruta) => (await fetch(`${origen}${ruta}`, { headers: { Authorization: `Bearer ${token}` } })).json();
      },
      async abrir(programa) {
        sesion = await abrirPrograma(programa, entornoDelPrograma());
        return sesion;
      },
      // The program with no driver (a page under automation does not print):
      // its process, standard output piped.
      arrancar(programa, entorno = {}) {
        solo = spawn(programa, [], { env: { ...process.env, ...entornoDelPrograma(), ...entorno }, stdio: ["ignore", "pipe", "inherit"] });
        return solo;
      },
    };
  } catch (falla) {
    await cerrar();
    throw falla;
  }
}
