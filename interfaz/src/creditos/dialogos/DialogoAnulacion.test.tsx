import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { DialogoAnulacion } from "./DialogoAnulacion";

afterEach(() => {
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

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
  await escribir(screen.getByLabelText("Motivo"), "  el cliente devolvió el equipo  ");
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
  await escribir(screen.getByLabelText("Motivo"), "Venta duplicada");
  await userEvent.click(screen.getByRole("button", { name: "Anular el crédito" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("Tiene pagos registrados. Primero se anulan los pagos.");
  expect(screen.getByLabelText("Motivo")).toHaveValue("Venta duplicada");
  expect(alAnulado).not.toHaveBeenCalled();
});

it.each<[string, string, string]>([
  ["corto", "no", "Contá en pocas palabras por qué."],
  ["de más de 200 letras (pegado sin el tope del campo)", "x".repeat(201), "Hasta 200 letras."],
])("un motivo %s no se manda", async (_caso, motivo, error) => {
  const servidor = instalarServidorFalso();
  abrir();
  const campo = screen.getByLabelText("Motivo");
  expect(campo).toHaveAttribute("maxlength", "200");
  fireEvent.change(campo, { target: { value: motivo } });
  await userEvent.click(screen.getByRole("button", { name: "Anular el crédito" }));
  expect(campo).toHaveAccessibleDescription(error);
  expect(servidor.pedidos).toStrictEqual([]);
});
