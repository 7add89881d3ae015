// The people of the business: their record as read from the back end, and
// the users' routes.
import { pedirApi } from "./api";
import { esObjeto } from "./errores";
import { segmento } from "./rutas";
import { leerRol, type Rol } from "./sesion/sesion";

export interface Usuario {
  id: string;
  nombre: string;
  correo: string;
  rol: Rol;
  activo: boolean;
  ultimoIngresoAt: string | null;
  cuentaExistente?: true;
}

const texto = (v: unknown) => (typeof v === "string" ? v : "");

export function leerUsuario(valor: unknown): Usuario {
  const u = esObjeto(valor) ? valor : {};
  const usuario: Usuario = {
    id: texto(u.id),
    nombre: texto(u.nombre),
    correo: texto(u.correo),
    rol: leerRol(u.rol),
    activo: u.activo !== false,
    ultimoIngresoAt: typeof u.ultimoIngresoAt === "string" ? u.ultimoIngresoAt : null,
  };
  if (u.cuentaExistente === true) usuario.cuentaExistente = true;
  return usuario;
}

export async function listarUsuarios(): Promise<Usuario[]> {
  const r = await pedirApi("/api/usuarios");
  const lista = Array.isArray(r) ? r : esObjeto(r) && Array.isArray(r.items) ? r.items : [];
  return lista.map(leerUsuario);
}

interface DatosDeUsuario {
  nombre: string;
  correo: string;
  rol: Rol;
  clave: string;
}

export async function crearUsuario(datos: DatosDeUsuario): Promise<Usuario> {
  return leerUsuario(
    await pedirApi("/api/usuarios", "POST", {
      nombre: datos.nombre.trim(),
      correo: datos.correo.trim().toLowerCase(),
      rol: datos.rol,
      clave: datos.clave,
    }),
  );
}

// Exactly one change per request.
export type CambioDeUsuario = { rol: Rol } | { activo: boolean } | { clave: string };

export async function cambiarUsuario(id: string, cambio: CambioDeUsuario): Promise<Usuario> {
  return leerUsuario(await pedirApi(`/api/usuarios/${segmento(id)}`, "PATCH", cambio));
}
