import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../peticiones/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../datosDePrueba";
import { DialogoAnulacion } from "./DialogoAnulacion";

afterEach(() => {
  vi.unstubAllGlobals();
});

function abrir() {
  const alAnulado = vi.fn();
  render(<DialogoAnulacion sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} credito={creditoDePrueba()} alCerrar={vi.fn()} alAnulado={alAnulado} />);
  return alAnulado;
}

it("cuenta qué pasa, empieza en el motivo y lo manda recortado", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", "/api/creditos/c1/anular", () => ({ ...creditoDePrueba(), estado: "ANULADO", estadoCobro: "ANULADO" }));
  const alAnulado = abrir();
  expect(screen.getByRole("dialog", { name: "Anular el crédito" })).toHaveTextContent("C-0012 · José Peña · Vendido el 5 ene 2026");
  expect(screen.getAllByRole("listitem").map((li) => li.textContent)).toContain(
    "El equipo sigue en tu lista. Si ya no corresponde administrarlo, liberalo desde Equipos.",
  );
  expect(screen.getByLabelText("Motivo")).toHaveFocus();
  await userEvent.type(screen.getByLabelText("Motivo"), "  el cliente devolvió el equipo  ");
  await userEvent.click(screen.getByRole("button", { name: "Anular el crédito" }));
  await vi.waitFor(() => expect(alAnulado).toHaveBeenCalledTimes(1));
  expect(alAnulado.mock.calls[0]![0]).toMatchObject({ id: "c1", estadoCobro: "ANULADO" });
  expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "el cliente devolvió el equipo" }]);
});

it("una negativa del servidor se muestra y el motivo queda", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", "/api/creditos/c1/anular", () =>
    respuestaJson({ error: "con_pagos", mensaje: "Tiene pagos registrados. Primero se anulan los pagos." }, 409),
  );
  const alAnulado = abrir();
  await userEvent.type(screen.getByLabelText("Motivo"), "Venta duplicada");
  await userEvent.click(screen.getByRole("button", { name: "Anular el crédito" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("Tiene pagos registrados. Primero se anulan los pagos.");
  expect(screen.getByLabelText("Motivo")).toHaveValue("Venta duplicada");
  expect(alAnulado).not.toHaveBeenCalled();
});

it.each<[string, string]>([
  ["corto", "no"],
  ["largo", "x".repeat(201)],
])("un motivo %s: corto no sale, largo sale cortado en 200 letras", async (_caso, motivo) => {
  const servidor = instalarServidorFalso();
  abrir();
  // The field stops at 200 letters, as a paste past it would.
  await userEvent.type(screen.getByLabelText("Motivo"), motivo);
  await userEvent.click(screen.getByRole("button", { name: "Anular el crédito" }));
  const esperado = motivo.length > 200 ? [{ motivo: "x".repeat(200) }] : [];
  expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual(esperado);
});
