import { afterEach, expect, it, vi } from "vitest";
import { nuevaClaveIdempotencia } from "./idempotencia";

afterEach(() => {
  vi.unstubAllGlobals();
});

it("usa la UUID de la plataforma cuando la hay", () => {
  vi.stubGlobal("crypto", { randomUUID: () => "0f8fad5b-d9cb-469f-a165-70867728950e", getRandomValues: () => { throw new Error("no"); } });
  expect(nuevaClaveIdempotencia()).toBe("0f8fad5b-d9cb-469f-a165-70867728950e");
});

it("sin ella, arma una UUID versión 4 con 16 bytes al azar", () => {
  vi.stubGlobal("crypto", {
    getRandomValues: (bytes: Uint8Array) => {
      bytes.set([0, 1, 2, 3, 4, 5, 0xff, 7, 0x00, 9, 10, 11, 12, 13, 14, 0xff]);
      return bytes;
    },
  });
  expect(nuevaClaveIdempotencia()).toBe("00010203-0405-4f07-8009-0a0b0c0d0eff");
});

it("sin ella, cada clave es distinta y de la forma de una UUID versión 4", () => {
  const real = globalThis.crypto;
  vi.stubGlobal("crypto", { getRandomValues: (b: Uint8Array) => real.getRandomValues(b) });
  const claves = Array.from({ length: 200 }, nuevaClaveIdempotencia);
  for (const clave of claves) {
    expect(clave).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(clave[14]).toBe("4");
    expect("89ab").toContain(clave[19]);
  }
  expect(new Set(claves).size).toBe(200);
});
