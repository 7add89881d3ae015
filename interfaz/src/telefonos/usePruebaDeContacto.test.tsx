import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Equipo } from "../peticiones/equipos/equipo";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../pruebas/servidor-falso";
import { DialogoPruebaDeContacto } from "./dialogos/DialogoPruebaDeContacto";
import { equipoDePrueba } from "../pruebas/equiposDePrueba";
import { usePruebaDeContacto } from "./usePruebaDeContacto";

const ANA = equipoDePrueba({ id: "a", nombre: "Ana" });
const BETO = equipoDePrueba({ id: "b", nombre: "Beto" });

let servidor: ServidorFalso;
let alListaNueva: (lista: Equipo[]) => void;
let control: ReturnType<typeof usePruebaDeContacto>;

function Banco() {
  control = usePruebaDeContacto(alListaNueva);
  const { prueba } = control;
  return prueba && <DialogoPruebaDeContacto equipo={prueba.equipo} paso={prueba.paso} ms={prueba.ms} alCerrar={control.cerrar} />;
}

// The phone's order: pending until `aplicarEn` ms after the send, then that event.
function telefono(id: string, evento: string | null, aplicarEn = 0, contactoMs: number | null = null) {
  const envio = Date.now();
  servidor.contestar("POST", `/api/devices/${id}/commands`, () => respuestaJson({ commandId: `ping-${id}` }, 201));
  servidor.contestar("GET", `/api/devices/${id}`, () => {
    const listo = evento !== null && Date.now() - envio >= aplicarEn;
    return {
      device: {},
      pendingCommands: listo ? [] : [{ id: `ping-${id}` }],
      lastAudit: listo ? [{ commandId: `ping-${id}`, event: evento }] : [],
    };
  });
  servidor.contestar("GET", "/api/devices", () => [{ id, nombre: "fresco", contactoMs }]);
}

const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const consultas = (id: string) => servidor.pedidos.filter((p) => p.ruta === `/api/devices/${id}`).length;

beforeEach(() => {
  vi.useFakeTimers();
  servidor = instalarServidorFalso();
  alListaNueva = vi.fn();
  render(<Banco />);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("la prueba de contacto", () => {
  it.each([
    [850, "850 ms", /^El teléfono está escuchando/],
    [45_000, "45.0 segundos", /^El teléfono contestó, pero tardó de más/],
  ])("aplicada a los 2,5 s con contactoMs %i: la demora del teléfono", async (contactoMs, tiempo, texto) => {
    telefono("a", "APPLIED", 2_500, contactoMs);
    await act(async () => void control.probar(ANA));
    expect(screen.getByText(/Le estamos preguntando al teléfono/)).toBeVisible();
    await pasar(2_000);
    expect(consultas("a")).toBe(1);
    expect(screen.getByText(/Le estamos preguntando/)).toBeVisible();
    await pasar(2_000);
    expect(screen.getByText(tiempo)).toBeVisible();
    expect(screen.getByText(texto)).toBeVisible();
    expect(alListaNueva).toHaveBeenCalledWith([expect.objectContaining({ id: "a", contactoMs })]);
    await pasar(10_000);
    expect(consultas("a")).toBe(2);
  });

  it("aplicada sin lista fresca: el tiempo desde el envío", async () => {
    telefono("a", "APPLIED", 0);
    servidor.contestar("GET", "/api/devices", () => respuestaJson({ error: "x" }, 500));
    await act(async () => void control.probar(ANA));
    await pasar(2_000);
    expect(screen.getByText("2.0 segundos")).toBeVisible();
    expect(alListaNueva).not.toHaveBeenCalled();
  });

  it.each(["FAILED", "EXPIRED", "SUPERSEDED"])("%s: sin respuesta", async (evento) => {
    telefono("a", evento, 0);
    await act(async () => void control.probar(ANA));
    await pasar(2_000);
    expect(screen.getByRole("alertdialog", { name: "Prueba de contacto" })).toHaveTextContent("El teléfono no contestó dentro del minuto.");
  });

  it("el límite es el minuto: una consulta cada 2 s y al minuto, sin respuesta", async () => {
    telefono("a", null);
    await act(async () => void control.probar(ANA));
    await pasar(58_000);
    expect(consultas("a")).toBe(29);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    await pasar(2_000);
    expect(consultas("a")).toBe(29);
    expect(screen.getByRole("alertdialog", { name: "Prueba de contacto" })).toBeVisible();
  });

  it("una consulta fallida se ignora y se sigue esperando", async () => {
    telefono("a", "APPLIED", 5_000, 900);
    const contestar = servidor.pedidos;
    servidor.contestar("GET", "/api/devices/a", () => respuestaJson({}, 503));
    await act(async () => void control.probar(ANA));
    await pasar(4_000);
    expect(contestar.filter((p) => p.ruta === "/api/devices/a")).toHaveLength(2);
    telefono("a", "APPLIED", 0, 900);
    await pasar(2_000);
    expect(screen.getByText("900 ms")).toBeVisible();
  });

  it("si la orden no sale: sin respuesta enseguida", async () => {
    servidor.contestar("POST", "/api/devices/a/commands", () => respuestaJson({ error: "x" }, 500));
    await act(async () => void control.probar(ANA));
    expect(screen.getByRole("alertdialog", { name: "Prueba de contacto" })).toBeVisible();
  });

  it("cerrar no para la prueba: el resultado abre el diálogo otra vez", async () => {
    telefono("a", "APPLIED", 3_000, 850);
    await act(async () => void control.probar(ANA));
    await act(async () => screen.getByRole("button", { name: "Cerrar" }).click());
    expect(screen.queryByRole("dialog")).toBeNull();
    await pasar(4_000);
    expect(screen.getByRole("dialog", { name: "Prueba de contacto" })).toHaveTextContent("850 ms");
  });

  it("el resultado tardío de una prueba anterior nunca sale en la de otro equipo", async () => {
    telefono("a", "APPLIED", 3_000, 850);
    telefono("b", null);
    await act(async () => void control.probar(ANA));
    await pasar(2_000);
    await act(async () => void control.probar(BETO));
    await pasar(10_000);
    expect(screen.getByText("Beto")).toBeVisible();
    expect(screen.queryByText("Ana")).toBeNull();
    expect(screen.getByText(/Le estamos preguntando/)).toBeVisible();
    expect(consultas("a")).toBe(1);
    expect(alListaNueva).not.toHaveBeenCalled();
  });
});
