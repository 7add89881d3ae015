import { render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { FichaEquipo } from "./FichaEquipo";

it("FichaEquipo muestra nombre y modelo completos en la ayuda y el chip del estado", () => {
  render(<FichaEquipo equipo={{ nombre: "Caja 3 de la sucursal centro", modelo: "Samsung SM-A155M", estado: "sin-senal", enTransito: true }} />);
  expect(screen.getByText("Caja 3 de la sucursal centro")).toHaveAttribute("title", "Caja 3 de la sucursal centro");
  expect(screen.getByText("Samsung SM-A155M")).toHaveClass("ficha-modelo");
  expect(screen.getByRole("img")).toHaveTextContent("Orden en espera");
});
