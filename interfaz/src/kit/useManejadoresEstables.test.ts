// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { useManejadoresEstables } from "./useManejadoresEstables";

interface Manejadores {
  alAbrir?: (id: string) => string;
  alCerrar?: () => void;
}

function montar(inicial: Manejadores) {
  return renderHook((m: Manejadores) => useManejadoresEstables(m), { initialProps: inicial });
}

it("funciones nuevas en cada dibujo: el mismo objeto, y cada llamada llega a la última", () => {
  const primero = vi.fn((id: string) => `primero ${id}`);
  const ultimo = vi.fn((id: string) => `último ${id}`);
  const { result, rerender } = montar({ alAbrir: primero, alCerrar: () => {} });
  const antes = result.current;
  rerender({ alAbrir: ultimo, alCerrar: () => {} });
  expect(result.current).toBe(antes);
  expect(result.current.alAbrir?.("x")).toBe("último x");
  expect(primero).not.toHaveBeenCalled();
  expect(ultimo).toHaveBeenCalledWith("x");
});

it.each<[string, Manejadores, Manejadores, string[]]>([
  ["uno que falta ya no está", { alAbrir: () => "", alCerrar: () => {} }, { alAbrir: () => "" }, ["alAbrir"]],
  ["uno indefinido tampoco", { alAbrir: () => "", alCerrar: () => {} }, { alAbrir: () => "", alCerrar: undefined }, ["alAbrir"]],
  ["uno que llega aparece", { alAbrir: () => "" }, { alAbrir: () => "", alCerrar: () => {} }, ["alAbrir", "alCerrar"]],
])("cuando cambia cuáles hay, otro objeto: %s", (_caso, antes, despues, claves) => {
  const { result, rerender } = montar(antes);
  const primero = result.current;
  rerender(despues);
  expect(result.current).not.toBe(primero);
  expect(Object.keys(result.current).sort()).toStrictEqual(claves);
});
