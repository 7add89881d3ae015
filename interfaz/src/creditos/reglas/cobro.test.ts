import { expect, it } from "vitest";
import { leerAcciones } from "../../peticiones/creditos/acciones";
import { avisosDeAcciones, codigosDeDesbloqueo, modoDeLiquidacion } from "./cobro";

it.each<[string, { saldo: number; cargoNoDevengado: number; montoParaLiquidar: number } | null, string]>([
  ["hay que cobrar", { saldo: 9000, cargoNoDevengado: 1000, montoParaLiquidar: 8000 }, "cobrar"],
  ["todo pagado pero queda cargo por perdonar", { saldo: 1000, cargoNoDevengado: 1000, montoParaLiquidar: 0 }, "sin-cobrar"],
  ["nada", { saldo: 0, cargoNoDevengado: 0, montoParaLiquidar: 0 }, "nada"],
  ["sin cotización", null, "nada"],
])("modoDeLiquidacion: %s", (_caso, liquidacion, modo) => {
  expect(modoDeLiquidacion(liquidacion)).toBe(modo);
});

const BIEN_VARIOS =
  "Los equipos se desbloquean solos en unos segundos si tienen internet. Si alguno no tiene, dictale el código de ESE teléfono: el de uno no sirve en otro.";
const BIEN_UNO = "El equipo se desbloquea solo en unos segundos si tiene internet. Si no tiene, dictale este código.";
const BIEN_SIN = "El equipo se desbloquea solo en unos segundos.";
const REBLOQUEO = "El crédito volvió a quedar en mora y el equipo se volvió a bloquear.";
const SUGERIR_BLOQUEO = "El crédito volvió a quedar en mora. Si corresponde, podés bloquear el equipo.";
const SUGERIR_DESBLOQUEO = "El equipo sigue bloqueado, pero no por mora. Si ya corresponde, desbloquealo.";
const LIBERAR = "Terminó de pagar. Cuando quieras, liberá el equipo: el teléfono pasa a ser suyo.";

it.each<[string, unknown, [string, string][], [string, string, string][]]>([
  ["nada", undefined, [], []],
  ["un código del crédito", { desbloqueo: { codigo: "12345678" } }, [[BIEN_UNO, "bien"]], [["", "", "1234 5678"]]],
  ["un código con su forma", { desbloqueo: { codigo: "12345678", formateado: "12-34-56-78" } }, [[BIEN_UNO, "bien"]], [["", "", "12-34-56-78"]]],
  [
    "un código por equipo",
    { desbloqueo: { codigos: [{ deviceId: "e1", equipo: "Moto", codigo: "11112222" }, { deviceId: "e2", equipo: "Galaxy", codigo: "33334444" }] } },
    [[BIEN_VARIOS, "bien"]],
    [["e1", "Moto", "1111 2222"], ["e2", "Galaxy", "3333 4444"]],
  ],
  ["desbloqueo sin códigos", { desbloqueo: { commandIds: ["k1"] } }, [[BIEN_SIN, "bien"]], []],
  [
    "todo a la vez, en su orden",
    { sugerirLiberar: true, sugerirDesbloquear: true, sugerirBloquear: true, bloqueo: { commandIds: ["k2"] }, desbloqueo: {} },
    [[BIEN_SIN, "bien"], [REBLOQUEO, "atencion"], [SUGERIR_BLOQUEO, "atencion"], [SUGERIR_DESBLOQUEO, "info"], [LIBERAR, "bien"]],
    [],
  ],
])("%s", (_caso, respuesta, avisos, codigos) => {
  const acciones = leerAcciones(respuesta);
  expect(avisosDeAcciones(acciones).map((a) => [a.texto, a.tono])).toStrictEqual(avisos);
  expect(codigosDeDesbloqueo(acciones).map((c) => [c.deviceId, c.equipo, c.formateado])).toStrictEqual(codigos);
});
