import { expect, it } from "vitest";
import { estadoDelPie } from "./estadoDelPie";

const REVISAR =
  "Revisá el paso de la Depuración USB y el permiso en la pantalla del teléfono. En cuanto conteste, este botón se enciende solo.";

it.each<[boolean, number | null, string, string, boolean]>([
  [false, null, "", `El teléfono todavía no contesta por cable. ${REVISAR}`, false],
  [false, 0, "  ", `El teléfono todavía no contesta por cable. ${REVISAR}`, false],
  [false, null, "El teléfono todavía no se ve por el cable.", `El teléfono todavía no se ve por el cable. ${REVISAR}`, false],
  [true, null, "", "El teléfono ya contesta", true],
  [true, 0, "", "El teléfono ya contesta y no le quedan cuentas puestas", true],
  [true, 1, "", "El teléfono contesta, pero todavía vemos una cuenta puesta. Sacalas antes de Terminar o el alta va a fallar.", false],
  [true, 3, "", "El teléfono contesta, pero todavía vemos 3 cuentas puestas. Sacalas antes de Terminar o el alta va a fallar.", false],
])("contesta %s, cuentas %s, problema %j", (responde, cuentas, problema, texto, listo) => {
  expect(estadoDelPie(responde, cuentas, problema)).toStrictEqual({ texto, listo });
});
