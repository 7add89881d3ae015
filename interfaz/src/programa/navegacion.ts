// What the window can show: its sections, the settings sections, and the view
// (`Vista`) that fills its body.
import type { Equipo } from "../peticiones/equipos/equipo";
import type { VistaDeAlta } from "../telefonos/alta/vistas";
import type { SeccionAjustes } from "../ajustes/secciones";
import { tienePermiso, type Permiso, type Sesion } from "../peticiones/sesion/sesion";

export type Seccion = "equipos" | "cobros" | "clientes";

export const SECCIONES: readonly { valor: Seccion; texto: string }[] = [
  { valor: "equipos", texto: "Equipos" },
  { valor: "cobros", texto: "Cobros" },
  { valor: "clientes", texto: "Clientes" },
];

const PERMISO_DE_SECCION: Record<Seccion, Permiso> = {
  equipos: "equipos.ver",
  cobros: "clientes.ver",
  clientes: "clientes.ver",
};

// Without a session (offline) the phones are all there is.
export function seccionesPermitidas(sesion: Sesion | null): Seccion[] {
  if (sesion === null) return ["equipos"];
  return SECCIONES.map((s) => s.valor).filter((s) => tienePermiso(sesion, PERMISO_DE_SECCION[s]));
}

// Records of the views the window routes to; those of views still to come
// are carried without being read here.
export type Vista =
  | { en: "tablero" }
  | VistaDeAlta
  | { en: "ubicacion"; equipo: Equipo }
  | { en: "ajustes"; seccion?: SeccionAjustes; volverA?: Vista }
  | { en: "cobros" }
  | { en: "credito"; creditoId: string; volverA?: Vista }
  | { en: "nuevo-credito"; clienteId?: string; volverA?: Vista }
  | { en: "importar" }
  | { en: "reportes" }
  | { en: "clientes" }
  | { en: "cliente"; clienteId: string; volverA?: Vista };

export function seccionDeVista(vista: Vista): Seccion | null {
  switch (vista.en) {
    case "cobros":
    case "credito":
    case "nuevo-credito":
    case "importar":
    case "reportes":
      return "cobros";
    case "clientes":
    case "cliente":
      return "clientes";
    case "ajustes":
      return null;
    default:
      return "equipos";
  }
}

export function vistaDeSeccion(seccion: Seccion): Vista {
  if (seccion === "cobros") return { en: "cobros" };
  if (seccion === "clientes") return { en: "clientes" };
  return { en: "tablero" };
}

// A running enrolment cannot be left.
export function sePuedeSalir(vista: Vista): boolean {
  return vista.en !== "instalando";
}
