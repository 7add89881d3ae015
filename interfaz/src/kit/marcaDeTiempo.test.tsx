import { act, renderHook } from "@testing-library/react";
import { expect, it } from "vitest";
import { crearMarcaDeTiempo, useMarcaDeTiempo, type MarcaDeTiempo } from "./marcaDeTiempo";

it("cada movida avisa a quien sigue la marca, y a nadie más una vez que dejó de seguirla", () => {
  const marca = crearMarcaDeTiempo();
  const vistos: (number | null)[] = [];
  const soltar = marca.suscribir(() => vistos.push(marca.leer()));
  expect(marca.leer()).toBeNull();
  marca.fijar(10);
  marca.fijar(20);
  soltar();
  marca.fijar(30);
  expect(vistos).toStrictEqual([10, 20]);
  expect(marca.leer()).toBe(30);
});

it("el gancho sigue la marca que le dan, la que ya tenía un instante y ninguna", () => {
  const una = crearMarcaDeTiempo();
  const otra = crearMarcaDeTiempo();
  otra.fijar(5);
  const { result, rerender } = renderHook<number | null, MarcaDeTiempo | null>((m) => useMarcaDeTiempo(m), { initialProps: una });
  expect(result.current).toBeNull();
  act(() => una.fijar(1));
  expect(result.current).toBe(1);
  rerender(otra);
  expect(result.current).toBe(5);
  act(() => una.fijar(2));
  expect(result.current).toBe(5);
  rerender(null);
  expect(result.current).toBeNull();
  act(() => otra.fijar(6));
  expect(result.current).toBeNull();
});

// Whoever acts on the moment (an effect that asks the server) would act twice.
it("al recibir una marca, su instante vale desde ese mismo dibujo", () => {
  const marca = crearMarcaDeTiempo();
  marca.fijar(7);
  const vistos: (number | null)[] = [];
  const { rerender } = renderHook<number | null, MarcaDeTiempo | null>(
    (m) => {
      const valor = useMarcaDeTiempo(m);
      vistos.push(valor);
      return valor;
    },
    { initialProps: null },
  );
  const antes = vistos.length;
  rerender(marca);
  expect(vistos.slice(antes).every((v) => v === 7)).toBe(true);
  expect(vistos.length).toBeGreaterThan(antes);
});
