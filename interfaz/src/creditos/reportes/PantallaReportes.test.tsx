import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso } from "../../pruebas/servidor-falso";
import { sesionDePrueba } from "../../pruebas/datosDePrueba";
import { PantallaReportes } from "./PantallaReportes";

afterEach(() => {
  vi.unstubAllGlobals();
});

it.each<[string, string[], string, string[] | null, string | null]>([
  ["quien ve reportes", ["reportes.ver"], "Morvasta/Cobros/Reportes", ["Resumen", "Caja", "Exportar"], "La cartera hoy"],
  ["quien ve solo su caja", ["caja.propia"], "Morvasta/Cobros/Mi caja", null, "Período de la caja"],
  ["quien no ve nada", ["clientes.ver"], "Morvasta/Cobros/Reportes", null, null],
])("%s", (_caso, permisos, migas, pestanas, primera) => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/resumen", () => new Promise(() => {}));
  render(<PantallaReportes sesion={sesionDePrueba(permisos)} alVolver={vi.fn()} alAbrirCredito={vi.fn()} />);
  expect(screen.getByRole("navigation", { name: "Dónde estás" })).toHaveTextContent(migas);
  const control = screen.queryByRole("radiogroup", { name: "Qué reporte ver" });
  if (pestanas === null) expect(control).toBeNull();
  else expect(Array.from(control!.querySelectorAll("[role=radio]"), (r) => r.textContent)).toStrictEqual(pestanas);
  if (primera === null) expect(screen.getByText("Los reportes los ve el dueño o un administrador del negocio.")).toBeVisible();
  else expect(screen.getByLabelText(primera)).toBeInTheDocument();
});

it("Escape y «Volver a Cobros» vuelven", async () => {
  instalarServidorFalso();
  const alVolver = vi.fn();
  render(<PantallaReportes sesion={sesionDePrueba(["clientes.ver"])} alVolver={alVolver} alAbrirCredito={vi.fn()} />);
  await userEvent.keyboard("{Escape}");
  await userEvent.click(screen.getByRole("button", { name: "Volver a Cobros" }));
  expect(alVolver).toHaveBeenCalledTimes(2);
});
