import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { CADA_CON_SESION_MS, CADA_SIN_SESION_MS, usePuerta } from "./usePuerta";

const ACTIVA = { estado: "activa", sesion: { usuario: { id: "u1", correo: "ana@tienda.hn" }, negocio: { id: "n1" } } };

// The gate's state with the two reports the program window makes.
function Banco() {
  const p = usePuerta();
  return (
    <>
      <output>{p.puerta.en}</output>
      <button onClick={() => p.alInstalando(true)}>instalar</button>
      <button onClick={() => p.alInstalando(false)}>terminar</button>
    </>
  );
}

const estado = () => screen.getByRole("status").textContent;

async function pasar(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
});
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  history.replaceState(null, "", "/");
});

describe("mientras un alta se instala", () => {
  let falso: PuenteFalso;
  let sesionActual: () => unknown;
  beforeEach(async () => {
    falso = instalarPuenteFalso();
    sesionActual = () => ACTIVA;
    falso.contestar("sesion_actual", () => sesionActual());
    render(<Banco />);
    await pasar(0);
    expect(estado()).toBe("programa");
    fireEvent.click(screen.getByRole("button", { name: "instalar" }));
  });

  it("una sesión vencida espera a que el alta termine", async () => {
    falso.emitir("sesion-vencida");
    sesionActual = () => ({ estado: "sin-sesion" });
    await pasar(CADA_CON_SESION_MS);
    expect(estado()).toBe("programa");
    fireEvent.click(screen.getByRole("button", { name: "terminar" }));
    expect(estado()).toBe("entrar");
  });

  it("si el servidor confirma la sesión antes de que termine, no se sale", async () => {
    falso.emitir("sesion-vencida");
    await pasar(CADA_CON_SESION_MS);
    fireEvent.click(screen.getByRole("button", { name: "terminar" }));
    expect(estado()).toBe("programa");
  });
});

describe("demostración en el navegador", () => {
  it("abre la ventana sin sesión, sin revisar nunca y sin oír vencimientos", async () => {
    history.replaceState(null, "", "/?demo=samsung");
    const fetch = vi.fn(() => Promise.resolve(new Response("", { status: 401 })));
    vi.stubGlobal("fetch", fetch);
    render(<Banco />);
    await pasar(10 * CADA_SIN_SESION_MS);
    expect(estado()).toBe("programa");
    expect(fetch).not.toHaveBeenCalled();
  });

  it("un nombre que no es de un teléfono de prueba no cuenta", async () => {
    history.replaceState(null, "", "/?demo=iphone");
    const fetch = vi.fn(() => Promise.resolve(new Response("", { status: 401 })));
    vi.stubGlobal("fetch", fetch);
    render(<Banco />);
    await pasar(0);
    expect(estado()).toBe("entrar");
    expect(fetch).toHaveBeenCalledOnce();
  });
});
