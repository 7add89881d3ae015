// A fake host whose session commands and API requests run through the
// program's real dispatcher (build/morvasta-invocar, named by
// MORVASTA_INVOCAR), each call a process of its own, in a home of its own
// whose configuration points at a server: the page gets the host's own answers
// and error texts, the token stays in the host's file, and the events a
// command emits reach the page. Phone and update commands answer by script.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const INVOCAR = process.env.MORVASTA_INVOCAR || "";

export function faltaInvocar() {
  if (INVOCAR === "") return "sin MORVASTA_INVOCAR: esta prueba necesita build/morvasta-invocar";
  if (!existsSync(INVOCAR)) return `MORVASTA_INVOCAR apunta a ${INVOCAR}, que no existe`;
  return null;
}

const POR_EL_HOST = ["sesion_actual", "iniciar_sesion", "registrar_negocio", "cambiar_negocio", "cerrar_sesion", "peticion_api"];

// One command: its answer, or a throw of the host's error text; `alEvento` gets what it emitted.
function correr(entorno, nombre, args, alEvento) {
  return new Promise((listo, fallo) => {
    const proceso = spawn(INVOCAR, [nombre, JSON.stringify(args ?? {})], { env: entorno, stdio: ["ignore", "pipe", "inherit"] });
    let salida = "";
    proceso.stdout.setEncoding("utf8");
    proceso.stdout.on("data", (t) => (salida += t));
    proceso.on("error", fallo);
    // A command cut short (its home removed as a test ends) prints nothing
    // readable: that is its failure, never an exception of this process.
    proceso.on("close", async (codigo) => {
      try {
        const [respuesta, ...eventos] = salida.trimEnd().split("\n");
        for (const linea of eventos) {
          const { evento, datos } = JSON.parse(linea);
          await alEvento(evento, datos);
        }
        const valor = JSON.parse(respuesta);
        if (codigo === 0) listo(valor);
        else fallo(valor);
      } catch (error) {
        fallo(`${nombre} sin respuesta legible (código ${codigo}): ${error.message}`);
      }
    });
  });
}

// `origen` is the server the host's configuration names.
export function hostConInvocar(origen) {
  const hogar = mkdtempSync(join(tmpdir(), "morvasta-host-"));
  const entorno = {
    ...process.env,
    HOME: hogar,
    XDG_CONFIG_HOME: join(hogar, "config"),
    XDG_DATA_HOME: join(hogar, "datos"),
    COMPUTERNAME: "Caja de prueba",
  };
  const carpeta = join(hogar, "config", "work.brenik.morvasta");
  mkdirSync(carpeta, { recursive: true });
  const archivo = join(carpeta, "configuracion.json");
  writeFileSync(archivo, JSON.stringify({ urlBackend: origen }));

  const respuestas = [];
  let emitir = async () => {};
  const guion = {
    listar_telefonos: () => [],
    ritmo_vigilante: () => null,
    buscar_actualizacion: () => null,
    diario_registrar: () => null,
  };
  for (const nombre of POR_EL_HOST) {
    guion[nombre] = async (args) => {
      try {
        const valor = await correr(entorno, nombre, args, (e, d) => emitir(e, d));
        respuestas.push(JSON.stringify(valor));
        return valor;
      } catch (error) {
        respuestas.push(JSON.stringify(error));
        throw error;
      }
    };
  }
  return {
    guion,
    // Every answer and error text the page received from these commands.
    respuestas,
    // The page's emitter, once the bridge is installed.
    conEmisor: (fn) => (emitir = fn),
    configuracion: () => JSON.parse(readFileSync(archivo, "utf8")),
    borrar: () => rmSync(hogar, { recursive: true, force: true }),
  };
}
