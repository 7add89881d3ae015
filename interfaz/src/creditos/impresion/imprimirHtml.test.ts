// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { imprimirHtml } from "./imprimirHtml";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = "";
});

const PAGINA = "<!doctype html><html><body><p>Recibo</p></body></html>";

// The frame as this page left it, with its window's print replaced by a spy.
function marcoCargado(imprimir: () => void = () => {}) {
  const marco = document.querySelector("iframe")!;
  const ventana = marco.contentWindow!;
  const print = vi.fn(imprimir);
  Object.defineProperty(ventana, "print", { value: print, configurable: true });
  Object.defineProperty(ventana, "focus", { value: () => {}, configurable: true });
  marco.dispatchEvent(new Event("load"));
  return { marco, ventana, print };
}

it("un marco oculto, sin guiones, con la página como documento", () => {
  imprimirHtml(PAGINA);
  const marcos = document.querySelectorAll("iframe");
  expect(marcos).toHaveLength(1);
  const marco = marcos[0]!;
  expect(marco.getAttribute("sandbox")).toBe("allow-same-origin allow-modals");
  expect(marco.getAttribute("srcdoc")).toBe(PAGINA);
  expect(marco).toHaveAttribute("aria-hidden", "true");
  expect(marco.tabIndex).toBe(-1);
  expect(marco.style).toMatchObject({ position: "fixed", width: "0px", height: "0px", opacity: "0" });
});

it("imprime 150 ms después de cargar, y quita el marco 500 ms después de imprimir, una sola vez", () => {
  imprimirHtml(PAGINA);
  const { marco, ventana, print } = marcoCargado();
  vi.advanceTimersByTime(149);
  expect(print).not.toHaveBeenCalled();
  vi.advanceTimersByTime(1);
  expect(print).toHaveBeenCalledOnce();
  ventana.dispatchEvent(new Event("afterprint"));
  vi.advanceTimersByTime(499);
  expect(marco.isConnected).toBe(true);
  vi.advanceTimersByTime(1);
  expect(marco.isConnected).toBe(false);
  // A late second report, and the minute's limit, find nothing left to do.
  const otro = document.createElement("div");
  document.body.append(otro);
  ventana.dispatchEvent(new Event("afterprint"));
  vi.advanceTimersByTime(60_000);
  expect(otro.isConnected).toBe(true);
  expect(print).toHaveBeenCalledOnce();
});

// The frame takes the focus to print; the keyboard comes back to whoever had
// it as soon as print returns, without waiting for "afterprint".
it.each([
  ["vuelve al que lo tenía", false, false, true],
  ["vuelve aunque imprimir falle", false, true, true],
  ["no va a un botón que ya no está", true, false, false],
])("el foco %s", (_caso, seVa, falla, vuelve) => {
  const boton = document.createElement("button");
  document.body.append(boton);
  boton.focus();
  imprimirHtml(PAGINA);
  const { marco, ventana, print } = marcoCargado(() => {
    if (seVa) boton.remove();
    if (falla) throw new Error("sin impresora");
  });
  Object.defineProperty(ventana, "focus", { value: () => marco.focus(), configurable: true });
  vi.advanceTimersByTime(150);
  expect(print).toHaveBeenCalledOnce();
  expect(document.activeElement === boton).toBe(vuelve);
  if (!vuelve) expect(boton.isConnected).toBe(false);
});

// A caller that fetched its document first names who had the keyboard
// when asked: a button disabled meanwhile has dropped it to the page.
it("el foco vuelve al que se nombra, aunque lo haya perdido mientras se preparaba", () => {
  const boton = document.createElement("button");
  document.body.append(boton);
  boton.focus();
  boton.blur();
  imprimirHtml(PAGINA, boton);
  const { marco, ventana } = marcoCargado();
  Object.defineProperty(ventana, "focus", { value: () => marco.focus(), configurable: true });
  vi.advanceTimersByTime(150);
  expect(boton).toHaveFocus();
});

// On a slow machine the print can come before the page enables the button
// again: the keyboard goes to it once enabled, not left in the frame; a
// person who moved on meanwhile keeps the keyboard where they took it.
it.each([
  ["vuelve al botón cuando se habilita", false, true],
  ["no le quita el teclado a quien ya se movió", true, false],
])("el foco %s", async (_caso, seMovio, vuelve) => {
  const boton = document.createElement("button");
  const otro = document.createElement("input");
  document.body.append(boton, otro);
  boton.disabled = true;
  imprimirHtml(PAGINA, boton);
  const { marco, ventana } = marcoCargado();
  Object.defineProperty(ventana, "focus", { value: () => marco.focus(), configurable: true });
  vi.advanceTimersByTime(150);
  expect(document.activeElement).toBe(marco);
  if (seMovio) otro.focus();
  boton.disabled = false;
  await Promise.resolve();
  expect(document.activeElement === boton).toBe(vuelve);
});

it("si imprimir falla, el marco se quita enseguida", () => {
  imprimirHtml(PAGINA);
  const { marco } = marcoCargado(() => {
    throw new Error("sin impresora");
  });
  vi.advanceTimersByTime(150);
  expect(marco.isConnected).toBe(false);
});

it("un diálogo que nunca avisa que terminó deja el marco un minuto como mucho", () => {
  imprimirHtml(PAGINA);
  const { marco } = marcoCargado();
  vi.advanceTimersByTime(59_999);
  expect(marco.isConnected).toBe(true);
  vi.advanceTimersByTime(1);
  expect(marco.isConnected).toBe(false);
});

it("un marco sin ventana al cargar se quita sin imprimir", () => {
  imprimirHtml(PAGINA);
  const marco = document.querySelector("iframe")!;
  Object.defineProperty(marco, "contentWindow", { value: null });
  marco.dispatchEvent(new Event("load"));
  expect(marco.isConnected).toBe(false);
});
