// The people of the business: the roles with their explanations, and the
// rule of who may change whom. The server enforces the same rule; this one
// decides what the list offers.
import { compararEnEspanol } from "../kit/ordenEspanol";
import type { Rol } from "../peticiones/sesion/sesion";
import type { Usuario } from "../peticiones/usuarios";

export const ROLES_EN_ORDEN: readonly { rol: Rol; etiqueta: string; explicacion: string }[] = [
  { rol: "DUENO", etiqueta: "Dueño", explicacion: "Todo, también las cuentas de rescate. Maneja a todas las personas del negocio." },
  { rol: "ADMIN", etiqueta: "Administrador", explicacion: "Todo menos las cuentas de rescate. Maneja vendedores y cobradores." },
  { rol: "VENDEDOR", etiqueta: "Vendedor", explicacion: "Da de alta equipos, crea clientes y ventas, cobra." },
  { rol: "COBRADOR", etiqueta: "Cobrador", explicacion: "Ve la cartera, cobra y anota gestiones. No crea ventas." },
];

export function rolesQuePuedeDar(rol: string): Rol[] {
  if (rol === "DUENO") return ROLES_EN_ORDEN.map((r) => r.rol);
  if (rol === "ADMIN") return ["VENDEDOR", "COBRADOR"];
  return [];
}

export interface PermisosSobreUsuario {
  cambiarRol: boolean;
  activarODesactivar: boolean;
  cambiarClave: boolean;
  motivo: string | null;
}

const NADA = { cambiarRol: false, activarODesactivar: false, cambiarClave: false };

export function permisosSobreUsuario(yo: { id: string; rol: string }, objetivo: Usuario, todos: readonly Usuario[]): PermisosSobreUsuario {
  if (objetivo.id === yo.id) return { ...NADA, motivo: "Sos vos. Tu clave se cambia en Mi cuenta." };
  if (yo.rol !== "DUENO" && yo.rol !== "ADMIN") return { ...NADA, motivo: "Solo el dueño o un administrador manejan usuarios." };
  if (yo.rol === "ADMIN" && (objetivo.rol === "DUENO" || objetivo.rol === "ADMIN")) {
    return { ...NADA, motivo: "Solo el dueño cambia a otro dueño o administrador." };
  }
  const duenosActivos = todos.filter((u) => u.rol === "DUENO" && u.activo).length;
  if (objetivo.rol === "DUENO" && objetivo.activo && duenosActivos <= 1) {
    return { ...NADA, cambiarClave: true, motivo: "Es el único dueño activo: el negocio siempre necesita uno." };
  }
  return { cambiarRol: true, activarODesactivar: true, cambiarClave: true, motivo: null };
}

export function correoValido(correo: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]{2,}$/.test(correo.trim());
}

const ORDEN_DE_ROL = (rol: Rol) => ROLES_EN_ORDEN.findIndex((r) => r.rol === rol);
export const nombreVisible = (u: Usuario) => (u.nombre.trim() === "" ? u.correo : u.nombre);

// Active people first, then by role, then by name as Spanish sorts it.
export function ordenarUsuarios(lista: readonly Usuario[]): Usuario[] {
  return [...lista].sort(
    (a, b) =>
      Number(b.activo) - Number(a.activo) ||
      ORDEN_DE_ROL(a.rol) - ORDEN_DE_ROL(b.rol) ||
      compararEnEspanol(nombreVisible(a), nombreVisible(b)),
  );
}
