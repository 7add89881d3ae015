// A fake host for driving the desktop road in Chromium. The page runs the
// host's real injected script (replies as one JSON envelope, a failure as the
// bare error text, events through __emitir); every message it posts comes to
// this process, where a command answers by the test's script, or peticion_api
// is forwarded to a real server as the host would send it.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { RAIZ } from "./banco.mjs";

// The host's own page-side script, as the web-view layer assembles it over
// WebKit's channel, with a message handler that reaches this process
// instead of WebKit's.
function guionDelHost() {
  const cabecera = readFileSync(join(RAIZ, "..", "src", "ventana", "puente_js.hpp"), "utf8");
  const pieza = (nombre) => {
    const texto = new RegExp(`${nombre} = R"JS\\(([\\s\\S]*?)\\)JS"`).exec(cabecera)?.[1];
    if (texto === undefined) throw new Error(`no se encontró ${nombre} en puente_js.hpp`);
    return texto;
  };
  const guion = pieza("PUENTE_ANTES_DEL_CANAL") + pieza("CANAL_WEBKIT") + pieza("PUENTE_DESPUES_DEL_CANAL");
  const manejador =
    "window.webkit = { messageHandlers: { morvasta: { postMessage: (texto) => window.__puenteDePrueba(texto) } } };";
  return `${manejador}\n${guion}`;
}

// What the host sends with a proxied request (signed in: the bearer token).
async function reenviar(origen, token, { ruta, metodo, cuerpo }) {
  const cabeceras = { "X-Morvasta": "1", "X-Morvasta-Version": "2.2.0", "User-Agent": "Morvasta-Escritorio/2.2.0" };
  if (token) cabeceras.Authorization = `Bearer ${token}`;
  if (typeof cuerpo === "string") cabeceras["Content-Type"] = "application/json";
  let respuesta;
  try {
    respuesta = await fetch(origen + ruta, {
      method: metodo || "GET",
      headers: cabeceras,
      body: typeof cuerpo === "string" ? cuerpo : undefined,
      redirect: "manual",
      signal: AbortSignal.timeout(15_000),
    });
  } catch {
    throw "sin-conexion";
  }
  return { estado: respuesta.status, cuerpo: await respuesta.text() };
}

// guion: { nombre: (args) => value, or throw the host's error text }.
export async function instalarPuenteFalso(pagina, { guion = {}, reenviarA = null, token = null } = {}) {
  const llamadas = [];
  const ventana = [];
  await pagina.exposeBinding("__puenteDePrueba", async (_fuente, texto) => {
    const mensaje = JSON.parse(texto);
    try {
      if (mensaje.op === "ventana") {
        ventana.push(mensaje.accion);
        return JSON.stringify({ ok: true, valor: null });
      }
      llamadas.push({ nombre: mensaje.nombre, args: mensaje.args });
      let valor;
      if (mensaje.nombre in guion) valor = await guion[mensaje.nombre](mensaje.args);
      else if (mensaje.nombre === "peticion_api" && reenviarA) valor = await reenviar(reenviarA, token, mensaje.args);
      else throw JSON.stringify({ error: "sin_construir", mensaje: `${mensaje.nombre} todavía no está hecho` });
      return JSON.stringify({ ok: true, valor: valor ?? null });
    } catch (error) {
      return JSON.stringify({ ok: false, error: typeof error === "string" ? error : String(error) });
    }
  });
  await pagina.addInitScript(guionDelHost());
  return {
    llamadas,
    ventana,
    de: (nombre) => llamadas.filter((l) => l.nombre === nombre).map((l) => l.args),
    emitir: (evento, datos) =>
      pagina.evaluate(([e, t]) => window.__MORVASTA_INTERNOS__.__emitir(e, t), [evento, JSON.stringify(datos ?? null)]),
  };
}
