import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const MARCOS = [
  { id: "generico-agujero", archivo: "generico-agujero.svg", marco: { ancho: 1180, alto: 2508 }, pantalla: { x: 50, y: 41, ancho: 1080, alto: 2400, radio: 106 } },
  { id: "samsung-galaxy-s", archivo: "samsung-galaxy-s.svg", marco: { ancho: 1156, alto: 2407 }, pantalla: { x: 38, y: 30, ancho: 1080, alto: 2340, radio: 135 } },
  { id: "sin-medidas", archivo: "x.svg" },
];
const PANTALLAS = {
  nota: "",
  capas: {},
  pantallas: [
    { capa: "android", pantalla: "02-acerca", archivo: "android/02-acerca.svg", objetivos: [{ x: 0.05, y: 0.8, ancho: 0.9, alto: 0.07 }, { x: 0.5, y: 0.1, ancho: 0.2, alto: 0.05 }] },
    { capa: "oneui6", pantalla: "03-info-software", archivo: "oneui6/03-info-software.svg", objetivos: [{ x: 0.1, y: 0.5, ancho: 0.8, alto: 0.06 }] },
    { capa: "oneui6", pantalla: "captura", archivo: "capturas/una.png", objetivos: [] },
  ],
};

let respuestas: Record<string, () => Response>;
const pedidos = () => vi.mocked(fetch).mock.calls.map(([ruta]) => String(ruta));

// The catalogues are asked once per page: each test loads the viewer afresh,
// as a new page would, which this file may do because it runs apart.
beforeEach(() => {
  vi.resetModules();
  respuestas = {
    "/mockups/marcos/marcos.json": () => Response.json(MARCOS),
    "/mockups/pantallas/pantallas.json": () => Response.json(PANTALLAS),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (ruta: string) => {
      const r = respuestas[ruta];
      if (r) return r();
      if (ruta.endsWith(".svg")) return new Response(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 2400"><text>${ruta}</text></svg>`);
      return new Response("", { status: 404 });
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

// Waits for what the page does next, however busy the machine.
const hasta = (comprobar: () => void) => waitFor(comprobar, { timeout: 30_000 });

async function visor() {
  return (await import("./MaquetaDeTelefono")).MaquetaDeTelefono;
}

const marco = (c: HTMLElement) => c.querySelector("img.telefono-marco")?.getAttribute("src");
const halos = (c: HTMLElement) => [...c.querySelectorAll<HTMLElement>(".halo")];

describe("MaquetaDeTelefono", () => {
  it("pone el marco, la pantalla en línea y un halo por objetivo, el primero con el dedo", async () => {
    const Maqueta = await visor();
    const { container } = render(<Maqueta marco="samsung-galaxy-s" capa="android" pantalla="02-acerca" repeticiones={7} pie="samsung SM-S921B" />);
    await hasta(() => expect(container.querySelector(".pantalla-svg svg")).not.toBeNull());
    expect(marco(container)).toBe("/mockups/marcos/samsung-galaxy-s.svg");
    expect(screen.getByRole("figure")).toHaveTextContent("samsung SM-S921B");
    const ventana = container.querySelector<HTMLElement>(".telefono-ventana")!;
    const esperada = [38 / 1156, 30 / 2407, 1080 / 1156, 2340 / 2407];
    [ventana.style.left, ventana.style.top, ventana.style.width, ventana.style.height].forEach((v, i) =>
      expect(parseFloat(v)).toBeCloseTo(esperada[i]! * 100, 3),
    );
    const [primero, segundo] = halos(container);
    expect([primero!.style.left, primero!.style.top, primero!.style.width, primero!.style.height].map(parseFloat)).toStrictEqual([5, 80, 90, 7]);
    expect(primero!.querySelector(".dedo")).toHaveTextContent("7×");
    expect(segundo!.querySelector(".dedo")).toBeNull();
  });

  it.each([
    ["un marco desconocido usa el genérico de agujero", "moto-x", "android", "02-acerca", "/mockups/marcos/generico-agujero.svg", "/mockups/pantallas/android/02-acerca.svg"],
    ["un marco sin medidas también", "sin-medidas", "android", "02-acerca", "/mockups/marcos/generico-agujero.svg", "/mockups/pantallas/android/02-acerca.svg"],
    ["una pantalla que la piel no tiene sale de la capa android", "samsung-galaxy-s", "hyperos", "02-acerca", "/mockups/marcos/samsung-galaxy-s.svg", "/mockups/pantallas/android/02-acerca.svg"],
    ["la pantalla propia de la piel gana", "samsung-galaxy-s", "oneui6", "03-info-software", "/mockups/marcos/samsung-galaxy-s.svg", "/mockups/pantallas/oneui6/03-info-software.svg"],
  ])("%s", async (_caso, idMarco, capa, pantalla, elMarco, laPantalla) => {
    const Maqueta = await visor();
    const { container } = render(<Maqueta marco={idMarco} capa={capa} pantalla={pantalla} />);
    await hasta(() => expect(container.querySelector(".pantalla-svg svg")).not.toBeNull());
    expect(marco(container)).toBe(elMarco);
    expect(pedidos()).toContain(laPantalla);
  });

  it("una pantalla que no existe en ninguna capa deja el marco vacío, sin halos", async () => {
    const Maqueta = await visor();
    const { container } = render(<Maqueta marco="samsung-galaxy-s" capa="oneui6" pantalla="99-nada" repeticiones={7} />);
    await hasta(() => expect(marco(container)).toBe("/mockups/marcos/samsung-galaxy-s.svg"));
    expect(container.querySelector(".telefono-ventana")!.childElementCount).toBe(0);
  });

  it("un archivo que no es SVG se muestra como imagen", async () => {
    const Maqueta = await visor();
    const { container } = render(<Maqueta marco="generico-agujero" capa="oneui6" pantalla="captura" />);
    await hasta(() => expect(container.querySelector("img.telefono-imagen")).not.toBeNull());
    expect(container.querySelector("img.telefono-imagen")!.getAttribute("src")).toBe("/mockups/pantallas/capturas/una.png");
  });

  it("pide los catálogos una sola vez y cada pantalla una sola vez, aunque haya varios visores", async () => {
    const Maqueta = await visor();
    const { container } = render(
      <>
        <Maqueta marco="generico-agujero" capa="android" pantalla="02-acerca" />
        <Maqueta marco="samsung-galaxy-s" capa="android" pantalla="02-acerca" />
      </>,
    );
    await hasta(() => expect(container.querySelectorAll(".pantalla-svg svg")).toHaveLength(2));
    const { container: otro } = render(<Maqueta marco="samsung-galaxy-s" capa="android" pantalla="02-acerca" />);
    // Already in: the new viewer draws without waiting.
    expect(otro.querySelector(".pantalla-svg svg")).not.toBeNull();
    expect(pedidos().sort()).toStrictEqual(["/mockups/marcos/marcos.json", "/mockups/pantallas/android/02-acerca.svg", "/mockups/pantallas/pantallas.json"]);
  });

  it("si los catálogos fallan queda un hueco, y el visor siguiente vuelve a pedirlos", async () => {
    respuestas["/mockups/pantallas/pantallas.json"] = () => new Response("", { status: 500 });
    const Maqueta = await visor();
    const { container, unmount } = render(<Maqueta marco="samsung-galaxy-s" capa="android" pantalla="02-acerca" />);
    await hasta(() => expect(pedidos()).toHaveLength(2));
    expect(container.querySelector(".telefono-hueco")).toHaveAttribute("aria-hidden", "true");
    expect(container.querySelector(".telefono")).toBeNull();
    unmount();
    respuestas["/mockups/pantallas/pantallas.json"] = () => Response.json(PANTALLAS);
    const { container: otro } = render(<Maqueta marco="samsung-galaxy-s" capa="android" pantalla="02-acerca" />);
    await hasta(() => expect(otro.querySelector(".pantalla-svg svg")).not.toBeNull());
    expect(pedidos().filter((p) => p.endsWith("pantallas.json"))).toHaveLength(2);
  });
});
