// The users' routes, read through their record.
import { pedirApi } from "../peticiones/api";
import { esObjeto } from "../peticiones/errores";
import { segmento } from "../peticiones/rutas";
import type { Rol } from "../sesion/sesion";
import { leerUsuario, type Usuario } from "./usuarios";

export async function listarUsuarios(): Promise<Usuario[]> {
  const r = await pedirApi("/api/usuarios");
  const lista = Array.isArray(r) ? r : esObjeto(r) && Array.isArray(r.items) ? r.items : [];
  return lista.map(leerUsuario);
}

export interface DatosDeUsuario {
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
