// A fake of the object the desktop host injects, for driving the desktop road
// in Chromium. It keeps the host's contract (replies as one JSON envelope, a
// failure as the bare error text, events through __emitir) and sends every call
// to this process: a command answers by the test's script, or peticion_api is
// forwarded to a real server as the host would send it.

const SHIM = `(() => {
  "use strict";
  const enviar = (mensaje) =>
    window.__puenteDePrueba(JSON.stringify(mensaje)).then((texto) => {
      const sobre = JSON.parse(texto);
      if (sobre.ok) return sobre.valor;
      throw sobre.error;
    });
  const oyentes = new Map();
  const internos = {
    invocar(nombre, args) {
      return enviar({ op: "invocar", nombre: String(nombre), args: args === undefined ? {} : args });
    },
    escuchar(evento, fn) {
      const nombre = String(evento);
      let lista = oyentes.get(nombre);
      if (!lista) { lista = new Set(); oyentes.set(nombre, lista); }
      const entrada = { fn };
      lista.add(entrada);
      return Promise.resolve(() => { lista.delete(entrada); });
    },
    ventana(operacion) {
      return enviar({ op: "ventana", accion: String(operacion) }).then(() => undefined);
    },
    __emitir(nombre, textoJson) {
      const lista = oyentes.get(nombre);
      if (!lista) return;
      const datos = JSON.parse(textoJson);
      for (const entrada of [...lista]) {
        try { entrada.fn(datos); } catch (e) { setTimeout(() => { throw e; }); }
      }
    },
  };
  Object.defineProperty(window, "__MORVASTA_INTERNOS__", {
    value: Object.freeze(internos), writable: false, configurable: false, enumerable: false,
  });
})();`;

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
  await pagina.addInitScript(SHIM);
  return {
    llamadas,
    ventana,
    de: (nombre) => llamadas.filter((l) => l.nombre === nombre).map((l) => l.args),
    emitir: (evento, datos) =>
      pagina.evaluate(([e, t]) => window.__MORVASTA_INTERNOS__.__emitir(e, t), [evento, JSON.stringify(datos ?? null)]),
  };
}
