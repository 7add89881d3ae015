import { expect, it } from "vitest";
import { leerSesion } from "../peticiones/sesion/sesion";
import { seccionInicialDeAjustes, seccionesDeAjustes } from "./secciones";

const con = (...permisos: string[]) => leerSesion({ permisos });

it.each([
  ["sin sesión", null, ["programa"]],
  ["sin permisos", con(), ["mi-cuenta", "programa"]],
  ["negocio.editar", con("negocio.editar"), ["negocio", "marca", "cobranza", "mi-cuenta", "programa"]],
  ["usuarios y rescate", con("negocio.cuentasRescate", "usuarios.gestionar"), ["usuarios", "cuentas-rescate", "mi-cuenta", "programa"]],
])("ajustes %s", (_caso, sesion, esperadas) => {
  expect(seccionesDeAjustes(sesion)).toStrictEqual(esperadas);
});

it.each([
  [con("negocio.editar"), "marca", "marca"],
  [con(), "marca", "mi-cuenta"],
  [null, "mi-cuenta", "programa"],
  [con("usuarios.gestionar"), undefined, "usuarios"],
] as const)("sección inicial de ajustes %#", (sesion, pedida, esperada) => {
  expect(seccionInicialDeAjustes(sesion, pedida)).toBe(esperada);
});
