// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { SEGUNDA_VUELTA_MS } from "./DialogosDelCredito";
import { useSegundaVuelta } from "./useSegundaVuelta";

afterEach(() => vi.useRealTimers());

it.each([
  ["una orden: nada al darla, una vuelta después", [0], SEGUNDA_VUELTA_MS, false, 1],
  ["dos órdenes seguidas: una sola vuelta, contada desde la última", [0, 1000], 1000 + SEGUNDA_VUELTA_MS, false, 1],
  ["la pantalla se cierra antes: no queda nada pendiente", [0], SEGUNDA_VUELTA_MS * 2, true, 0],
])("%s", (_caso, ordenes, hasta, cerrar, vueltas) => {
  vi.useFakeTimers();
  const refrescar = vi.fn();
  const { result, unmount } = renderHook(() => useSegundaVuelta(refrescar));
  let pasado = 0;
  for (const en of ordenes) {
    vi.advanceTimersByTime(en - pasado);
    pasado = en;
    result.current();
  }
  if (cerrar) unmount();
  vi.advanceTimersByTime(hasta - pasado - 1);
  expect(refrescar).toHaveBeenCalledTimes(cerrar ? vueltas : vueltas - 1);
  vi.advanceTimersByTime(1);
  expect(refrescar).toHaveBeenCalledTimes(vueltas);
  expect(vi.getTimerCount()).toBe(0);
});
