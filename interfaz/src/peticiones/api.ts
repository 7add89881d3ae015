// The one request function, through the host in the desktop window and
// straight to the back end in a browser, and the host-command wrapper that
// speaks in ErrorApi.
import { ErrorApi, MENSAJE_TIEMPO_AGOTADO, aErrorApi, avisarError, errorDeRespuesta } from "./errores";
import { ORIGEN_BACKEND, SITIO_WEB } from "./configuracion";
import { esEscritorio, llamarHost } from "./host";

// The host's time limits for the page's requests, the long one for the
// portfolio import and the collection-policy save (the drift check holds
// them to the host's).
const LIMITE_MS = 15_000;
const LIMITE_LARGO_MS = 120_000;
const RUTAS_LARGAS = new Set(["/api/importar/creditos", "/api/negocio/cobranza"]);

export function limiteDeTiempo(ruta: string): number {
  const camino = ruta.split(/[?#]/, 1)[0]!.replace(/\/+$/, "");
  return RUTAS_LARGAS.has(camino) ? LIMITE_LARGO_MS : LIMITE_MS;
}

// A write that ran into the time limit may have been carried out: the user is
// told to check before repeating it, instead of "no connection".
export function errorSinRespuesta(metodo: string, transcurrido: number, limite: number): ErrorApi {
  if (metodo.toUpperCase() !== "GET" && transcurrido >= limite - 500) {
    return new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado", mensaje: MENSAJE_TIEMPO_AGOTADO });
  }
  return new ErrorApi({ tipo: "sin-conexion" });
}

export function urlEnNavegador(ruta: string, host: string = location.hostname): string {
  return host === SITIO_WEB ? ORIGEN_BACKEND + ruta : ruta;
}

interface RespuestaApi {
  estado?: unknown;
  cuerpo?: unknown;
}

function leerCuerpo(estado: number, texto: string): unknown {
  if (estado < 200 || estado >= 300) {
    const error = errorDeRespuesta(estado, texto);
    avisarError(error);
    throw error;
  }
  if (texto.trim() === "") return undefined;
  try {
    return JSON.parse(texto);
  } catch {
    throw new ErrorApi({ tipo: "servidor", estadoHttp: estado });
  }
}

async function porElHost(ruta: string, metodo: string, cuerpo: unknown, tieneCuerpo: boolean, limite: number) {
  const inicio = Date.now();
  let respuesta: RespuestaApi;
  try {
    respuesta = await llamarHost<RespuestaApi>("peticion_api", {
      ruta,
      metodo,
      cuerpo: tieneCuerpo ? JSON.stringify(cuerpo) : null,
    });
  } catch (falla) {
    let error = aErrorApi(falla);
    if (error.tipo === "sin-conexion") error = errorSinRespuesta(metodo, Date.now() - inicio, limite);
    avisarError(error);
    throw error;
  }
  const estado = typeof respuesta?.estado === "number" ? respuesta.estado : 0;
  return leerCuerpo(estado, typeof respuesta?.cuerpo === "string" ? respuesta.cuerpo : "");
}

async function porElNavegador(ruta: string, metodo: string, cuerpo: unknown, tieneCuerpo: boolean, limite: number) {
  const inicio = Date.now();
  const corte = new AbortController();
  let agotado = false;
  const reloj = setTimeout(() => {
    agotado = true;
    corte.abort();
  }, limite);
  let estado: number;
  let texto: string;
  try {
    const cabeceras: Record<string, string> = { "X-Morvasta": "1" };
    if (tieneCuerpo) cabeceras["Content-Type"] = "application/json";
    const respuesta = await fetch(urlEnNavegador(ruta), {
      method: metodo,
      credentials: "include",
      headers: cabeceras,
      body: tieneCuerpo ? JSON.stringify(cuerpo) : undefined,
      signal: corte.signal,
    });
    estado = respuesta.status;
    texto = await respuesta.text();
  } catch {
    // Neither outcome carries a signal, so nothing is broadcast here.
    throw agotado
      ? errorSinRespuesta(metodo, Math.max(Date.now() - inicio, limite), limite)
      : new ErrorApi({ tipo: "sin-conexion" });
  } finally {
    clearTimeout(reloj);
  }
  return leerCuerpo(estado, texto);
}

// Without `cuerpo` no body is sent; a given null travels as the JSON text null.
export function pedirApi<T = unknown>(ruta: string, metodo = "GET", cuerpo?: unknown): Promise<T | undefined> {
  const camino = esEscritorio() ? porElHost : porElNavegador;
  return camino(ruta, metodo, cuerpo, cuerpo !== undefined, limiteDeTiempo(ruta)) as Promise<T | undefined>;
}

export function invocarComando<T>(nombre: string, args: Record<string, unknown> = {}): Promise<T> {
  return enErrorApi(llamarHost<T>(nombre, args));
}

// Sends a host command now and hands its outcome over later, as
// invocarComando would have given it. A failure is broadcast only when the
// outcome is taken, so listeners set up in between still hear its signal.
export function adelantarComando<T>(nombre: string, args: Record<string, unknown> = {}): () => Promise<T> {
  const llamada = llamarHost<T>(nombre, args);
  llamada.catch(() => {}); // not unhandled: the taker sees it
  return () => enErrorApi(llamada);
}

async function enErrorApi<T>(llamada: Promise<T>): Promise<T> {
  try {
    return await llamada;
  } catch (falla) {
    const error = aErrorApi(falla);
    avisarError(error);
    throw error;
  }
}
