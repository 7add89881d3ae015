import { expect, it } from "vitest";
import { elegirCapa, elegirMarco } from "./capas";

it.each([
  ["samsung", "14", "oneui6"],
  ["samsung", "13", "oneui6"],
  ["samsung", "15", "oneui7"],
  ["Samsung", "16", "oneui7"],
  ["samsung", "", "oneui7"], // the manual placeholder knows no version
  ["samsung", "14.1", "oneui6"],
  ["Xiaomi", "14", "hyperos"],
  ["Redmi", "13", "hyperos"],
  ["POCO", "14", "hyperos"],
  ["motorola", "14", "myux"],
  ["Lenovo", "13", "myux"],
  ["TECNO", "13", "hios"],
  ["INFINIX MOBILITY LIMITED", "14", "hios"],
  ["itel", "12", "hios"],
  ["HUAWEI", "12", "emui"],
  ["HONOR", "14", "magicos"],
  ["TCL", "13", "alcatel"],
  ["Alcatel", "12", "alcatel"],
  ["ZTE", "14", "myos"],
  ["nubia", "13", "myos"],
  ["BLU", "13", "blu"],
  ["HMD Global", "13", "nokia"],
  ["Nokia", "12", "nokia"],
  ["Google", "14", "android"],
  ["OnePlus", "14", "android"],
  ["", "", "android"],
])("elegirCapa(%j, %j) = %s", (fabricante, version, capa) => {
  expect(elegirCapa(fabricante, version)).toBe(capa);
});

it.each([
  ["samsung", "SM-A155M", "samsung-galaxy-a-baja"],
  ["samsung", "SM-A055F", "samsung-galaxy-a-entrada"],
  ["samsung", "SM-A356E", "samsung-galaxy-a-alta"],
  ["samsung", "SM-A525M", "samsung-galaxy-a-alta"],
  ["samsung", "SM-A256E", "samsung-galaxy-a-baja"],
  ["samsung", "SM-S921B", "samsung-galaxy-s"],
  ["samsung", "Galaxy S24", "samsung-galaxy-s"],
  ["samsung", "SM-M156B", "samsung-galaxy-a-baja"],
  ["samsung", "SM-M356B", "samsung-galaxy-m"],
  ["samsung", "Galaxy M55", "samsung-galaxy-m"],
  ["samsung", "Galaxy A 05", "samsung-galaxy-a-entrada"],
  ["samsung", "Galaxy A16", "samsung-galaxy-a-baja"],
  ["samsung", "SM-F946B", "samsung-galaxy-a-alta"], // no series digit
  ["motorola", "moto g24", "generico-gota"],
  ["motorola", "moto g54 5G", "motorola"],
  ["motorola", "moto e13", "generico-gota"],
  ["motorola", "motorola edge 40", "motorola"],
  ["Xiaomi", "Redmi 13C", "xiaomi-redmi-c"],
  ["Redmi", "Redmi A3", "xiaomi-redmi-c"],
  ["Xiaomi", "Redmi Note 13", "xiaomi-redmi-note"],
  ["POCO", "POCO X6", "xiaomi-redmi-note"],
  ["TECNO", "TECNO SPARK 20", "transsion"],
  ["Infinix", "Infinix HOT 40i", "transsion"],
  ["TCL", "TCL 40 SE", "generico-gota"],
  ["HUAWEI", "nova 9", "generico-agujero"],
  ["HONOR", "X8b", "generico-agujero"],
  ["BLU", "G73", "generico-gota"],
  ["Google", "Pixel 8a", "pixel"],
  ["OnePlus", "Pixel-like", "pixel"], // the model names a Pixel
  ["Nokia", "XR20", "generico-agujero"],
  ["", "", "generico-agujero"],
])("elegirMarco(%j, %j) = %s", (fabricante, modelo, marco) => {
  expect(elegirMarco(fabricante, modelo)).toBe(marco);
});
