// The session's calls: through the host's session commands in the desktop
// window (the host keeps the token), through the back end's routes in a
// browser (its cookie carries the session); the rest through pedirApi on both.
import { adelantarComando, invocarComando, pedirApi } from "../api";
import { ErrorApi, escucharAvisosDeError, esObjeto } from "../errores";
import { vaciarPlanos } from "../equipos/planos";
import { escuchar, esEscritorio } from "../host";
import { segmento } from "../rutas";
import { leerNegocio, type MarcaDeBloqueo, type Negocio, type PoliticaDeCobranza } from "./negocio";
import {
  leerEstadoSesion,
  leerRespuestaDeEntrada,
  leerSesion,
  soloDigitos,
  type EstadoSesion,
  type RespuestaDeEntrada,
  type Sesion,
} from "./sesion";

const normalizarCorreo = (correo: string) => correo.trim().toLowerCase();

// A refusal that is not a closed session (the host's own configuration
// failure, a 403) will not heal by retrying: it goes to sign-in with its
// message instead of an offline window that retries for ever.
function sinSesionPor(error: ErrorApi): EstadoSesion | null {
  if (error.tipo === "sesion") return { estado: "sin-sesion" };
  if (error.tipo === "rechazado") return { estado: "sin-sesion", mensaje: error.mensaje };
  return null;
}

// The desktop window's first session check, sent as the page starts so the
// host answers while the first screen is being built; the first
// consultarSesion takes it instead of asking again.
let consultaAdelantada: (() => Promise<unknown>) | null = null;

export function adelantarConsultaDeSesion(): void {
  if (esEscritorio() && consultaAdelantada === null) consultaAdelantada = adelantarComando("sesion_actual");
}

// Never fails: every failure is a state of its own.
export async function consultarSesion(): Promise<EstadoSesion> {
  if (esEscritorio()) {
    const adelantada = consultaAdelantada;
    consultaAdelantada = null;
    try {
      return leerEstadoSesion(await (adelantada === null ? invocarComando("sesion_actual") : adelantada()));
    } catch (falla) {
      return (falla instanceof ErrorApi && sinSesionPor(falla)) || { estado: "sin-conexion", sesionGuardada: true };
    }
  }
  try {
    return { estado: "activa", sesion: leerSesion(await pedirApi("/api/auth/yo")) };
  } catch (falla) {
    return (falla instanceof ErrorApi && sinSesionPor(falla)) || { estado: "sin-conexion", sesionGuardada: false };
  }
}

export async function entrar(correo: string, clave: string, negocioId?: string): Promise<RespuestaDeEntrada> {
  const limpio = normalizarCorreo(correo);
  if (esEscritorio()) {
    return leerRespuestaDeEntrada(
      await invocarComando("iniciar_sesion", { correo: limpio, clave, negocioId: negocioId ?? null }),
    );
  }
  const cuerpo: Record<string, unknown> = { correo: limpio, clave, tipo: "web" };
  if (negocioId !== undefined) cuerpo.negocioId = negocioId;
  return leerRespuestaDeEntrada(await pedirApi("/api/auth/entrar", "POST", cuerpo));
}

export async function registrarNegocio(datos: Record<string, unknown>): Promise<Sesion> {
  if (esEscritorio()) return leerSesion(await invocarComando("registrar_negocio", { datos }));
  return leerSesion(await pedirApi("/api/registro", "POST", { ...datos, tipo: "web" }));
}

// The map plans belong to the business being left.
export async function cambiarDeNegocio(negocioId: string): Promise<Sesion> {
  vaciarPlanos();
  if (esEscritorio()) return leerSesion(await invocarComando("cambiar_negocio", { negocioId }));
  return leerSesion(await pedirApi("/api/auth/cambiar-negocio", "POST", { negocioId }));
}

// In the desktop window a failure means the host could not remove the saved
// token: the caller must show it and stay signed in. In a browser the cookie
// is the server's to end, and a failure there is ignored.
export async function salirDeLaSesion(): Promise<void> {
  vaciarPlanos();
  if (esEscritorio()) {
    await invocarComando("cerrar_sesion");
    return;
  }
  await pedirApi("/api/auth/salir", "POST", {}).catch(() => {});
}

export async function verificarCorreo(codigo: string): Promise<Sesion> {
  return leerSesion(await pedirApi("/api/auth/verificar-correo", "POST", { codigo: soloDigitos(codigo) }));
}

export async function reenviarCodigo(): Promise<void> {
  await pedirApi("/api/auth/verificar-correo/reenviar", "POST", {});
}

export async function pedirRestablecer(correo: string): Promise<void> {
  await pedirApi("/api/auth/restablecer/pedir", "POST", { correo: normalizarCorreo(correo) });
}

export async function confirmarRestablecer(correo: string, codigo: string, claveNueva: string): Promise<void> {
  await pedirApi("/api/auth/restablecer/confirmar", "POST", {
    correo: normalizarCorreo(correo),
    codigo: soloDigitos(codigo),
    claveNueva,
  });
}

export async function cambiarClave(claveActual: string, claveNueva: string): Promise<void> {
  await pedirApi("/api/auth/clave", "POST", { claveActual, claveNueva });
}

export async function listarSesiones(): Promise<unknown[]> {
  const respuesta = await pedirApi("/api/auth/sesiones");
  return Array.isArray(respuesta) ? respuesta : [];
}

export async function cerrarOtraSesion(id: string): Promise<void> {
  await pedirApi(`/api/auth/sesiones/${segmento(id)}`, "DELETE");
}

// The download page of the version the server requires.
export async function versionDelServidor(): Promise<{ url?: unknown }> {
  const respuesta = await pedirApi("/api/escritorio/version");
  return esObjeto(respuesta) ? respuesta : {};
}

// The business record answers bare; a {negocio} wrapper is read too.
function negocioDe(respuesta: unknown): Negocio {
  return leerNegocio(esObjeto(respuesta) && esObjeto(respuesta.negocio) ? respuesta.negocio : respuesta);
}

export async function obtenerNegocio(): Promise<Negocio> {
  return negocioDe(await pedirApi("/api/negocio"));
}

export async function guardarNegocio(cambios: Record<string, unknown>): Promise<Negocio> {
  return negocioDe(await pedirApi("/api/negocio", "PATCH", cambios));
}

export async function guardarMarca(marca: MarcaDeBloqueo): Promise<Negocio> {
  return negocioDe(await pedirApi("/api/negocio/marca", "PUT", marca));
}

export async function guardarCobranza(politica: PoliticaDeCobranza): Promise<Negocio> {
  return negocioDe(await pedirApi("/api/negocio/cobranza", "PUT", politica));
}

export async function subirLogo(tipo: string, datos: string): Promise<void> {
  await pedirApi("/api/negocio/logo", "PUT", { tipo, datos });
}

export async function borrarLogo(): Promise<void> {
  await pedirApi("/api/negocio/logo", "DELETE");
}

// One 401 in the desktop window is heard twice (the host's event and the
// request layer's signal); whoever listens must not mind.
export function alVencerSesion(alVencer: () => void): () => void {
  const dejarDeOir = escucharAvisosDeError((senal) => {
    if (senal === "sesion-vencida") alVencer();
  });
  const soltarEvento = esEscritorio() ? escuchar("sesion-vencida", () => alVencer()) : () => {};
  return () => {
    dejarDeOir();
    soltarEvento();
  };
}
