import { expect, it } from "vitest";
import { enlaceDeChat, numeroParaChat } from "./chat";

it.each<[string | null | undefined, string, string | null]>([
  ["9999-8888", "HN", "50499998888"],
  ["7777 8888", "SV", "50377778888"],
  ["5555 8888", "GT", "50255558888"],
  ["8888-1111", "NI", "50588881111"],
  ["8888 1111", "CR", "50688881111"],
  ["8888 1111", "CR:USD", "50688881111"],
  ["8888 1111", "XX", "50488881111"],
  ["+504 9999 8888", "SV", "50499998888"],
  ["00 504 9999 8888", "HN", "50499998888"],
  ["  0050499998888", "CR", "50499998888"],
  ["(504) 9999-8888", "HN", "50499998888"],
  ["1 415 555 2671", "HN", "14155552671"],
  ["123456789012345", "HN", "123456789012345"],
  ["1234567890123456", "HN", null],
  ["999988887", "HN", null],
  ["8888", "HN", null],
  ["sin teléfono", "HN", null],
  ["", "HN", null],
  [null, "HN", null],
  [undefined, "HN", null],
])("numeroParaChat(%j, %s) = %s", (telefono, clave, esperado) => {
  expect(numeroParaChat(telefono, clave)).toBe(esperado);
});

it("el enlace lleva el número y el mensaje codificado, y sin número queda sin número", () => {
  const enlace = new URL(enlaceDeChat("9999-8888", "Hola Ana & Co.\n¿Pagás hoy? 100%", "HN"));
  expect(enlace.origin + enlace.pathname).toBe("https://wa.me/50499998888");
  expect(enlace.searchParams.get("text")).toBe("Hola Ana & Co.\n¿Pagás hoy? 100%");
  expect([...enlace.searchParams.keys()]).toStrictEqual(["text"]);
  expect(enlaceDeChat(null, "Hola", "HN")).toBe("https://wa.me/?text=Hola");
});
