import { describe, expect, it } from "vitest";
import { CAPAS } from "../capas";
import { pasosDeCapa } from "./catalogo";

// How many steps each skin has, and how many of them are the phone's
// first-run assistant.
const FORMA = {
  android: [17, 9],
  oneui6: [23, 13],
  oneui7: [24, 13],
  hyperos: [28, 18],
  myux: [18, 10],
  hios: [19, 11],
  emui: [17, 9],
  magicos: [20, 12],
  alcatel: [17, 9],
  myos: [17, 9],
  blu: [17, 9],
  nokia: [17, 9],
} as const;

describe.each(CAPAS)("la piel %s", (capa) => {
  const pasos = pasosDeCapa(capa);

  it("tiene sus pasos, y los del asistente de fábrica van todos juntos al principio", () => {
    const [total, iniciales] = FORMA[capa];
    expect(pasos).toHaveLength(total);
    expect(pasos.map((p) => p.inicial === true)).toStrictEqual(pasos.map((_, i) => i < iniciales));
  });

  it("termina quitando las cuentas, y solo ese paso lo pide", () => {
    expect(pasos.at(-1)).toMatchObject({ pantalla: "09-cuentas", comprobacion: "sin-cuentas" });
    expect(pasos.filter((p) => p.comprobacion === "sin-cuentas")).toHaveLength(1);
  });

  it("cada paso tiene título, instrucción y al menos una ayuda completa", () => {
    for (const p of pasos) {
      expect(p.titulo.trim(), p.pantalla).not.toBe("");
      expect(p.instruccion.trim(), p.pantalla).not.toBe("");
      expect(p.ayuda.length, p.pantalla).toBeGreaterThan(0);
      for (const a of p.ayuda) expect(a.pregunta && a.respuesta, p.pantalla).toBeTruthy();
    }
  });

  it("los pasos del asistente de fábrica no piden toques repetidos ni una comprobación por cable", () => {
    for (const p of pasos.filter((p) => p.inicial)) {
      expect(p.repeticiones, p.pantalla).toBeUndefined();
      expect(p.comprobacion, p.pantalla).toBeUndefined();
    }
  });

  it("el paso de los siete toques es el único con el dedo", () => {
    const conDedo = pasos.filter((p) => p.repeticiones !== undefined);
    expect(conDedo.map((p) => p.repeticiones)).toStrictEqual([7]);
    expect(conDedo[0]!.titulo).toContain("7 veces");
  });
});

describe("pasos que las marcas cambian", () => {
  const paso = (capa: (typeof CAPAS)[number], pantalla: string, vez = 0) =>
    pasosDeCapa(capa).filter((p) => p.pantalla === pantalla)[vez]!;

  it("HyperOS entra por «Configuración» y espera los tres interruptores", () => {
    expect(paso("hyperos", "01-ajustes").titulo).toBe("Agarrá el teléfono y abrí «Configuración»");
    expect(paso("hyperos", "01-ajustes", 1).titulo).toBe("Entrá en «Acerca del teléfono»");
    expect(paso("hyperos", "05-opciones-desarrollador")).toMatchObject({ comprobacion: "interruptores-extra", titulo: "Encendé los TRES interruptores" });
    expect(paso("hyperos", "05-opciones-desarrollador").interruptorAusenteCumple).toBeUndefined();
  });

  it("HiOS espera los interruptores extra solo si el teléfono los tiene", () => {
    expect(paso("hios", "05-opciones-desarrollador")).toMatchObject({ comprobacion: "interruptores-extra", interruptorAusenteCumple: true });
    expect(paso("hios", "05-opciones-desarrollador").queVaAPasar).toBeUndefined();
  });

  it("One UI 7 suma el Bloqueador automático, y ninguno de los dos pasos avanza solo", () => {
    const seis = pasosDeCapa("oneui6").map((p) => p.pantalla);
    const siete = pasosDeCapa("oneui7").map((p) => p.pantalla);
    expect(siete.filter((p) => p !== "06b-auto-blocker")).toStrictEqual(seis);
    expect(siete.indexOf("06b-auto-blocker")).toBe(siete.indexOf("06-seguridad") + 1);
    expect(paso("oneui7", "06-seguridad").comprobacion).toBeUndefined();
    expect(paso("oneui7", "06b-auto-blocker").comprobacion).toBeUndefined();
    expect(paso("oneui6", "06-seguridad").titulo).toBe("Apagá el «Bloqueador automático»");
    expect(paso("oneui7", "06-seguridad").titulo).toBe("Entrá en «Seguridad y privacidad» y después en «Ajustes de seguridad adicionales»");
  });

  it("en One UI el número de compilación vive un nivel más adentro", () => {
    const acerca = paso("oneui6", "02-acerca");
    expect(acerca.titulo).toBe("Entrá en «Información del software»");
    expect(acerca.repeticiones).toBeUndefined();
    expect(acerca.queVaAPasar).toBeUndefined();
    expect(acerca.comprobacion).toBe("depuracion");
    expect(paso("oneui6", "03-info-software").repeticiones).toBe(7);
  });

  it("la cuenta de la marca lleva la palabra de cada marca", () => {
    expect(paso("oneui6", "oobe-cuenta-marca").titulo).toBe("NO inicies sesión con la cuenta Samsung: tocá «Omitir»");
    expect(paso("magicos", "oobe-cuenta-marca").titulo).toBe("NO inicies sesión con la cuenta HONOR: tocá «Omitir»");
    expect(paso("magicos", "oobe-cuenta-marca").aviso?.texto).toContain("sea de Google o de HONOR.");
    const huawei = paso("emui", "oobe-cuenta-marca");
    expect(huawei.titulo).toBe("NO inicies sesión con tu HUAWEI ID: buscá «Quizás más tarde»");
    expect(huawei.ayuda[0]!.pregunta).toBe("No encuentro «Quizás más tarde» por ningún lado");
    expect(huawei.ayuda.slice(1)).toStrictEqual(paso("oneui6", "oobe-cuenta-marca").ayuda);
  });

  it("Alcatel, BLU y Nokia comparten los textos del paso de depuración", () => {
    const [a, b, c] = (["alcatel", "blu", "nokia"] as const).map((capa) => paso(capa, "05-opciones-desarrollador"));
    expect(b).toStrictEqual(a);
    expect(c).toStrictEqual(a);
  });

  it("un cambio de marca no toca el paso genérico", () => {
    expect(paso("android", "01-ajustes", 1).variantes).toBe("También aparece como «Información del teléfono», «Acerca del dispositivo» o «Mi teléfono».");
    expect(paso("android", "02-acerca").repeticiones).toBe(7);
    expect(paso("blu", "01-ajustes", 1).titulo).toBe("Bajá hasta el final y entrá en «Acerca del dispositivo»");
  });
});
