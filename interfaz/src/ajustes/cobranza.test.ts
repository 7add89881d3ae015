import { describe, expect, it } from "vitest";
import recargos from "../../../servidor/credito/recargos.json";
import { leerCobranza, type PoliticaDeCobranza } from "../peticiones/sesion/negocio";
import {
  ejemploDeRecargo,
  explicacionDelBloqueo,
  formularioAPolitica,
  leerPorcentajeDeRecargo,
  mismaPolitica,
  politicaAFormulario,
  primerDiaDeBloqueo,
  recargoPorcentual,
  textoDiaDeAviso,
  textoHora,
  textoPorcentajeDeRecargo,
  type FormularioCobranza,
} from "./cobranza";

const BASE = leerCobranza({});
const formulario = (cambios: Partial<FormularioCobranza> = {}, clave = "HN"): FormularioCobranza => ({
  ...politicaAFormulario(BASE, clave),
  ...cambios,
});
const problemas = (cambios: Partial<FormularioCobranza>, clave = "HN") =>
  formularioAPolitica(formulario(cambios, clave), clave).problemas;
const politica = (p: Partial<PoliticaDeCobranza>): PoliticaDeCobranza => ({ ...BASE, ...p });

describe("porcentaje de recargo", () => {
  it.each([
    ["5,5", 550],
    ["5.5", 550],
    ["5,05", 505],
    [" 5 % ", 500],
    ["100", 10_000],
    ["0,01", 1],
    ["0", null],
    ["101", null],
    ["100,01", null],
    ["5,555", null],
    ["1000", null],
    ["5,5,5", null],
    ["-5", null],
    ["", null],
  ])("«%s» se lee como %s", (texto, valor) => {
    expect(leerPorcentajeDeRecargo(texto)).toBe(valor);
  });

  it.each([
    [550, "HN", "5.5"],
    [550, "CR", "5,5"],
    [505, "CR", "5,05"],
    [500, "CR", "5"],
    [10_000, "HN", "100"],
    [1, "CR", "0,01"],
  ])("%i centésimos con %s se escriben %s", (valor, clave, texto) => {
    expect(textoPorcentajeDeRecargo(valor, clave)).toBe(texto);
  });

  it("ida y vuelta en todo el rango", () => {
    for (let valor = 1; valor <= 10_000; valor++) {
      expect(leerPorcentajeDeRecargo(textoPorcentajeDeRecargo(valor, "CR"))).toBe(valor);
    }
  });

  // The engine's own cases (its tests read the same file).
  it.each(recargos)("$porQue", ({ monto, centesimos, recargo }) => {
    expect(recargoPorcentual(monto, centesimos)).toBe(recargo);
  });

  it.each([
    [550, "L\u00a01,000.00", "L\u00a055.00"],
    [1, "L\u00a01,000.00", "L\u00a00.10"],
    // 1000.00 × 0.05 % = 0.50 exactly: halves go up.
    [5, "L\u00a01,000.00", "L\u00a00.50"],
    [10_000, "L\u00a01,000.00", "L\u00a01,000.00"],
  ])("el ejemplo de %i centésimos sobre una cuota de %s es %s", (valor, cuota, recargo) => {
    expect(ejemploDeRecargo(valor, "HN")).toStrictEqual({ cuota, recargo });
  });
});

describe("problemas de la política", () => {
  it.each<[string, Partial<FormularioCobranza>, string[]]>([
    ["la de fábrica", {}, []],
    ["gracia 31", { diasGracia: "31" }, ["Los días de gracia van de 0 a 30."]],
    ["gracia vacía", { diasGracia: "" }, ["Los días de gracia van de 0 a 30."]],
    ["gracia con letras", { diasGracia: "2a" }, ["Los días de gracia van de 0 a 30."]],
    ["gracia de cinco cifras", { diasGracia: "00002" }, ["Los días de gracia van de 0 a 30."]],
    ["gracia 30 con ceros", { diasGracia: "0030" }, []],
    ["por vencer 11", { diasPorVencer: "11" }, ["El aviso de «por vencer» va de 0 a 10 días."]],
    ["umbral 0 con el bloqueo apagado", { diasDeAtraso: "0", bloqueoActivo: false }, ["Los días de atraso para bloquear van de 1 a 365."]],
    ["umbral 0 con el bloqueo prendido", { diasDeAtraso: "0", bloqueoActivo: true }, ["Los días de atraso para bloquear van de 1 a 365."]],
    ["umbral 366", { diasDeAtraso: "366" }, ["Los días de atraso para bloquear van de 1 a 365."]],
    ["hora 13", { horaEvaluacion: 13 }, ["La hora de revisión va de 6 a 12."]],
    ["promesa 31", { maxDiasPromesa: "31" }, ["La promesa de pago va de 0 a 30 días."]],
    ["porcentaje 5,5", { moraTipo: "PORCENTAJE", moraValor: "5,5" }, []],
    ["porcentaje 0", { moraTipo: "PORCENTAJE", moraValor: "0" }, ["No se entiende el porcentaje del recargo. Escribilo como 5 o 5,5."]],
    ["porcentaje 101", { moraTipo: "PORCENTAJE", moraValor: "101" }, ["No se entiende el porcentaje del recargo. Escribilo como 5 o 5,5."]],
    ["porcentaje vacío", { moraTipo: "PORCENTAJE", moraValor: " " }, ["El recargo en porcentaje va de 0,01 % a 100 %."]],
    ["monto fijo vacío", { moraTipo: "FIJO", moraValor: "" }, ["Escribí el monto del recargo."]],
    ["monto fijo 0", { moraTipo: "FIJO", moraValor: "0" }, ["Escribí el monto del recargo."]],
    ["monto fijo ilegible", { moraTipo: "FIJO", moraValor: "diez" }, ["No se entiende el monto del recargo."]],
    ["monto fijo enorme", { moraTipo: "FIJO", moraValor: "1,000,000.01" }, ["Ese recargo es demasiado alto para una cuota. Revisá el monto."]],
    ["monto fijo en el tope", { moraTipo: "FIJO", moraValor: "1,000,000.00" }, []],
    ["recordatorios sin días", { recordatoriosActivos: true, diasAntes: [] }, ["Elegí al menos un día para el recordatorio, o apagalos."]],
    ["recordatorios apagados sin días", { recordatoriosActivos: false, diasAntes: [] }, []],
    ["seis días", { recordatoriosActivos: true, diasAntes: [7, 5, 3, 2, 1, 0] }, ["Elegí hasta 5 días de recordatorio."]],
    ["cinco días repetidos cuentan una vez", { recordatoriosActivos: true, diasAntes: [1, 1, 0, 0, 3, 5, 7] }, []],
    [
      "varios a la vez, en su orden; el recargo ilegible primero",
      { diasGracia: "99", horaEvaluacion: 5, moraTipo: "PORCENTAJE", moraValor: "abc", recordatoriosActivos: true, diasAntes: [] },
      [
        "No se entiende el porcentaje del recargo. Escribilo como 5 o 5,5.",
        "Los días de gracia van de 0 a 30.",
        "La hora de revisión va de 6 a 12.",
        "Elegí al menos un día para el recordatorio, o apagalos.",
      ],
    ],
  ])("%s", (_caso, cambios, esperados) => {
    expect(problemas(cambios)).toStrictEqual(esperados);
  });

  it("lo que se manda: números, el recargo en unidades y los días de mayor a menor, sin repetir", () => {
    const { politica: p } = formularioAPolitica(
      formulario({ diasGracia: "03", moraTipo: "PORCENTAJE", moraValor: "5,5", recordatoriosActivos: true, diasAntes: [0, 3, 1, 3] }),
      "HN",
    );
    expect(p).toStrictEqual({
      diasGracia: 3,
      mora: { tipo: "PORCENTAJE", valor: 550 },
      diasPorVencer: 3,
      bloqueoAutomatico: { activo: false, diasDeAtraso: 3 },
      desbloquearAlPagar: true,
      recordatorios: { activo: true, diasAntes: [3, 1, 0] },
      horaEvaluacion: 8,
      maxDiasPromesa: 7,
    });
    expect(Object.keys(p)).toStrictEqual([
      "diasGracia",
      "mora",
      "diasPorVencer",
      "bloqueoAutomatico",
      "desbloquearAlPagar",
      "recordatorios",
      "horaEvaluacion",
      "maxDiasPromesa",
    ]);
  });

  it.each([
    ["HN", 12_345, "123.45"],
    ["CR", 12_345, "123,45"],
  ])("un recargo fijo guardado vuelve al campo en la forma de %s", (clave, valor, texto) => {
    const f = politicaAFormulario(politica({ mora: { tipo: "FIJO", valor } }), clave);
    expect(f.moraValor).toBe(texto);
    expect(formularioAPolitica(f, clave).politica.mora.valor).toBe(valor);
  });
});

describe("cambios", () => {
  const guardada = formularioAPolitica(politicaAFormulario(BASE, "HN"), "HN").politica;
  it.each<[string, Partial<FormularioCobranza>, boolean]>([
    ["«02» sobre «2»", { diasGracia: "02" }, true],
    ["los mismos días en otro orden", { diasAntes: [0, 1] }, true],
    ["otro día", { diasAntes: [2, 0] }, false],
    ["la gracia vacía", { diasGracia: "" }, false],
    ["otra hora", { horaEvaluacion: 9 }, false],
  ])("%s: igual a la guardada = %s", (_caso, cambios, igual) => {
    expect(mismaPolitica(formularioAPolitica(formulario(cambios), "HN").politica, guardada)).toBe(igual);
  });
});

describe("el bloqueo explicado", () => {
  it.each([
    [2, 1, 8, 3, "Un equipo se bloquea solo al día 3 de atraso, en la revisión de las 8:00 de la mañana, de lunes a sábado y fuera de feriados. Pusiste 1, pero con 2 días de gracia el crédito recién entra en mora el día 3."],
    [0, 1, 12, 1, "Un equipo se bloquea solo el primer día de atraso, en la revisión de las 12:00 del mediodía, de lunes a sábado y fuera de feriados."],
    [1, 1, 6, 2, "Un equipo se bloquea solo al día 2 de atraso, en la revisión de las 6:00 de la mañana, de lunes a sábado y fuera de feriados. Pusiste 1, pero con 1 día de gracia el crédito recién entra en mora el día 2."],
    [2, 5, 9, 5, "Un equipo se bloquea solo al día 5 de atraso, en la revisión de las 9:00 de la mañana, de lunes a sábado y fuera de feriados."],
  ])("gracia %i, bloqueo desde %i, a las %i", (diasGracia, diasDeAtraso, horaEvaluacion, dia, texto) => {
    const p = politica({ diasGracia, horaEvaluacion, bloqueoAutomatico: { activo: true, diasDeAtraso } });
    expect(primerDiaDeBloqueo(p)).toBe(dia);
    expect(explicacionDelBloqueo(p)).toBe(texto);
  });

  it.each([
    [0, "El mismo día"],
    [1, "1 día antes"],
    [7, "7 días antes"],
  ])("aviso %i: %s", (dias, texto) => expect(textoDiaDeAviso(dias)).toBe(texto));

  it.each([
    [6, "6:00 de la mañana"],
    [11, "11:00 de la mañana"],
    [12, "12:00 del mediodía"],
  ])("hora %i: %s", (hora, texto) => expect(textoHora(hora)).toBe(texto));
});
