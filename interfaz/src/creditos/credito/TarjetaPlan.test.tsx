import { render, screen, within } from "@testing-library/react";
import { expect, it } from "vitest";
import type { Cuota } from "../../peticiones/creditos/registros";
import { TarjetaPlan } from "./TarjetaPlan";

const cuota = (numero: number, cambios: Partial<Cuota>): Cuota => ({
  numero,
  vence: `2026-0${numero + 2}-02`,
  monto: 10000,
  pagado: 0,
  descontado: 0,
  recargo: 0,
  recargoPagado: 0,
  recargoCondonado: 0,
  saldo: 10000,
  estado: "PENDIENTE",
  diasAtraso: 0,
  pagadaEn: null,
  ...cambios,
});

const filas = () =>
  within(screen.getByRole("region", { name: "Plan de cuotas" }))
    .getAllByRole("row")
    .map((f) => Array.from(f.children, (c) => [c.textContent, c.getAttribute("title")]));

it("con recargos: cada cuota con lo pagado, el recargo, el saldo y su estado, y lo que explica cada cifra", () => {
  render(
    <TarjetaPlan
      clave="HN"
      cuotas={[
        cuota(1, { pagado: 9000, descontado: 1000, saldo: 0, estado: "PAGADA", pagadaEn: "2026-03-01" }),
        cuota(2, { recargo: 550, recargoPagado: 200, recargoCondonado: 100, estado: "VENCIDA", diasAtraso: 4 }),
      ]}
    />,
  );
  expect(filas()).toStrictEqual([
    [["Cuota", null], ["Vence", null], ["Monto", null], ["Pagado", null], ["Recargo", null], ["Saldo", null], ["Estado", null]],
    [
      ["1", null],
      ["2 mar 2026", null],
      ["L\u00a0100.00", null],
      ["L\u00a0100.00", "Incluye L\u00a010.00 de descuento"],
      ["", null],
      ["L\u00a00.00", null],
      ["Pagada 1 mar 2026", null],
    ],
    [
      ["2", null],
      ["2 abr 2026", null],
      ["L\u00a0100.00", null],
      ["L\u00a00.00", null],
      ["L\u00a05.50", "Pagado L\u00a02.00, perdonado L\u00a01.00"],
      ["L\u00a0100.00", null],
      ["Vencida · 4 d", null],
    ],
  ]);
});

it("sin recargos no hay columna de recargo", () => {
  render(<TarjetaPlan clave="HN" cuotas={[cuota(1, {})]} />);
  expect(filas()[0]!.map(([texto]) => texto)).toStrictEqual(["Cuota", "Vence", "Monto", "Pagado", "Saldo", "Estado"]);
});
