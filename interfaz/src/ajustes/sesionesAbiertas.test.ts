import { describe, expect, it } from "vitest";
import { haceCuanto } from "../kit/haceCuanto";
import { detalleDeSesion, leerSesionAbierta, nombreDeSesion, ordenarSesiones } from "./sesionesAbiertas";

const AHORA = Date.parse("2026-03-10T15:00:00Z");
const hace = (instante: string) => haceCuanto(instante, AHORA);
const sesion = (datos: Record<string, unknown>) =>
  leerSesionAbierta({ id: "s", tipo: "web", negocio: "Centro", creadaAt: "2026-03-01T12:00:00Z", ...datos });

describe("el orden", () => {
  it("esta primero aunque otra se haya usado después; las demás de la más usada a la menos", () => {
    const lista = [
      sesion({ id: "vieja", ultimoUsoAt: "2026-03-02T10:00:00Z" }),
      sesion({ id: "esta", actual: true, ultimoUsoAt: "2026-03-05T10:00:00Z" }),
      sesion({ id: "nueva", ultimoUsoAt: "2026-03-10T14:00:00Z" }),
      // Never used since it opened: its opening counts.
      sesion({ id: "sin-uso", creadaAt: "2026-03-08T09:00:00Z" }),
    ];
    expect(ordenarSesiones(lista).map((s) => s.id)).toStrictEqual(["esta", "nueva", "sin-uso", "vieja"]);
  });
});

describe("cómo se nombra cada una", () => {
  it.each([
    [{ tipo: "escritorio" }, "Morvasta para Windows"],
    [{ tipo: "escritorio", etiqueta: "  Caja 2  " }, "Caja 2"],
    [{ tipo: "web" }, "Navegador"],
    [{ tipo: "otro", etiqueta: " " }, "Navegador"],
  ])("%j → %s", (datos, nombre) => {
    expect(nombreDeSesion(sesion(datos))).toBe(nombre);
  });

  it.each([
    [{ tipo: "escritorio", ultimoUsoAt: "2026-03-10T12:00:00Z" }, false, "Programa de Windows · abierta el 1 mar 2026 · usada hace 3 horas"],
    [{ tipo: "web", ultimoUsoAt: "2026-03-10T12:00:00Z" }, true, "Centro · Web · abierta el 1 mar 2026 · usada hace 3 horas"],
    [{ actual: true, ultimoUsoAt: "2026-03-10T12:00:00Z" }, false, "Web · abierta el 1 mar 2026"],
    [{ ultimoUsoAt: "" }, false, "Web · abierta el 1 mar 2026"],
  ])("%j, varios negocios %s → %s", (datos, varios, detalle) => {
    expect(detalleDeSesion(sesion(datos), varios, hace, "America/Tegucigalpa")).toBe(detalle);
  });

  it("lo que no es un objeto se lee vacío", () => {
    expect(leerSesionAbierta("x")).toStrictEqual({
      id: "",
      tipo: "",
      etiqueta: "",
      negocio: "",
      actual: false,
      creadaAt: "",
      ultimoUsoAt: null,
    });
  });
});
