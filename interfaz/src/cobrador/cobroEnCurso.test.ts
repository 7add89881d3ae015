// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { leerAcciones } from "../peticiones/creditos/acciones";
import { leerCreditoDetalle } from "../peticiones/creditos/registros";
import { CLAVE_COBRO, VIDA_DEL_COBRO_MS, guardarCobro, pasoParaGuardar, restaurarCobro } from "./cobroEnCurso";
import type { PasoCobrador } from "./pasos";

const AHORA = 1_780_000_000_000;
const DUENO = { usuarioId: "u1", negocioId: "n1" };
const CREDITO = { id: "c1", codigo: "C-0012", cliente: { id: "k1", nombre: "Marta Díaz", telefono: "9999-8888" }, saldo: 150_000 };

function guardado(cambios: Record<string, unknown> = {}) {
  return {
    version: 1,
    usuarioId: "u1",
    negocioId: "n1",
    guardadoEn: AHORA - 60_000,
    montaje: "m1",
    paso: { en: "pagar", credito: CREDITO, idempotencia: "k-1", borrador: { texto: "1500", metodo: "TRANSFERENCIA", referencia: "88" } },
    ...cambios,
  };
}

beforeEach(() => sessionStorage.clear());

const escribir = (valor: unknown) => sessionStorage.setItem(CLAVE_COBRO, typeof valor === "string" ? valor : JSON.stringify(valor));

describe("restaurar el cobro en curso", () => {
  it("un pago a medias vuelve con su monto, su forma de pago y la misma clave", () => {
    escribir(guardado());
    const r = restaurarCobro(sessionStorage, DUENO, AHORA);
    expect(r?.montaje).toBe("m1");
    expect(r?.paso).toMatchObject({
      en: "pagar",
      idempotencia: "k-1",
      credito: { id: "c1", saldo: 150_000 },
      borrador: { texto: "1500", metodo: "TRANSFERENCIA", referencia: "88" },
    });
  });

  it.each<[string, Record<string, unknown>, PasoCobrador["en"] | null]>([
    ["otro usuario", { usuarioId: "u2" }, null],
    ["otro negocio", { negocioId: "n2" }, null],
    ["otra versión", { version: 2 }, null],
    ["justo dos horas", { guardadoEn: AHORA - VIDA_DEL_COBRO_MS }, null],
    ["un instante antes de las dos horas", { guardadoEn: AHORA - VIDA_DEL_COBRO_MS + 1 }, "pagar"],
    ["guardado en el futuro (reloj cambiado)", { guardadoEn: AHORA + 1 }, null],
    ["instante en texto", { guardadoEn: String(AHORA) }, null],
    ["sin montaje", { montaje: "" }, null],
    ["ficha sin crédito", { paso: { en: "ficha", creditoId: "" } }, null],
    ["ficha", { paso: { en: "ficha", creditoId: "c1", otro: 1 } }, "ficha"],
    ["pago sin clave", { paso: { en: "pagar", credito: CREDITO, idempotencia: "" } }, null],
    ["pago sin crédito con id", { paso: { en: "pagar", credito: { id: 7 }, idempotencia: "k" } }, null],
    ["gestión", { paso: { en: "gestion", credito: CREDITO } }, "gestion"],
    ["gestión sin id", { paso: { en: "gestion", credito: {} } }, null],
    ["paso desconocido", { paso: { en: "liquidar" } }, null],
    ["resultado sin pago", { paso: { en: "pagado", resultado: { credito: CREDITO } } }, null],
    ["resultado con un pago que no es objeto", { paso: { en: "pagado", resultado: { pago: "p1", credito: CREDITO } } }, null],
    ["resultado sin crédito con id", { paso: { en: "pagado", resultado: { pago: {}, credito: { id: "" } } } }, null],
    ["resultado", { paso: { en: "pagado", resultado: { pago: {}, credito: CREDITO } } }, "pagado"],
  ])("%s", (_caso, cambios, en) => {
    escribir(guardado(cambios));
    const r = restaurarCobro(sessionStorage, DUENO, AHORA);
    expect(r?.paso.en ?? null).toBe(en);
    expect(sessionStorage.getItem(CLAVE_COBRO) !== null).toBe(en !== null);
  });

  it.each([
    ["texto que no es JSON", "{no es json"],
    ["una lista", "[1,2]"],
    ["null", "null"],
  ])("%s se borra", (_caso, texto) => {
    escribir(texto);
    expect(restaurarCobro(sessionStorage, DUENO, AHORA)).toBeNull();
    expect(sessionStorage.getItem(CLAVE_COBRO)).toBeNull();
  });

  it("sin almacenamiento, o si leerlo falla, no hay nada que restaurar", () => {
    const roto = { getItem: () => { throw new Error("SecurityError"); } } as unknown as Storage;
    expect(restaurarCobro(null, DUENO, AHORA)).toBeNull();
    expect(restaurarCobro(roto, DUENO, AHORA)).toBeNull();
  });
});

describe("guardar el cobro en curso", () => {
  const resultado = {
    pago: { id: "p1", recibo: "R-000123", numero: 1, fecha: "2026-05-20", monto: 50_000, metodo: "EFECTIVO", registradoPor: { id: "u1", nombre: "Ana" }, registradoAt: "", anulado: null },
    credito: leerCreditoDetalle({ ...CREDITO, estadoCobro: "AL_DIA" }),
    acciones: leerAcciones({
      desbloqueo: { codigo: "48213377", formateado: "4821 3377", codigos: [{ deviceId: "d1", equipo: "A15", codigo: "11223344" }] },
    }),
  };

  // The collector cannot ask for another code: the result with its codes
  // comes back after a reload, for two hours from its write.
  it.each<[string, boolean, number]>([
    ["recién", true, 1],
    ["un instante antes de las dos horas", true, VIDA_DEL_COBRO_MS - 1],
    ["a las dos horas", false, VIDA_DEL_COBRO_MS],
  ])("el resultado de un pago, %s, vuelve con sus códigos: %s", (_caso, vuelve, despues) => {
    const credito = leerCreditoDetalle({ ...CREDITO, estadoCobro: "AL_DIA", pagos: [{ id: "p0", monto: 1 }] });
    guardarCobro(sessionStorage, DUENO, "m1", { en: "pagado", resultado: { ...resultado, credito } }, AHORA);
    const r = restaurarCobro(sessionStorage, DUENO, AHORA + despues);
    if (!vuelve) {
      expect(r).toBeNull();
      expect(sessionStorage.getItem(CLAVE_COBRO)).toBeNull();
      return;
    }
    const paso = r?.paso;
    if (paso?.en !== "pagado") throw new Error(`restauró ${paso?.en}`);
    expect(paso.resultado.pago).toStrictEqual(resultado.pago);
    expect(paso.resultado.acciones).toStrictEqual(resultado.acciones);
    expect(paso.resultado.credito).toMatchObject({ id: "c1", saldo: 150_000, estadoCobro: "AL_DIA" });
    expect(Object.keys(paso.resultado.credito)).not.toContain("pagos");
  });

  it("el pago guarda las cifras del crédito, no sus pagos ni sus cuotas", () => {
    const credito = leerCreditoDetalle({ ...CREDITO, pagos: [{ id: "p0", monto: 1 }], cuotas: [{ numero: 1, vence: "2026-01-01" }] });
    const paso = pasoParaGuardar({ en: "pagar", credito, idempotencia: "k-1" });
    expect(paso.en === "pagar" && paso.credito).toMatchObject({ id: "c1", saldo: 150_000, cliente: CREDITO.cliente });
    expect(paso.en === "pagar" && Object.keys(paso.credito)).not.toContain("pagos");
    expect(paso.en === "pagar" && Object.keys(paso.credito)).not.toContain("cuotas");
  });

  it("la agenda no guarda nada y borra lo que había", () => {
    escribir(guardado());
    guardarCobro(sessionStorage, DUENO, "m1", { en: "agenda" }, AHORA);
    expect(sessionStorage.getItem(CLAVE_COBRO)).toBeNull();
  });

  it("cada escritura vuelve a contar las dos horas", () => {
    guardarCobro(sessionStorage, DUENO, "m1", { en: "ficha", creditoId: "c1" }, AHORA);
    guardarCobro(sessionStorage, DUENO, "m1", { en: "ficha", creditoId: "c1" }, AHORA + VIDA_DEL_COBRO_MS - 10);
    expect(restaurarCobro(sessionStorage, DUENO, AHORA + VIDA_DEL_COBRO_MS + 5)?.paso.en).toBe("ficha");
  });

  it("un almacenamiento lleno no rompe la vista", () => {
    const lleno = { setItem: () => { throw new Error("QuotaExceededError"); }, removeItem: () => {} } as unknown as Storage;
    expect(() => guardarCobro(lleno, DUENO, "m1", { en: "ficha", creditoId: "c1" }, AHORA)).not.toThrow();
  });
});
