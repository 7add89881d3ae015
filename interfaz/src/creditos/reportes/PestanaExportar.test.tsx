import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { escucharAvisosDeError } from "../../peticiones/errores";
import { instalarPuenteFalso } from "../../pruebas/puente-falso";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { PestanaExportar } from "./PestanaExportar";

beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const tarjeta = (nombre: string) => screen.getByRole("region", { name: nombre });

function abrir() {
  render(<PestanaExportar sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} />);
}

describe("en el navegador", () => {
  it("baja el CSV con su nombre y suelta la dirección a los 10 s", async () => {
    vi.useFakeTimers();
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/reportes/exportar", () => new Response("recibo,fecha\r\n", { status: 200 }));
    const crear = vi.fn(() => "blob:prueba");
    const soltar = vi.fn();
    vi.stubGlobal("URL", Object.assign(class extends URL {}, { createObjectURL: crear, revokeObjectURL: soltar }));
    const clics: { nombre: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clics.push({ nombre: this.download, href: this.getAttribute("href")! });
    });
    abrir();
    const pagos = tarjeta("Pagos");
    expect(within(pagos).getByText("morvasta-pagos-2026-03-01-a-2026-03-11.csv")).toBeVisible();
    fireEvent.click(within(pagos).getByRole("button", { name: "Descargar el CSV" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(within(pagos).getByRole("status")).toHaveTextContent("Listo. El navegador lo guardó con tus descargas.");
    expect(servidor.pedidos.map((p) => p.ruta)).toStrictEqual(["/api/reportes/exportar?tipo=pagos&desde=2026-03-01&hasta=2026-03-11"]);
    expect(clics).toStrictEqual([{ nombre: "morvasta-pagos-2026-03-01-a-2026-03-11.csv", href: "blob:prueba" }]);
    expect(document.querySelector("a[download]")).toBeNull();
    vi.advanceTimersByTime(9_999);
    expect(soltar).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(soltar).toHaveBeenCalledWith("blob:prueba");
  });

  it("una negativa muestra su mensaje; una sesión cerrada además avisa", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/reportes/exportar", () => respuestaJson({ error: "sin_sesion", mensaje: "Tu sesión se cerró." }, 401));
    const senales: string[] = [];
    const soltar = escucharAvisosDeError((senal) => senales.push(senal));
    abrir();
    await userEvent.click(within(tarjeta("Cartera de créditos")).getByRole("button", { name: "Descargar el CSV" }));
    expect(await within(tarjeta("Cartera de créditos")).findByRole("alert")).toHaveTextContent("Tu sesión se cerró.");
    expect(senales).toStrictEqual(["sesion-vencida"]);
    expect(servidor.pedidos.map((p) => p.ruta)).toStrictEqual(["/api/reportes/exportar?tipo=creditos"]);
    soltar();
  });

  it("un período que empieza mañana apaga la descarga de pagos y lo dice", () => {
    instalarServidorFalso();
    abrir();
    fireEvent.change(within(tarjeta("Pagos")).getByLabelText("Hasta"), { target: { value: "2026-03-13" } });
    fireEvent.change(within(tarjeta("Pagos")).getByLabelText("Desde"), { target: { value: "2026-03-12" } });
    expect(within(tarjeta("Pagos")).getByRole("alert")).toHaveTextContent("El rango empieza después de hoy: todavía no hay cobros ahí.");
    expect(within(tarjeta("Pagos")).getByRole("button", { name: "Descargar el CSV" })).toBeDisabled();
    expect(within(tarjeta("Cartera de créditos")).getByRole("button", { name: "Descargar el CSV" })).toBeEnabled();
  });

  it("un año y un día se puede exportar", () => {
    instalarServidorFalso();
    abrir();
    fireEvent.change(within(tarjeta("Pagos")).getByLabelText("Desde"), { target: { value: "2025-03-10" } });
    expect(within(tarjeta("Pagos")).queryByRole("alert")).toBeNull();
    expect(within(tarjeta("Pagos")).getByText("morvasta-pagos-2025-03-10-a-2026-03-11.csv")).toBeVisible();
  });
});

describe("en la ventana", () => {
  it("guarda en Descargas por el programa y dice dónde quedó", async () => {
    const falso = instalarPuenteFalso();
    falso.contestar("exportar_a_descargas", () => "/home/ana/Descargas/morvasta-creditos (2).csv");
    abrir();
    const cartera = tarjeta("Cartera de créditos");
    await userEvent.click(within(cartera).getByRole("button", { name: "Guardar en Descargas" }));
    expect(await within(cartera).findByRole("status")).toHaveTextContent("Listo. Quedó en /home/ana/Descargas/morvasta-creditos (2).csv.");
    expect(falso.llamadas("exportar_a_descargas")).toStrictEqual([{ ruta: "/api/reportes/exportar?tipo=creditos", nombre: "morvasta-creditos.csv" }]);
  });

  it("la falla del programa se cuenta con su mensaje", async () => {
    const falso = instalarPuenteFalso();
    falso.contestar("exportar_a_descargas", () => {
      throw JSON.stringify({ error: "sin_descargas", mensaje: "No encontramos la carpeta Descargas de esta computadora." });
    });
    abrir();
    await userEvent.click(within(tarjeta("Pagos")).getByRole("button", { name: "Guardar en Descargas" }));
    expect(await within(tarjeta("Pagos")).findByRole("alert")).toHaveTextContent("No encontramos la carpeta Descargas de esta computadora.");
  });
});
