import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { ErrorApi } from "../peticiones/errores";
import { textoDeFalla } from "./textoDeFalla";
import { usarCarga } from "./usarCarga";
import { usarDemora } from "./usarDemora";
import { usarEnvio } from "./usarEnvio";

afterEach(() => {
  vi.useRealTimers();
});

// A promise the test answers when it wants.
function diferida<T>() {
  let resolver!: (v: T) => void;
  let rechazar!: (e: unknown) => void;
  const promesa = new Promise<T>((si, no) => {
    resolver = si;
    rechazar = no;
  });
  return { promesa, resolver, rechazar };
}

it("usarCarga: si A contesta después que B, quedan los datos de B", async () => {
  const pedidos = new Map<string, ReturnType<typeof diferida<string>>>();
  const { result, rerender } = renderHook(({ clave }) => usarCarga(() => {
    const d = diferida<string>();
    pedidos.set(clave, d);
    return d.promesa;
  }, [clave]), { initialProps: { clave: "A" } });
  expect(result.current.cargando).toBe(true);
  rerender({ clave: "B" });
  await act(async () => pedidos.get("B")!.resolver("datos de B"));
  expect(result.current).toMatchObject({ datos: "datos de B", cargando: false });
  await act(async () => pedidos.get("A")!.resolver("datos de A"));
  expect(result.current.datos).toBe("datos de B");
});

it("usarCarga: una falla guarda el error y deja los datos; recargar los trae de nuevo", async () => {
  let vez = 0;
  const { result } = renderHook(() =>
    usarCarga(() => (++vez === 2 ? Promise.reject(new ErrorApi({ tipo: "sin-conexion" })) : Promise.resolve(`vez ${vez}`)), []),
  );
  await waitFor(() => expect(result.current.datos).toBe("vez 1"));
  act(() => result.current.recargar());
  expect(result.current.cargando).toBe(true);
  await waitFor(() => expect(result.current.cargando).toBe(false));
  expect(result.current.datos).toBe("vez 1");
  expect(result.current.error).toBeInstanceOf(ErrorApi);
  act(() => result.current.recargar());
  await waitFor(() => expect(result.current.datos).toBe("vez 3"));
  expect(result.current.error).toBeNull();
});

it.each<[string, string | null, boolean]>([
  ["sin datos iniciales", null, true],
  ["con datos iniciales", "guardado", false],
])("usarCarga %s: así se dibuja la primera vez, y un rechazo sin motivo cuenta como falla", async (_caso, inicial, cargandoAlPrincipio) => {
  const primeras: { datos: string | null; cargando: boolean }[] = [];
  const { result } = renderHook(() => {
    const carga = usarCarga(() => Promise.reject(undefined), [], inicial);
    primeras.push({ datos: carga.datos, cargando: carga.cargando });
    return carga;
  });
  expect(primeras[0]).toStrictEqual({ datos: inicial, cargando: cargandoAlPrincipio });
  await waitFor(() => expect(result.current.error).not.toBeNull());
  expect(result.current).toMatchObject({ datos: inicial, cargando: false });
});

it("usarCarga: lo que llega después de cerrar la vista no se guarda", async () => {
  const d = diferida<string>();
  const { result, unmount } = renderHook(() => usarCarga(() => d.promesa, []));
  unmount();
  await act(async () => d.resolver("tarde"));
  expect(result.current.datos).toBeNull();
});

it("usarEnvio: un segundo correr en el mismo instante no llama a su acción", async () => {
  const { result } = renderHook(() => usarEnvio());
  const d = diferida<string>();
  const primera = vi.fn(() => d.promesa);
  const segunda = vi.fn(() => Promise.resolve("otra"));
  let r1!: Promise<unknown>;
  let r2!: Promise<unknown>;
  act(() => {
    r1 = result.current.correr(primera);
    r2 = result.current.correr(segunda);
  });
  expect(await r2).toStrictEqual({ ok: false });
  expect(segunda).not.toHaveBeenCalled();
  expect(result.current.enviando).toBe(true);
  await act(async () => d.resolver("pago"));
  expect(await r1).toStrictEqual({ ok: true, valor: "pago" });
  expect(result.current.enviando).toBe(false);
  let r3!: Promise<unknown>;
  act(() => {
    r3 = result.current.correr(segunda);
  });
  expect(await r3).toStrictEqual({ ok: true, valor: "otra" });
});

it("usarEnvio: la falla queda como error, y el próximo intento la borra", async () => {
  const { result } = renderHook(() => usarEnvio());
  const falla = new ErrorApi({ tipo: "rechazado", mensaje: "No alcanza." });
  let r!: Promise<unknown>;
  await act(async () => {
    r = result.current.correr(() => Promise.reject(falla));
  });
  expect(await r).toStrictEqual({ ok: false });
  expect(result.current.error).toBe(falla);
  expect(result.current.enviando).toBe(false);
  const d = diferida<number>();
  act(() => {
    void result.current.correr(() => d.promesa);
  });
  expect(result.current.error).toBeNull();
  await act(async () => d.resolver(1));
});

it("usarDemora da el valor cuando se quedó quieto el tiempo pedido", () => {
  vi.useFakeTimers();
  const { result, rerender } = renderHook(({ v }) => usarDemora(v, 300), { initialProps: { v: "a" } });
  rerender({ v: "an" });
  act(() => vi.advanceTimersByTime(299));
  rerender({ v: "ana" });
  act(() => vi.advanceTimersByTime(299));
  expect(result.current).toBe("a");
  act(() => vi.advanceTimersByTime(1));
  expect(result.current).toBe("ana");
});

it("usarDemora espera 350 ms si no se le dice otra cosa", () => {
  vi.useFakeTimers();
  const { result, rerender } = renderHook(({ v }) => usarDemora(v), { initialProps: { v: 1 } });
  rerender({ v: 2 });
  act(() => vi.advanceTimersByTime(349));
  expect(result.current).toBe(1);
  act(() => vi.advanceTimersByTime(1));
  expect(result.current).toBe(2);
});

it.each<[string, unknown, string]>([
  ["un rechazo con mensaje del servidor", new ErrorApi({ tipo: "rechazado", mensaje: "El crédito ya está pagado." }), "El crédito ya está pagado."],
  ["sin conexión", new ErrorApi({ tipo: "sin-conexion" }), "No hay conexión con el servidor. Revisá el internet de esta computadora y volvé a intentar."],
  ["cualquier otra cosa", new TypeError("x is undefined"), "No se pudo hacer. Revisá la conexión y volvé a intentar."],
])("textoDeFalla de %s", (_caso, falla, esperado) => {
  expect(textoDeFalla(falla)).toBe(esperado);
});
