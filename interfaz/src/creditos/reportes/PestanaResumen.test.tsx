import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { PantallaReportes } from "./PantallaReportes";

afterEach(() => {
  vi.unstubAllGlobals();
});

const RESUMEN = {
  cartera: { porCobrar: 4000000, creditosActivos: 12, vencido: 650000, clientesEnMora: 1, enMoraPct: 32.45 },
  cobrado: { hoy: 30000, semana: 120000, mes: 450000 },
  antiguedad: [{ tramo: "1-7", creditos: 2, monto: 150000 }, { tramo: "91+", creditos: 1, monto: 500000 }],
  proyeccion: { proximos7: 210000, proximos30: 880000 },
  hoy: "2026-03-11",
};
const texto = (el: Element) => el.textContent!.replaceAll("\u00a0", " ");

function abrir() {
  const props = { alVolver: vi.fn(), alAbrirCredito: vi.fn() };
  render(<PantallaReportes sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} {...props} />);
  return props;
}

it("las cifras de la cartera, la antigüedad y lo que viene", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/resumen", () => RESUMEN);
  abrir();
  await vi.waitFor(() => expect(screen.getByLabelText("La cartera hoy")).not.toHaveAttribute("aria-busy"));
  const cifras = Array.from(screen.getByLabelText("La cartera hoy").querySelectorAll(".cifra"), texto);
  expect(cifras).toStrictEqual([
    "Por cobrarL 40,000.0012 créditos activos",
    "VencidoL 6,500.001 cliente en mora",
    "Cobrado hoyL 300.00Esta semana L 1,200.00",
    "Cobrado este mesL 4,500.00Ver la caja",
  ]);
  const antiguedad = screen.getByRole("region", { name: "Antigüedad de lo vencido" });
  expect(antiguedad).toHaveTextContent("En mora está el 32.5 % de lo que falta cobrar.");
  const barras = Array.from(antiguedad.querySelectorAll(".barra-fila"), texto);
  expect(barras).toStrictEqual([
    "1 a 7 díasL 1,500.002 créditos · 23.1 %",
    "8 a 30 díasL 0.00Ninguno",
    "31 a 60 díasL 0.00Ninguno",
    "61 a 90 díasL 0.00Ninguno",
    "Más de 90 díasL 5,000.001 crédito · 76.9 %",
  ]);
  expect((antiguedad.querySelector(".tramo-91mas") as HTMLElement).style.width).toBe("100%");
  expect((antiguedad.querySelector(".tramo-1-7") as HTMLElement).style.width).toBe("30%");
  const viene = screen.getByRole("region", { name: "Lo que viene" });
  expect(texto(viene)).toContain("Próximos 7 díasL 2,100.00hasta el 17 mar 2026Próximos 30 díasL 8,800.00hasta el 9 abr 2026");
  expect(viene).toHaveTextContent("Datos al 11 mar 2026.");
});

it("sin nada vencido lo dice, y sin nadie en mora también", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/resumen", () => ({
    ...RESUMEN,
    cartera: { ...RESUMEN.cartera, vencido: 0, clientesEnMora: 0, enMoraPct: 0 },
    antiguedad: [],
  }));
  abrir();
  expect(await screen.findByText("Nada vencido. Toda la cartera está al día.")).toBeVisible();
  expect(screen.getByText("Nadie en mora")).toBeVisible();
  expect(screen.getByLabelText("La cartera hoy").querySelector(".cifra.atencion")).toBeNull();
});

it("una falla sin datos se reintenta; «Ver la caja» cambia de pestaña", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/resumen", () => respuestaJson({ error: "x", mensaje: "La base no contesta." }, 503));
  servidor.contestar("GET", "/api/reportes/caja", () => new Promise(() => {}));
  abrir();
  expect(await screen.findByText("No se pudo traer el resumen")).toBeVisible();
  expect(screen.getByText("La base no contesta.")).toBeVisible();
  servidor.contestar("GET", "/api/reportes/resumen", () => RESUMEN);
  await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
  await userEvent.click(await screen.findByRole("button", { name: "Ver la caja" }));
  expect(within(screen.getByRole("radiogroup", { name: "Qué reporte ver" })).getByRole("radio", { name: "Caja" })).toBeChecked();
  expect(screen.getByRole("radiogroup", { name: "Período de la caja" })).toBeVisible();
});
