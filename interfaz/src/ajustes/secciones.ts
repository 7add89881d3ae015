// The settings sections, in the menu's order, and which of them a session may open.
import { tienePermiso, type Permiso, type Sesion } from "../peticiones/sesion/sesion";

export type SeccionAjustes = "negocio" | "marca" | "cobranza" | "usuarios" | "cuentas-rescate" | "mi-cuenta" | "programa";

export const SECCIONES_DE_AJUSTES: readonly { valor: SeccionAjustes; texto: string; permiso: Permiso | null }[] = [
  { valor: "negocio", texto: "Negocio", permiso: "negocio.editar" },
  { valor: "marca", texto: "Pantalla de bloqueo", permiso: "negocio.editar" },
  { valor: "cobranza", texto: "Cobranza", permiso: "negocio.editar" },
  { valor: "usuarios", texto: "Usuarios", permiso: "usuarios.gestionar" },
  { valor: "cuentas-rescate", texto: "Cuentas de rescate", permiso: "negocio.cuentasRescate" },
  { valor: "mi-cuenta", texto: "Mi cuenta", permiso: null },
  { valor: "programa", texto: "Este programa", permiso: null },
];

// Offline with a saved session, only this program's own section is left.
export function seccionesDeAjustes(sesion: Sesion | null): SeccionAjustes[] {
  if (sesion === null) return ["programa"];
  return SECCIONES_DE_AJUSTES.filter((s) => s.permiso === null || tienePermiso(sesion, s.permiso)).map((s) => s.valor);
}

export function seccionInicialDeAjustes(sesion: Sesion | null, pedida?: SeccionAjustes): SeccionAjustes {
  const permitidas = seccionesDeAjustes(sesion);
  if (pedida !== undefined && permitidas.includes(pedida)) return pedida;
  return permitidas[0] ?? "programa";
}

export function textoDeSeccion(seccion: SeccionAjustes): string {
  return SECCIONES_DE_AJUSTES.find((s) => s.valor === seccion)?.texto ?? "Ajustes";
}
