// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { escuchar, esEscritorio, llamarHost, operarVentana } from "./host";
import { instalarPuenteFalso } from "../pruebas/puente-falso";

afterEach(() => {
  vi.unstubAllGlobals();
});

const resultado = (p: Promise<unknown>) =>
  p.then(
    (valor) => ({ valor }),
    (error: unknown) => ({ error }),
  );

describe("con el puente del escritorio", () => {
  it.each([
    ["una respuesta", () => Promise.resolve({ version: "1.4.0", extra: [1, 2] }), { valor: { version: "1.4.0", extra: [1, 2] } }],
    ["un rechazo con texto", () => Promise.reject("comando desconocido: x"), { error: "comando desconocido: x" }],
  ])("llamarHost deja pasar %s sin tocarla", async (_caso, contestar, esperado) => {
    const { puente } = instalarPuenteFalso();
    puente.invocar.mockImplementation(contestar);

    expect(esEscritorio()).toBe(true);
    expect(await resultado(llamarHost("x", { id: 7 }))).toStrictEqual(esperado);
    expect(puente.invocar).toHaveBeenCalledExactlyOnceWith("x", { id: 7 });
  });

  it.each(["antes", "después"])("escuchar: soltar %s de que el host confirme libera una sola vez", async (momento) => {
    const falso = instalarPuenteFalso({ demorarRegistro: true });
    const fn = vi.fn();
    const soltar = escuchar("adb-ok", fn);
    await vi.waitFor(() => expect(falso.puente.escuchar).toHaveBeenCalledOnce());

    if (momento === "antes") soltar();
    falso.confirmarRegistro();
    await new Promise((r) => setTimeout(r, 0));
    falso.emitir("adb-ok", { serie: "A1" });
    soltar();
    soltar();

    expect(falso.liberar).toHaveBeenCalledOnce();
    expect(fn.mock.calls).toStrictEqual(momento === "antes" ? [] : [[{ serie: "A1" }]]);
  });
});

it("sin puente: no es escritorio, los comandos fallan con sin-escritorio y lo demás no hace nada", async () => {
  expect(esEscritorio()).toBe(false);
  await expect(llamarHost("version_del_programa", {})).rejects.toBe("sin-escritorio");
  expect(() => escuchar("sesion-vencida", () => {})()).not.toThrow();
  await expect(operarVentana("cerrar")).resolves.toBeUndefined();
});
