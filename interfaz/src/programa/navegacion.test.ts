import { expect, it } from "vitest";
import { leerSesion } from "../peticiones/sesion/sesion";
import { leerEquipo } from "../peticiones/equipos/equipo";
import { seccionDeVista, seccionesPermitidas, vistaDeSeccion, type Vista } from "./navegacion";

const con = (...permisos: string[]) => leerSesion({ permisos });

it.each([
  ["sin sesión", null, ["equipos"]],
  ["solo clientes.ver", con("clientes.ver"), ["cobros", "clientes"]],
  ["solo equipos.ver", con("equipos.ver"), ["equipos"]],
  ["ambos", con("clientes.ver", "equipos.ver"), ["equipos", "cobros", "clientes"]],
  ["ninguno", con(), []],
])("secciones %s", (_caso, sesion, esperadas) => {
  expect(seccionesPermitidas(sesion)).toStrictEqual(esperadas);
});

it.each<[Vista, string | null]>([
  [{ en: "tablero" }, "equipos"],
  [{ en: "ubicacion", equipo: leerEquipo({ id: "e1" }) }, "equipos"],
  [{ en: "credito", creditoId: "c1" }, "cobros"],
  [{ en: "reportes" }, "cobros"],
  [{ en: "cliente", clienteId: "k1" }, "clientes"],
  [{ en: "ajustes" }, null],
])("seccionDeVista(%j) = %s", (vista, seccion) => {
  expect(seccionDeVista(vista)).toBe(seccion);
});

it.each([
  ["equipos", "tablero"],
  ["cobros", "cobros"],
  ["clientes", "clientes"],
] as const)("vistaDeSeccion(%s)", (seccion, en) => {
  expect(vistaDeSeccion(seccion)).toStrictEqual({ en });
});
