import { expect, it } from "vitest";
import nombres from "../../../src/adb/alta/nombres.json";
import { nombreDelTelefono } from "./nombreDelTelefono";

// The host's own cases (its tests read the same file).
it.each(nombres)("$porQue", ({ fabricante, modelo, nombre }) => {
  expect(nombreDelTelefono(fabricante, modelo)).toBe(nombre);
});
