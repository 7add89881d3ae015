// Who is signed in, for which business, and what they may do. Every record
// here is built by its reader; nothing from the back end is taken as it comes.
import { esObjeto } from "../errores";
import { leerNegocio, textoNoVacio, type Negocio } from "./negocio";

export type Rol = "DUENO" | "ADMIN" | "VENDEDOR" | "COBRADOR";

const ROLES: Readonly<Record<Rol, string>> = {
  DUENO: "Dueño",
  ADMIN: "Administrador",
  VENDEDOR: "Vendedor",
  COBRADOR: "Cobrador",
};

// An unknown role gets the fewest rights.
export function leerRol(valor: unknown): Rol {
  return typeof valor === "string" && Object.hasOwn(ROLES, valor) ? (valor as Rol) : "COBRADOR";
}

// A role the interface does not know is shown as it came.
export function etiquetaDeRol(id: string): string {
  return Object.hasOwn(ROLES, id) ? ROLES[id as Rol] : id;
}

const PERMISOS = [
  "equipos.ver",
  "equipos.alta",
  "equipos.ordenes",
  "equipos.liberar",
  "equipos.renombrar",
  "clientes.ver",
  "clientes.editar",
  "creditos.crear",
  "creditos.editar",
  "creditos.anular",
  "creditos.importar",
  "pagos.registrar",
  "pagos.anular",
  "ajustes.credito",
  "gestiones.registrar",
  "reportes.ver",
  "caja.propia",
  "negocio.editar",
  "negocio.cuentasRescate",
  "usuarios.gestionar",
] as const;

export type Permiso = (typeof PERMISOS)[number];

interface UsuarioDeSesion {
  id: string;
  nombre: string;
  correo: string;
  rol: Rol;
}

export interface NegocioDelUsuario {
  id: string;
  nombre: string;
  rol: Rol;
}

export interface NegocioDeSesion extends NegocioDelUsuario {
  actual: boolean;
}

export interface Sesion {
  usuario: UsuarioDeSesion;
  negocio: Negocio;
  permisos: Permiso[];
  negocios: NegocioDeSesion[];
}

export type EstadoSesion =
  | { estado: "activa"; sesion: Sesion }
  | { estado: "sin-conexion"; sesionGuardada: boolean }
  // `mensaje` says why, when the check was refused for a reason other than a closed session.
  | { estado: "sin-sesion"; mensaje?: string };

export type RespuestaDeEntrada = Sesion | { elegirNegocio: true; negocios: NegocioDelUsuario[] };

const texto = (valor: unknown): string => (typeof valor === "string" ? valor : "");

function leerNegociosDelUsuario(valor: unknown): NegocioDelUsuario[] {
  if (!Array.isArray(valor)) return [];
  return valor.flatMap((n) =>
    esObjeto(n) && typeof n.id === "string" && n.id !== ""
      ? [{ id: n.id, nombre: textoNoVacio(n.nombre) ?? "Negocio sin nombre", rol: leerRol(n.rol) }]
      : [],
  );
}

export function leerSesion(respuesta: unknown): Sesion {
  const r = esObjeto(respuesta) ? respuesta : {};
  const u = esObjeto(r.usuario) ? r.usuario : {};
  const usuario: UsuarioDeSesion = { id: texto(u.id), nombre: texto(u.nombre), correo: texto(u.correo), rol: leerRol(u.rol) };
  const negocio = leerNegocio(r.negocio);
  const conocidos: readonly string[] = PERMISOS;
  const permisos = Array.isArray(r.permisos)
    ? r.permisos.filter((p): p is Permiso => typeof p === "string" && conocidos.includes(p))
    : [];
  const validos = leerNegociosDelUsuario(r.negocios);
  const negocios =
    validos.length > 0
      ? validos.map((n) => ({ ...n, actual: n.id === negocio.id }))
      : [{ id: negocio.id, nombre: negocio.nombre, rol: usuario.rol, actual: true }];
  return { usuario, negocio, permisos, negocios };
}

export function esEleccionDeNegocio(r: RespuestaDeEntrada): r is { elegirNegocio: true; negocios: NegocioDelUsuario[] } {
  return "elegirNegocio" in r;
}

export function leerRespuestaDeEntrada(respuesta: unknown): RespuestaDeEntrada {
  if (esObjeto(respuesta) && respuesta.elegirNegocio === true) {
    const negocios = leerNegociosDelUsuario(respuesta.negocios);
    if (negocios.length > 0) return { elegirNegocio: true, negocios };
  }
  return leerSesion(respuesta);
}

export function leerEstadoSesion(respuesta: unknown): EstadoSesion {
  const r = esObjeto(respuesta) ? respuesta : {};
  if (r.estado === "activa" && "sesion" in r) return { estado: "activa", sesion: leerSesion(r.sesion) };
  if (r.estado === "sin-conexion") return { estado: "sin-conexion", sesionGuardada: r.sesionGuardada !== false };
  return { estado: "sin-sesion" };
}

export function tienePermiso(sesion: Sesion | null | undefined, nombre: Permiso): boolean {
  return sesion !== null && sesion !== undefined && sesion.permisos.includes(nombre);
}

export function soloDigitos(texto: string): string {
  return texto.replace(/[^0-9]/g, "");
}

// The session with its business record replaced by a saved one; the name in
// the list of the user's businesses follows it.
export function conNegocio(sesion: Sesion, negocio: Negocio): Sesion {
  return {
    ...sesion,
    negocio,
    negocios: sesion.negocios.map((n) => (n.id === negocio.id ? { ...n, nombre: negocio.nombre } : n)),
  };
}
