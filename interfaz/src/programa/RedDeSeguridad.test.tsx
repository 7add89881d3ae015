import { render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { instalarPuenteFalso } from "../pruebas/puente-falso";
import { RedDeSeguridad } from "./RedDeSeguridad";

function Rota(): never {
  throw new Error("sin negocio");
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("una pantalla que no se puede dibujar deja el aviso y una sola entrada en el diario", async () => {
  // React reports the failure on the console too; that is expected here.
  vi.spyOn(console, "error").mockImplementation(() => {});
  const falso = instalarPuenteFalso();
  falso.contestar("diario_registrar", () => null);
  render(
    <RedDeSeguridad>
      <Rota />
    </RedDeSeguridad>,
  );
  const red = screen.getByRole("alert");
  expect(screen.getByRole("heading", { name: "Morvasta se quedó a medias" })).toBeInTheDocument();
  expect(red).toHaveTextContent(
    "Algo falló al dibujar esta pantalla. Ningún teléfono se desbloquea por esto: los equipos que ya están puestos siguen igual.",
  );
  expect(red).toHaveTextContent("Cerrá el programa y volvé a abrirlo. Si vuelve a pasar, avisale a Brenik.");
  expect(screen.getByText("sin negocio", { selector: "code" })).toBeInTheDocument();
  await vi.waitFor(() => expect(falso.llamadas("diario_registrar")).toHaveLength(1));
  const [entrada] = falso.llamadas("diario_registrar");
  expect(entrada).toMatchObject({ nivel: "error", evento: "ventana.pantalla_rota", datos: { motivo: "sin negocio" } });
  const datos = entrada!.datos as { pila: string; componentes: string };
  expect(datos.pila).toMatch(/^Error: sin negocio/);
  expect(datos.componentes).toMatch(/Rota/);
  expect(datos.pila.length).toBeLessThanOrEqual(1500);
});
