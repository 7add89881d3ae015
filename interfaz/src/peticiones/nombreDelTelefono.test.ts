import { expect, it } from "vitest";
import { nombreDelTelefono } from "./nombreDelTelefono";

// The host's own table of names, case for case.
it.each([
  ["TECNO", "TECNO KJ5n", "TECNO KJ5n"],
  ["samsung", "Galaxy A52", "Samsung Galaxy A52"],
  ["motorola", "moto g24", "Motorola moto g24"],
  ["Xiaomi", "Redmi 13C", "Xiaomi Redmi 13C"],
  ["HUAWEI", "huawei nova Y61", "huawei nova Y61"],
  ["HONOR", "HONORX7c", "HONOR HONORX7c"],
  ["", "SM-A155M", "SM-A155M"],
  ["samsung", "", "Samsung"],
  [" Google ", " Pixel 9 ", "Google Pixel 9"],
  ["", "", ""],
  // Only ASCII letters change case, as on the host.
  ["ñandú", "Ñandú X1", "ñandú Ñandú X1"],
  ["Infinix", "infinix  HOT 40", "infinix  HOT 40"],
])("nombreDelTelefono(%j, %j) es %j", (fabricante, modelo, nombre) => {
  expect(nombreDelTelefono(fabricante, modelo)).toBe(nombre);
});
