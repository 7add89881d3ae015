// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ErrorApi } from "../errores";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import {
  anotarConsentimiento,
  consultarEquipo,
  darDeBajaEquipo,
  guardarCuentasDeRescate,
  leerAjustesDeRescate,
  leerEstadoOrden,
  listarEquipos,
  pedirCodigoSinInternet,
  renombrarEquipo,
} from "./llamadas";
import { desbloquear, hacerSonar, liberarEquipo, mandarAviso, ponerMuro, probarContacto } from "./ordenes";

let servidor: ServidorFalso;
beforeEach(() => {
  servidor = instalarServidorFalso();
});
afterEach(() => vi.unstubAllGlobals());

describe("las rutas de los equipos", () => {
  it("la lista acepta un arreglo o {devices}, y deja fuera lo que no es un equipo", async () => {
    servidor.contestar("GET", "/api/devices", () => [{ id: "e1", nombre: "Uno" }, "basura", null]);
    expect((await listarEquipos()).map((e) => e.nombre)).toStrictEqual(["Uno"]);
    servidor.contestar("GET", "/api/devices", () => ({ devices: [{ id: "e2", serial: "R58" }] }));
    expect((await listarEquipos()).map((e) => e.nombre)).toStrictEqual(["R58"]);
    servidor.contestar("GET", "/api/devices", () => ({ otra: 1 }));
    expect(await listarEquipos()).toStrictEqual([]);
  });

  it.each<[string, () => Promise<unknown>, string, string, unknown]>([
    ["desbloquear con pausa", () => desbloquear("e/1", "2026-03-20"), "POST", "/api/devices/e%2F1/commands", { type: "UNLOCK", reason: "desbloquear desde la aplicación", pausaHasta: "2026-03-20" }],
    ["desbloquear sin pausa", () => desbloquear("e1"), "POST", "/api/devices/e1/commands", { type: "UNLOCK", reason: "desbloquear desde la aplicación" }],
    ["liberar", () => liberarEquipo("e1"), "POST", "/api/devices/e1/commands", { type: "RELEASE", reason: "liberación definitiva desde la aplicación" }],
    ["hacer sonar", () => hacerSonar("e1"), "POST", "/api/devices/e1/commands", { type: "BEEP", reason: "bipeo desde la aplicación", payload: { segundos: 30 } }],
    ["probar contacto", () => probarContacto("e1"), "POST", "/api/devices/e1/commands", { type: "PING", reason: "prueba de contacto desde la aplicación" }],
    ["poner el muro", () => ponerMuro("e1", ["108", "109"]), "POST", "/api/devices/e1/commands", { type: "FRP_SET", reason: "muro de cuenta al dar de alta", payload: { accountIds: ["108", "109"] } }],
    ["mandar un aviso", () => mandarAviso("e1", "Hola", "Pasá por el local"), "POST", "/api/devices/e1/commands", { type: "AVISO", reason: "aviso desde Morvasta", payload: { titulo: "Hola", mensaje: "Pasá por el local" } }],
    ["código sin internet", () => pedirCodigoSinInternet("e1", "pagó"), "POST", "/api/devices/e1/codigo-desbloqueo", { motivo: "pagó" }],
    ["consentimiento", () => anotarConsentimiento("e1", { version: "2026-09-27", firmado: true, localizacion: false, fecha: "2026-03-10" }), "PATCH", "/api/devices/e1/consentimiento", { version: "2026-09-27", firmado: true, localizacion: false, fecha: "2026-03-10" }],
    ["dar de baja", () => darDeBajaEquipo("e1"), "POST", "/api/devices/e1/desvincular", {}],
    ["borrar el nombre", () => renombrarEquipo("e1", ""), "PATCH", "/api/devices/e1/etiqueta", { etiqueta: "" }],
    [
      "guardar las cuentas de rescate, la lista entera",
      () => guardarCuentasDeRescate([{ numero: "108", correo: "a@gmail.com", conectadaEl: null, idToken: "t" }]),
      "PUT",
      "/api/negocio/ajustes/cuentas-rescate",
      { cuentas: [{ numero: "108", correo: "a@gmail.com", conectadaEl: null, idToken: "t" }] },
    ],
  ])("%s", async (_caso, llamar, metodo, ruta, cuerpo) => {
    servidor.contestar(metodo, ruta, () => ({ commandId: "o1", codigo: "12345678", formateado: "1234 5678" }));
    await llamar();
    expect(servidor.pedidos.at(-1)).toStrictEqual({ metodo, ruta, cuerpo });
  });

  it("un id vacío o de puntos no llega a ninguna ruta", async () => {
    await expect(probarContacto("..")).rejects.toMatchObject({ codigo: "ruta_invalida" });
    await expect(consultarEquipo("")).rejects.toBeInstanceOf(ErrorApi);
    expect(servidor.pedidos).toStrictEqual([]);
  });

  it("la consulta da la última posición y el estado de la orden pedida", async () => {
    servidor.contestar("GET", "/api/devices/e1", () => ({
      device: { lastLat: 14.0723, lastLon: -87.1921, lastLocationAt: "2026-03-10T11:59:00Z" },
      pendingCommands: [{ id: "o2" }],
      lastAudit: [],
    }));
    expect(await consultarEquipo("e1", "o2")).toStrictEqual({
      ubicacion: { latitud: 14.0723, longitud: -87.1921, precisionM: 5000, cuando: Date.parse("2026-03-10T11:59:00Z") },
      orden: { estado: "en-camino", motivo: null },
    });
    expect((await consultarEquipo("e1")).orden).toBeNull();
  });

  it.each([
    [{ lastLat: 14 }, null],
    [{ lastLat: 14, lastLon: -87 }, null],
    [{ lastLat: "14", lastLon: -87, lastLocationAt: "2026-03-10T11:59:00Z" }, null],
    [{ lastLat: 14, lastLon: -87, lastAccuracyM: 850, lastLocationAt: "2026-03-10T11:59:00Z" }, 850],
  ])("una posición existe solo con latitud, longitud e instante: %o", async (device, precision) => {
    servidor.contestar("GET", "/api/devices/e1", () => ({ device }));
    expect((await consultarEquipo("e1")).ubicacion?.precisionM ?? null).toBe(precision);
  });

  it("los ajustes de rescate con sus valores por defecto", async () => {
    servidor.contestar("GET", "/api/negocio/ajustes", () => ({ cuentasRescate: [{ numero: "108", correo: "a@gmail.com" }, { correo: "sin número" }] }));
    expect(await leerAjustesDeRescate()).toStrictEqual({
      cuentasRescate: [{ numero: "108", correo: "a@gmail.com", conectadaEl: null }],
      maximoCuentas: 2,
      confirmacion: null,
    });
  });

  it("un rechazo llega como ErrorApi con el mensaje del servidor", async () => {
    servidor.contestar("POST", "/api/devices/e1/commands", () =>
      respuestaJson({ error: "sin_consentimiento", mensaje: "El cliente no autorizó la localización." }, 403),
    );
    await expect(probarContacto("e1")).rejects.toMatchObject({ tipo: "rechazado", mensaje: "El cliente no autorizó la localización." });
  });
});

describe("leerEstadoOrden", () => {
  const entrada = (commandId: string, event: string, detail: unknown = {}) => ({ commandId, event, detail });
  it.each<[string, Record<string, unknown>, unknown]>([
    ["pendiente", { pendingCommands: [{ id: "o1" }], lastAudit: [entrada("o1", "APPLIED")] }, { estado: "en-camino", motivo: null }],
    ["aplicada", { pendingCommands: [], lastAudit: [entrada("o1", "SENT"), entrada("o1", "APPLIED")] }, { estado: "aplicada", motivo: null }],
    ["falló con motivo", { lastAudit: [entrada("o1", "FAILED", { error: "sin GPS" })] }, { estado: "fallo", motivo: "sin GPS" }],
    ["vencida", { lastAudit: [entrada("o1", "EXPIRED")] }, { estado: "vencida", motivo: null }],
    ["reemplazada", { lastAudit: [entrada("o2", "APPLIED"), entrada("o1", "SUPERSEDED")] }, { estado: "reemplazada", motivo: null }],
    ["la entrada de otra orden no cuenta", { lastAudit: [entrada("o2", "APPLIED")] }, { estado: "fallo", motivo: null }],
    ["sin rastro", {}, { estado: "fallo", motivo: null }],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerEstadoOrden(respuesta, "o1")).toStrictEqual(esperado);
  });
});
