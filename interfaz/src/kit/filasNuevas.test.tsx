import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { filasNuevas } from "./filasNuevas";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const de = (...ids: string[]) => ids.map((id) => ({ id }));

function montar(items: { id: string }[], cargando: boolean) {
  return renderHook(({ items, cargando }) => filasNuevas(items, cargando), { initialProps: { items, cargando } });
}

it("la primera carga no marca nada; una recarga con un ítem nuevo lo marca a él solo por 700 ms", () => {
  const { result, rerender } = montar([], true);
  rerender({ items: de("a", "b"), cargando: false });
  expect([...result.current]).toStrictEqual([]);
  rerender({ items: de("c", "a", "b"), cargando: false });
  expect([...result.current]).toStrictEqual(["c"]);
  act(() => vi.advanceTimersByTime(699));
  expect([...result.current]).toStrictEqual(["c"]);
  act(() => vi.advanceTimersByTime(1));
  expect([...result.current]).toStrictEqual([]);
});

it("mientras carga no marca, y lo que llega al terminar se compara con lo anterior", () => {
  const { result, rerender } = montar(de("a"), false);
  rerender({ items: de("a", "b"), cargando: true });
  expect([...result.current]).toStrictEqual([]);
  rerender({ items: de("a", "b"), cargando: false });
  expect([...result.current]).toStrictEqual(["b"]);
});

it("una lista que solo pierde filas no marca nada y deja correr la marca anterior", () => {
  const { result, rerender } = montar(de("a", "b"), false);
  rerender({ items: de("a", "b", "c"), cargando: false });
  act(() => vi.advanceTimersByTime(300));
  rerender({ items: de("a", "c"), cargando: false });
  expect([...result.current]).toStrictEqual(["c"]);
  act(() => vi.advanceTimersByTime(400));
  expect([...result.current]).toStrictEqual([]);
});

it("un cambio más nuevo reemplaza la marca y su reloj", () => {
  const { result, rerender } = montar(de("a"), false);
  rerender({ items: de("a", "b"), cargando: false });
  act(() => vi.advanceTimersByTime(600));
  rerender({ items: de("a", "b", "c"), cargando: false });
  expect([...result.current]).toStrictEqual(["c"]);
  act(() => vi.advanceTimersByTime(600));
  expect([...result.current]).toStrictEqual(["c"]);
  act(() => vi.advanceTimersByTime(100));
  expect([...result.current]).toStrictEqual([]);
});

it("un arreglo nuevo con los mismos ids no es un cambio", () => {
  const { result, rerender } = montar(de("a"), false);
  rerender({ items: de("a", "b"), cargando: false });
  rerender({ items: de("a", "b"), cargando: false });
  act(() => vi.advanceTimersByTime(699));
  expect([...result.current]).toStrictEqual(["b"]);
});
