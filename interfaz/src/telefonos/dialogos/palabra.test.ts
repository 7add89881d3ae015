import { expect, it } from "vitest";
import { confirmaLiberacion, palabraDeLiberacion } from "./palabra";

it.each([
  ["nombre propio", { nombre: "Señora Núñez", nombrePropio: true, serial: "R58N70ABCDEF" }, "Señora Núñez", true],
  ["sin nombre: los seis últimos de la serie", { nombre: "R58N70ABCDEF", nombrePropio: false, serial: "R58N70ABCDEF" }, "ABCDEF", false],
  ["una serie de cinco da los cinco", { nombre: "R58N7", nombrePropio: false, serial: "R58N7" }, "R58N7", false],
  ["una serie corta: el nombre", { nombre: "R58", nombrePropio: false, serial: "R58" }, "R58", true],
  ["sin serie: el nombre (la cola del id)", { nombre: "abcdef", nombrePropio: false, serial: null }, "abcdef", true],
])("la palabra: %s", (_caso, equipo, palabra, esNombre) => {
  expect(palabraDeLiberacion(equipo)).toStrictEqual({ palabra, esNombre });
});

it.each([
  ["senora nunez", "Señora Núñez", true],
  ["  SEÑORA NÚÑEZ ", "Señora Núñez", true],
  ["señora nuñe", "Señora Núñez", false],
  ["abcdef", "ABCDEF", true],
  ["", "", false],
  ["   ", " ", false],
])("«%s» confirma «%s»: %s", (escrito, palabra, esperado) => {
  expect(confirmaLiberacion(escrito, palabra)).toBe(esperado);
});
