// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import { abrirMapa, enlaceDeMapa } from "./mapa";
import { PLANOS_GUARDADOS, traerPlano, vaciarPlanos } from "./planos";

const CUANDO = Date.parse("2026-03-10T11:59:00Z");
const plano = (tomadaEn = "2026-03-10T11:59:00Z") => ({
  imagen: "data:image/png;base64,AAAA",
  ancho: 640,
  alto: 400,
  zoom: 15,
  radioPx: 40,
  lat: 14.07,
  lon: -87.19,
  precisionM: 850,
  tomadaEn,
});

let servidor: ServidorFalso;
const pedidosDe = (id: string) => servidor.pedidos.filter((p) => p.ruta === `/api/devices/${id}/mapa`).length;

describe("los planos guardados", () => {
  beforeEach(() => {
    vaciarPlanos();
    servidor = instalarServidorFalso();
    for (let i = 0; i <= PLANOS_GUARDADOS; i++) servidor.contestar("GET", `/api/devices/e${i}/mapa`, () => plano());
  });
  afterEach(() => vi.unstubAllGlobals());

  it("el mismo instante sale de lo guardado; uno nuevo se vuelve a pedir", async () => {
    expect(await traerPlano("e0", CUANDO)).toMatchObject({ latitud: 14.07, longitud: -87.19, radioPx: 40, tomadaEn: CUANDO });
    await traerPlano("e0", CUANDO);
    expect(pedidosDe("e0")).toBe(1);
    await traerPlano("e0", CUANDO + 60_000);
    expect(pedidosDe("e0")).toBe(2);
  });

  it("el equipo 21 saca el plano pedido hace más tiempo; volver a guardar lo renueva", async () => {
    for (let i = 0; i < PLANOS_GUARDADOS; i++) await traerPlano(`e${i}`, CUANDO);
    // e0 is fetched again with a new instant, so e1 is now the oldest.
    servidor.contestar("GET", "/api/devices/e0/mapa", () => plano("2026-03-10T12:30:00Z"));
    await traerPlano("e0", Date.parse("2026-03-10T12:30:00Z"));
    await traerPlano(`e${PLANOS_GUARDADOS}`, CUANDO);
    await traerPlano("e1", CUANDO);
    expect(pedidosDe("e1")).toBe(2);
    await traerPlano("e0", Date.parse("2026-03-10T12:30:00Z"));
    expect(pedidosDe("e0")).toBe(2);
  });

  it("un 404 da null y no se guarda; otra falla pasa tal cual", async () => {
    servidor.contestar("GET", "/api/devices/e0/mapa", () => respuestaJson({ error: "sin_ubicacion" }, 404));
    expect(await traerPlano("e0", CUANDO)).toBeNull();
    expect(await traerPlano("e0", CUANDO)).toBeNull();
    expect(pedidosDe("e0")).toBe(2);
    servidor.contestar("GET", "/api/devices/e0/mapa", () => respuestaJson({ error: "x" }, 500));
    await expect(traerPlano("e0", CUANDO)).rejects.toMatchObject({ tipo: "servidor" });
  });

  it("vaciarPlanos obliga a pedirlo otra vez", async () => {
    await traerPlano("e0", CUANDO);
    vaciarPlanos();
    await traerPlano("e0", CUANDO);
    expect(pedidosDe("e0")).toBe(2);
  });
});

describe("abrirMapa", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("en el navegador abre el enlace del mapa con seis decimales en otra pestaña", async () => {
    const abrir = vi.fn();
    vi.stubGlobal("open", abrir);
    await abrirMapa(14.0723456789, -87.19);
    expect(enlaceDeMapa(14.0723456789, -87.19)).toMatch(/^https:\/\/.+query=14\.072346,-87\.190000$/);
    expect(abrir).toHaveBeenCalledWith(enlaceDeMapa(14.0723456789, -87.19), "_blank", "noopener,noreferrer");
  });

  it("en la ventana se lo pide al host, y si el host falla no prueba con el comando de enlaces", async () => {
    await import("../escritorio/core");
    const falso: PuenteFalso = instalarPuenteFalso();
    falso.contestar("abrir_en_navegador", () => {
      throw "no se pudo abrir el navegador";
    });
    await expect(abrirMapa(14.07, -87.19)).rejects.toBe("no se pudo abrir el navegador");
    expect(falso.llamadas("abrir_en_navegador")).toStrictEqual([{ lat: 14.07, lon: -87.19 }]);
    expect(falso.llamadas("abrir_enlace")).toStrictEqual([]);
  });
});
