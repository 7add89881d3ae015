// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { imprimirAutorizacion, imprimirContrato, imprimirRecibo } from "./imprimir";
import { logoSeguro, resolverLogo } from "./logo";

afterEach(() => {
  vi.unstubAllGlobals();
  document.body.innerHTML = "";
});

const PNG = "data:image/png;base64,iVBORw0KGgo=";

it.each<[string, unknown, boolean]>([
  ["png", PNG, true],
  ["jpeg", "data:image/jpeg;base64,/9j/4AAQ", true],
  ["webp", "data:image/webp;base64,UklGRg==", true],
  ["base64 partido en líneas", "data:image/png;base64,iVBO\nRw0K\r\nGgo=", true],
  ["gif", "data:image/gif;base64,R0lGODlh", false],
  ["svg", "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", false],
  ["svg sin base64", "data:image/svg+xml,<svg onload=alert(1)>", false],
  ["javascript", "javascript:alert(1)", false],
  ["una dirección", "https://ejemplo.com/logo.png", false],
  ["png vacío", "data:image/png;base64,", false],
  ["png con basura", 'data:image/png;base64,AAAA" onerror="alert(1)', false],
  ["png sin base64", "data:image/png,AAAA", false],
  ["mayúsculas", "DATA:IMAGE/PNG;BASE64,AAAA", false],
  ["delante de otra cosa", ` ${PNG}`, false],
  ["un número", 42, false],
  ["nada", null, false],
])("logo %s: %s", (_caso, valor, aceptado) => {
  expect(logoSeguro(valor)).toBe(aceptado ? valor : null);
});

describe("resolverLogo", () => {
  it.each<[string, string | null, boolean, (() => Response) | null, string | null, number]>([
    ["el del documento, sin pedir nada", PNG, true, null, PNG, 0],
    ["sin logo en el negocio no se pide", null, false, null, null, 0],
    ["el de la ruta del logo", null, true, () => respuestaJson({ datos: PNG }), PNG, 1],
    ["el del documento no es seguro: el de la ruta", "data:image/gif;base64,R0lG", true, () => respuestaJson({ datos: PNG }), PNG, 1],
    ["la ruta contesta un svg", null, true, () => respuestaJson({ datos: "data:image/svg+xml;base64,PHN2Zz4=" }), null, 1],
    ["la ruta dice que no hay", null, true, () => respuestaJson({ error: "sin_logo" }, 404), null, 1],
    ["la ruta falla", null, true, () => new Response("", { status: 500 }), null, 1],
  ])("%s", async (_caso, delDocumento, tieneLogo, ruta, esperado, pedidos) => {
    const servidor = instalarServidorFalso();
    if (ruta !== null) servidor.contestar("GET", "/api/negocio/logo", ruta);
    expect(await resolverLogo(delDocumento, tieneLogo)).toBe(esperado);
    expect(servidor.pedidos).toHaveLength(pedidos);
  });
});

describe("imprimir desde las pantallas", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("el recibo pide sus datos, el logo del negocio, imprime y devuelve los datos", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/pagos/p1/recibo", () => ({ negocio: { nombre: "Tienda" }, pago: { recibo: "000123" } }));
    servidor.contestar("GET", "/api/negocio/logo", () => ({ datos: PNG }));
    const datos = await imprimirRecibo("p1", true);
    expect(datos.pago.recibo).toBe("000123");
    expect(servidor.pedidos.map((p) => p.ruta)).toStrictEqual(["/api/pagos/p1/recibo", "/api/negocio/logo"]);
    const pagina = document.querySelector("iframe")!.getAttribute("srcdoc")!;
    expect(pagina).toContain("<title>Recibo 000123</title>");
    expect(pagina).toContain(`src="${PNG}"`);
  });

  // The button that asked is disabled while the data comes and drops the
  // focus; once printed, the keyboard is back on it.
  it.each([
    ["el recibo", () => imprimirRecibo("p1", false)],
    ["el contrato", () => imprimirContrato("c1", false)],
  ])("%s devuelve el foco a quien lo pidió", async (_caso, imprimir) => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/pagos/p1/recibo", () => ({ negocio: { nombre: "Tienda" }, pago: { recibo: "000123" } }));
    servidor.contestar("GET", "/api/creditos/c1/documento", () => ({ credito: { codigo: "C-0012", prima: 0 } }));
    const boton = document.createElement("button");
    document.body.append(boton);
    boton.focus();
    const impreso = imprimir();
    boton.blur();
    await impreso;
    const marco = document.querySelector("iframe")!;
    Object.defineProperty(marco.contentWindow!, "print", { value: () => {}, configurable: true });
    Object.defineProperty(marco.contentWindow!, "focus", { value: () => marco.focus(), configurable: true });
    marco.dispatchEvent(new Event("load"));
    await vi.advanceTimersByTimeAsync(150);
    expect(boton).toHaveFocus();
  });

  it("si el recibo no llega, no imprime nada y falla para la pantalla", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/pagos/p1/recibo", () => respuestaJson({ error: "no_existe", mensaje: "Ese pago no existe." }, 404));
    await expect(imprimirRecibo("p1", true)).rejects.toMatchObject({ mensaje: "Ese pago no existe." });
    expect(document.querySelector("iframe")).toBeNull();
  });

  it("el contrato imprime aunque el logo falle", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/creditos/c1/documento", () => ({ credito: { codigo: "C-0012", prima: 0 } }));
    servidor.contestar("GET", "/api/negocio/logo", () => new Response("", { status: 500 }));
    await imprimirContrato("c1", true);
    const pagina = document.querySelector("iframe")!.getAttribute("srcdoc")!;
    expect(pagina).toContain("<title>Contrato C-0012</title>");
    expect(pagina).not.toContain("<img");
  });

  it("la autorización en blanco lleva la cláusula vigente sin pedir nada", () => {
    const servidor = instalarServidorFalso();
    imprimirAutorizacion("Tienda", null, "2222-3333");
    const pagina = document.querySelector("iframe")!.getAttribute("srcdoc")!;
    expect(pagina).toContain("Versión 2026-09-27");
    expect(pagina).toContain("EL NEGOCIO: <strong>Tienda</strong> · 2222-3333");
    expect(servidor.pedidos).toStrictEqual([]);
  });
});
