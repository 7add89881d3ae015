// Test helpers of the settings: a session to edit and a scripted back end on
// the browser road that keeps every request it gets.
import { vi } from "vitest";
import { leerSesion, type Sesion } from "../peticiones/sesion/sesion";

export const TODOS_LOS_AJUSTES = ["negocio.editar", "usuarios.gestionar", "negocio.cuentasRescate"];

export function sesionDePrueba(negocio: Record<string, unknown> = {}, permisos = TODOS_LOS_AJUSTES): Sesion {
  return leerSesion({
    usuario: { id: "u1", nombre: "Ana Pérez", correo: "ana@tienda.hn", rol: "DUENO" },
    negocio: { id: "n1", nombre: "Celulares Centro", pais: "HN", ...negocio },
    permisos,
  });
}

export interface PedidoDePrueba {
  metodo: string;
  ruta: string;
  cuerpo: unknown;
}

type Contestar = (cuerpo: unknown) => { estado?: number; cuerpo?: unknown } | Promise<{ estado?: number; cuerpo?: unknown }>;

// `rutas` maps "METHOD /api/route" to its answer; anything else is a 404.
export function servidorFalso(rutas: Record<string, Contestar>) {
  const pedidos: PedidoDePrueba[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const metodo = init.method ?? "GET";
      const cuerpo = init.body === undefined ? undefined : JSON.parse(String(init.body));
      pedidos.push({ metodo, ruta: url, cuerpo });
      const contestar = rutas[`${metodo} ${url}`];
      const r = contestar === undefined ? { estado: 404, cuerpo: { error: "no_encontrado" } } : await contestar(cuerpo);
      // A 204 may carry no body at all, not even an empty one.
      return new Response(r.cuerpo === undefined ? null : JSON.stringify(r.cuerpo), { status: r.estado ?? 200 });
    }),
  );
  return { pedidos, de: (clave: string) => pedidos.filter((p) => `${p.metodo} ${p.ruta}` === clave) };
}
