// @vitest-environment jsdom
import { act } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  CADA_CONSULTA_MS,
  ESPERA_MAXIMA_MS,
  crearAlta,
  esperarRegistro,
  leerAlta,
  leerLecturaDeAlta,
  type LecturaDeAlta,
  type ResultadoDelServidor,
} from "./altas";
import { registroDeConsentimiento } from "./consentimiento";
import { instalarServidorFalso, respuestaJson } from "../pruebas/servidor-falso";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const YA_REGISTRADO =
  "Este teléfono ya está en tu lista de equipos. Para volver a configurarlo, elegí cuál de tus equipos es y se reprovisiona esa fila.";
const NO_ACEPTO =
  "El servidor no aceptó el registro del teléfono. El candado quedó puesto: cuando se resuelva, volvé a conectarlo por cable y el programa retoma el alta.";

describe("leer una alta", () => {
  it.each<[string, unknown, LecturaDeAlta]>([
    ["pendiente", { id: "a1", estado: "pendiente" }, { id: "a1", estado: "pendiente", deviceId: null }],
    ["un estado desconocido es pendiente", { estado: "EN_REVISION", deviceId: "e1" }, { id: "pedida", estado: "pendiente", deviceId: "e1" }],
    ["usado", { id: "a1", estado: "usado", deviceId: "e9" }, { id: "a1", estado: "usado", deviceId: "e9" }],
    ["vencido", { id: "a1", estado: "vencido" }, { id: "a1", estado: "vencido", deviceId: null }],
    [
      "rechazado con su mensaje, sin equipo",
      { estado: "rechazado", deviceId: "e1", motivo: "equipo_no_disponible", mensaje: "  El equipo ya no está.  " },
      { id: "pedida", estado: "rechazado", deviceId: null, rechazo: { motivo: "equipo_no_disponible", mensaje: "El equipo ya no está." } },
    ],
    [
      "ya registrado sin mensaje",
      { estado: "rechazado", motivo: "equipo_ya_registrado", mensaje: "   " },
      { id: "pedida", estado: "rechazado", deviceId: null, rechazo: { motivo: "equipo_ya_registrado", mensaje: YA_REGISTRADO } },
    ],
    [
      "rechazado sin motivo",
      { estado: "rechazado", motivo: "" },
      { id: "pedida", estado: "rechazado", deviceId: null, rechazo: { motivo: null, mensaje: NO_ACEPTO } },
    ],
    ["una respuesta que no es un objeto", "ok", { id: "pedida", estado: "pendiente", deviceId: null }],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerLecturaDeAlta(respuesta, "pedida")).toStrictEqual(esperado);
  });

  it("pide la ruta con el id escapado", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/altas/a%2F1", () => ({ estado: "usado", deviceId: "e1" }));
    await expect(leerAlta("a/1")).resolves.toMatchObject({ id: "a/1", estado: "usado" });
  });
});

describe("crearAlta", () => {
  const consentimiento = registroDeConsentimiento(true, true, "2026-03-02");

  it.each([
    [
      "todo",
      { etiqueta: "  María  ", serial: "R58", consentimiento, creditoId: "c1", reemplazaDeviceId: "e2" },
      { consentimiento, etiqueta: "María", creditoId: "c1", serialAdb: "R58", reemplazaDeviceId: "e2" },
    ],
    ["sin etiqueta ni serie ni venta", { etiqueta: "   ", serial: "", consentimiento }, { consentimiento }],
  ])("%s", async (_caso, pedido, cuerpo) => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/altas", () => respuestaJson({ id: "a1", boleto: "B".repeat(43), venceAt: "x" }, 201));
    await expect(crearAlta(pedido)).resolves.toStrictEqual({ id: "a1", boleto: "B".repeat(43) });
    expect(servidor.pedidos[0]!.cuerpo).toStrictEqual(cuerpo);
  });

  it("el registro de consentimiento no lleva localización sin la firma de bloqueo", () => {
    expect(registroDeConsentimiento(false, true, "2026-03-02")).toStrictEqual({
      version: "2026-09-27",
      firmado: false,
      localizacion: false,
      fecha: "2026-03-02",
    });
  });
});

describe("esperarRegistro", () => {
  function guion(respuestas: (LecturaDeAlta | Error)[]) {
    const preguntas: number[] = [];
    const inicio = Date.now();
    const preguntar = vi.fn(async (id: string): Promise<LecturaDeAlta> => {
      preguntas.push(Date.now() - inicio);
      const r = respuestas.shift() ?? { id, estado: "pendiente", deviceId: null };
      if (r instanceof Error) throw r;
      return r;
    });
    return { preguntar, preguntas };
  }

  async function esperar(preguntar: (id: string) => Promise<LecturaDeAlta>, hasta: number) {
    let resultado: ResultadoDelServidor | undefined;
    void esperarRegistro("a1", preguntar).then((r) => (resultado = r));
    await act(() => vi.advanceTimersByTimeAsync(hasta));
    return resultado;
  }

  it("pregunta enseguida y cada 3 s; una pregunta que falla no corta la espera", async () => {
    vi.useFakeTimers();
    const { preguntar, preguntas } = guion([
      { id: "a1", estado: "pendiente", deviceId: null },
      new Error("sin red"),
      { id: "a1", estado: "usado", deviceId: "e7" },
    ]);
    expect(await esperar(preguntar, 10_000)).toStrictEqual({ resultado: "usado", deviceId: "e7" });
    expect(preguntas).toStrictEqual([0, CADA_CONSULTA_MS, 2 * CADA_CONSULTA_MS]);
  });

  it.each<[string, LecturaDeAlta, ResultadoDelServidor]>([
    ["vencido", { id: "a1", estado: "vencido", deviceId: null }, { resultado: "vencido" }],
    [
      "rechazado",
      { id: "a1", estado: "rechazado", deviceId: null, rechazo: { motivo: "x", mensaje: "No." } },
      { resultado: "rechazado", rechazo: { motivo: "x", mensaje: "No." } },
    ],
    [
      "rechazado sin detalle",
      { id: "a1", estado: "rechazado", deviceId: null },
      { resultado: "rechazado", rechazo: { motivo: null, mensaje: NO_ACEPTO } },
    ],
  ])("termina en %s", async (_caso, lectura, esperado) => {
    vi.useFakeTimers();
    const { preguntar } = guion([lectura]);
    expect(await esperar(preguntar, 0)).toStrictEqual(esperado);
  });

  it("a los 180 s sin respuesta final queda en camino, sin preguntar más", async () => {
    vi.useFakeTimers();
    const { preguntar, preguntas } = guion([]);
    let resultado: ResultadoDelServidor | undefined;
    void esperarRegistro("a1", preguntar).then((r) => (resultado = r));
    await act(() => vi.advanceTimersByTimeAsync(ESPERA_MAXIMA_MS - 1));
    expect(resultado).toBeUndefined();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(resultado).toStrictEqual({ resultado: "en-camino" });
    expect(preguntas).toHaveLength(ESPERA_MAXIMA_MS / CADA_CONSULTA_MS + 1);
    expect(preguntas.at(-1)).toBe(ESPERA_MAXIMA_MS);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(preguntas).toHaveLength(ESPERA_MAXIMA_MS / CADA_CONSULTA_MS + 1);
  });
});
