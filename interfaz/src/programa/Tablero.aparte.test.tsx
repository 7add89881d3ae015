import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { crearMarcaDeTiempo, type MarcaDeTiempo } from "../kit/marcaDeTiempo";
import type { Equipo } from "../peticiones/equipos/equipo";
import { AHORA_DE_PRUEBA, equipoDePrueba } from "../pruebas/equiposDePrueba";
import type { ManejadoresDeEquipos } from "../telefonos/lista/manejadores";
import { Tablero } from "./Tablero";
import type { useEquipos } from "./useEquipos";

// Each row draws one state chip: the count says how often rows were drawn.
const dibujos = vi.hoisted(() => ({ filas: 0 }));
vi.mock("../telefonos/lista/ChipDeFila", async (original) => {
  const real = await original<typeof import("../telefonos/lista/ChipDeFila")>();
  return {
    ChipDeFila: (props: Parameters<typeof real.ChipDeFila>[0]) => {
      dibujos.filas++;
      return <real.ChipDeFila {...props} />;
    },
  };
});

const MIN = 60_000;
const ANA = equipoDePrueba({ id: "a", nombre: "Ana", lastSeenAt: new Date(AHORA_DE_PRUEBA - 5 * MIN).toISOString() });
const BETO = equipoDePrueba({ id: "b", nombre: "Beto" });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(AHORA_DE_PRUEBA);
  dibujos.filas = 0;
});
afterEach(() => {
  vi.useRealTimers();
});

function lista(equipos: Equipo[], ultimoContacto: MarcaDeTiempo): ReturnType<typeof useEquipos> {
  return {
    equipos,
    setEquipos: vi.fn(),
    conexion: "conectado",
    ultimoContacto,
    cargando: false,
    refrescarEquipos: vi.fn(),
    recargarLuego: vi.fn(),
    cambiarEquipo: vi.fn(),
  };
}

// What the window gives at each of its renders: functions made anew.
const manejadores = (): ManejadoresDeEquipos => ({ alBloquear: vi.fn(), alDesbloquear: vi.fn(), alLocalizar: vi.fn() });

function mostrar(equipos: Equipo[], m: ManejadoresDeEquipos, ultimoContacto = crearMarcaDeTiempo()) {
  return <Tablero lista={lista(equipos, ultimoContacto)} sesion={null} manejadores={m} sinPuerto={false} alDescargar={() => {}} />;
}

const fila = (nombre: string) => screen.getAllByRole("row").find((r) => within(r).queryByText(nombre, { selector: ".nombre" }))!;

it("una recarga con los mismos equipos solo mueve las horas; las acciones llegan a los manejadores de la última", () => {
  const equipos = [ANA, BETO];
  const carga = crearMarcaDeTiempo();
  carga.fijar(Date.now());
  const { rerender } = render(mostrar(equipos, manejadores(), carga));
  const alMostrar = dibujos.filas;
  expect(within(fila("Ana")).getByText("hace 5 min")).toBeVisible();

  // The window drawn again for something else: its handlers are new functions.
  const ultimos = manejadores();
  rerender(mostrar(equipos, ultimos, carga));
  expect(dibujos.filas).toBe(alMostrar);

  vi.setSystemTime(AHORA_DE_PRUEBA + 2 * MIN);
  act(() => carga.fijar(Date.now()));
  expect(dibujos.filas).toBe(alMostrar);
  expect(within(fila("Ana")).getByText("hace 7 min")).toBeVisible();
  expect(within(fila("Beto")).getByText("hace 3 min")).toBeVisible();

  fireEvent.click(screen.getByRole("button", { name: "Bloquear el equipo de Ana" }));
  expect(ultimos.alBloquear).toHaveBeenCalledWith(ANA);
});

it.each<[string, Equipo[], ManejadoresDeEquipos, string | null, boolean]>([
  ["un equipo cambiado", [ANA, { ...BETO, nombre: "Beto Segundo" }], manejadores(), "Beto Segundo", true],
  ["sin permiso para el candado", [ANA, BETO], { alLocalizar: vi.fn() }, null, false],
])("%s se dibuja", (_caso, equipos, m, nombre, conCandado) => {
  const { rerender } = render(mostrar([ANA, BETO], manejadores()));
  const alMostrar = dibujos.filas;
  rerender(mostrar(equipos, m));
  expect(dibujos.filas).toBeGreaterThan(alMostrar);
  if (nombre !== null) expect(fila(nombre)).toBeDefined();
  expect(screen.queryByRole("button", { name: "Bloquear el equipo de Ana" }) !== null).toBe(conCandado);
});
