import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, it, vi } from "vitest";
import { CampoDinero } from "./CampoDinero";
import { CampoFecha, fechaEnRango } from "./CampoFecha";
import { CampoForm } from "./CampoForm";
import { CampoTexto } from "./CampoTexto";
import { Casilla } from "./Casilla";

it.each([
  ["error y ayuda", "Falta el nombre.", "Como figura en el documento.", "Falta el nombre."],
  ["solo ayuda", null, "Como figura en el documento.", "Como figura en el documento."],
  ["nada", null, undefined, null],
])("CampoForm con %s", (_caso, error, ayuda, nota) => {
  render(
    <CampoForm etiqueta="Nombre" error={error} ayuda={ayuda} className="ancho">
      {(a) => <input {...a} />}
    </CampoForm>,
  );
  const control = screen.getByLabelText("Nombre");
  if (error) expect(control).toBeInvalid();
  else expect(control).not.toHaveAttribute("aria-invalid");
  if (nota === null) {
    expect(control).not.toHaveAttribute("aria-describedby");
  } else {
    expect(control).toHaveAccessibleDescription(nota);
    expect(screen.queryByText("Como figura en el documento.") !== null).toBe(!error);
  }
  const campo = control.closest(".campo-form")!;
  expect(campo).toHaveClass("ancho");
  expect(campo.classList.contains("con-error")).toBe(Boolean(error));
});

it("CampoDinero da el texto tal cual, muestra el símbolo del país y Enter llama a alEnter", async () => {
  const alEnter = vi.fn();
  const cambios: string[] = [];
  function Banco() {
    const [valor, setValor] = useState("");
    return (
      <form onSubmit={() => cambios.push("enviado")}>
        <CampoDinero
          etiqueta="Monto"
          pais="CR"
          valor={valor}
          alCambiar={(t) => {
            cambios.push(t);
            setValor(t);
          }}
          alEnter={alEnter}
        />
      </form>
    );
  }
  const u = userEvent.setup();
  const { container } = render(<Banco />);
  await u.type(screen.getByLabelText("Monto"), "1,5{Enter}");
  expect(cambios).toStrictEqual(["1", "1,", "1,5"]);
  expect(alEnter).toHaveBeenCalledOnce();
  expect(container.querySelector(".simbolo-dinero")).toHaveTextContent("₡");
  expect(screen.getByLabelText("Monto")).toHaveAttribute("inputmode", "decimal");
});

it("CampoFecha escribe la fecha válida debajo cuando no hay ayuda", () => {
  const { rerender } = render(<CampoFecha etiqueta="Vence" valor="2026-01-05" alCambiar={() => {}} />);
  expect(screen.getByLabelText("Vence")).toHaveAccessibleDescription("5 ene 2026");
  rerender(<CampoFecha etiqueta="Vence" valor="" alCambiar={() => {}} />);
  expect(screen.getByLabelText("Vence")).not.toHaveAttribute("aria-describedby");
});

it.each<[string, string | undefined, string | undefined, boolean]>([
  ["2026-01-05", undefined, undefined, true],
  ["2026-01-05", "2026-01-05", "2026-01-05", true],
  ["2026-01-04", "2026-01-05", undefined, false],
  ["2026-01-06", undefined, "2026-01-05", false],
  ["2026-02-30", undefined, undefined, false],
])("fechaEnRango(%s, %s, %s) = %s", (texto, min, max, esperado) => {
  expect(fechaEnRango(texto, min, max)).toBe(esperado);
});

it("Casilla avisa el nuevo estado y apagada no cambia", async () => {
  const alCambiar = vi.fn();
  const u = userEvent.setup();
  const { rerender } = render(<Casilla marcada={false} alCambiar={alCambiar}>Acepto</Casilla>);
  await u.click(screen.getByLabelText("Acepto"));
  rerender(<Casilla marcada={false} alCambiar={alCambiar} deshabilitada>Acepto</Casilla>);
  await u.click(screen.getByLabelText("Acepto"));
  expect(alCambiar.mock.calls).toStrictEqual([[true]]);
  expect(screen.getByText("Acepto").closest("label")).toHaveClass("casilla apagada");
});

it("CampoTexto respeta su largo máximo, y en varias líneas es un área de texto", async () => {
  function Campos() {
    const [uno, setUno] = useState("");
    const [dos, setDos] = useState("");
    return (
      <>
        <CampoTexto etiqueta="Referencia" valor={uno} alCambiar={setUno} maximo={5} error="Hasta 5 letras." />
        <CampoTexto etiqueta="Nota" valor={dos} alCambiar={setDos} multilinea ayuda="Opcional" />
      </>
    );
  }
  render(<Campos />);
  const usuario = userEvent.setup();
  const referencia = screen.getByRole("textbox", { name: "Referencia" });
  await usuario.type(referencia, "ABCDEFGH");
  expect(referencia).toHaveValue("ABCDE");
  expect(referencia).toHaveAttribute("aria-invalid", "true");
  expect(referencia).toHaveAccessibleDescription("Hasta 5 letras.");
  const nota = screen.getByRole("textbox", { name: "Nota" });
  expect(nota.tagName).toBe("TEXTAREA");
  await usuario.type(nota, "uno{Enter}dos");
  expect(nota).toHaveValue("uno\ndos");
});
