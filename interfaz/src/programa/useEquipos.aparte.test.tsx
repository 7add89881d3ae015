import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import type { Equipo } from "../peticiones/equipos/equipo";
import { listarEquipos } from "../peticiones/equipos/llamadas";
import { useEquipos } from "./useEquipos";

vi.mock("../peticiones/equipos/llamadas", () => ({ listarEquipos: vi.fn() }));
const listar = vi.mocked(listarEquipos);

// Each reload's answer, held until the test gives it.
let respuestas: { dar: (lista: Equipo[]) => void; fallar: (e: unknown) => void }[];
const flota = (nombre: string) => [{ id: "a", nombre } as Equipo];

beforeEach(() => {
  vi.useFakeTimers();
  respuestas = [];
  listar.mockImplementation(() => new Promise((dar, fallar) => respuestas.push({ dar, fallar })));
});
afterEach(() => {
  vi.useRealTimers();
  listar.mockReset();
});

it.each<[string, (viejo: (typeof respuestas)[number]) => void]>([
  ["con una lista", (viejo) => viejo.dar(flota("de antes"))],
  ["con una falla", (viejo) => viejo.fallar(new Error("se cortó"))],
])("una recarga vieja que contesta después de una nueva no pisa lo nuevo (%s)", async (_caso, contestarViejo) => {
  const { result } = renderHook(() => useEquipos());
  expect(respuestas).toHaveLength(1);
  await act(async () => result.current.recargarLuego());
  await act(() => vi.advanceTimersByTimeAsync(2_500));
  expect(respuestas).toHaveLength(2);
  const [viejo, nuevo] = respuestas;
  await act(async () => nuevo!.dar(flota("de después")));
  expect(result.current.equipos.map((e) => e.nombre)).toStrictEqual(["de después"]);
  await act(async () => contestarViejo(viejo!));
  expect(result.current.equipos.map((e) => e.nombre)).toStrictEqual(["de después"]);
  expect(result.current.conexion).toBe("conectado");
});

it("una recarga vieja que contesta antes que la nueva se muestra hasta que llega la nueva", async () => {
  const { result } = renderHook(() => useEquipos());
  await act(async () => result.current.recargarLuego());
  await act(() => vi.advanceTimersByTimeAsync(2_500));
  const [viejo, nuevo] = respuestas;
  await act(async () => viejo!.dar(flota("de antes")));
  expect(result.current.equipos.map((e) => e.nombre)).toStrictEqual(["de antes"]);
  await act(async () => nuevo!.dar(flota("de después")));
  expect(result.current.equipos.map((e) => e.nombre)).toStrictEqual(["de después"]);
});

it("una recarga que trae lo mismo no vuelve a dibujar a quien la usa y solo mueve la marca; un cambio trae una lista nueva con lo igual intacto", async () => {
  let dibujos = 0;
  const { result } = renderHook(() => {
    dibujos++;
    return useEquipos();
  });
  const dos = () => [{ id: "a", nombre: "Ana" } as Equipo, { id: "b", nombre: "Beto" } as Equipo];
  await act(async () => respuestas[0]!.dar(dos()));
  const primera = result.current.equipos;
  const cargada = result.current.ultimoContacto.leer();
  // React may run the owner once more to learn that nothing changed; from
  // then on, a reload with the same list runs nothing of it.
  await act(() => vi.advanceTimersByTimeAsync(20_000));
  await act(async () => respuestas[1]!.dar(dos()));
  const dibujados = dibujos;
  for (const i of [2, 3]) {
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    await act(async () => respuestas[i]!.dar(dos()));
  }
  expect(result.current.equipos).toBe(primera);
  expect(dibujos).toBe(dibujados);
  expect(result.current.ultimoContacto.leer()).toBe(cargada! + 60_000);
  await act(() => vi.advanceTimersByTimeAsync(20_000));
  await act(async () => respuestas[4]!.dar([dos()[0]!, { id: "b", nombre: "Beto Segundo" } as Equipo]));
  expect(result.current.equipos).not.toBe(primera);
  expect(result.current.equipos[0]).toBe(primera[0]);
  expect(result.current.equipos[1]!.nombre).toBe("Beto Segundo");
});
