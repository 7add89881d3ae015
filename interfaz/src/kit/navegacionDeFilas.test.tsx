import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it, vi } from "vitest";
import { navegacionDeFilas } from "./navegacionDeFilas";

// A list as the screens build one: rows with a main soft button and another control.
function Lista({ nombres, alPrincipal }: { nombres: string[]; alPrincipal: (n: string) => void }) {
  const { foco, filas, alTeclearEnLista, moverFoco } = navegacionDeFilas(nombres.length);
  return (
    <div role="grid" aria-label="Lista" onKeyDown={alTeclearEnLista}>
      {nombres.map((n, i) => (
        <div
          key={n}
          role="row"
          aria-label={n}
          className="fila"
          tabIndex={i === foco ? 0 : -1}
          ref={(el) => {
            filas.current[i] = el;
          }}
          onFocus={(e) => {
            if (e.target === e.currentTarget) moverFoco(i, false);
          }}
        >
          <span className="col-acciones">
            <button type="button" className="boton suave" onClick={() => alPrincipal(n)}>
              Bloquear {n}
            </button>
            <button type="button" className="boton plano">
              Otra {n}
            </button>
          </span>
        </div>
      ))}
    </div>
  );
}

const filaEnTab = () => screen.getAllByRole("row").filter((f) => f.tabIndex === 0).map((f) => f.getAttribute("aria-label"));

it.each<[string, number, string, string]>([
  ["bajar", 0, "ArrowDown", "b"],
  ["subir en la primera", 0, "ArrowUp", "a"],
  ["bajar en la última", 4, "ArrowDown", "e"],
  ["inicio", 3, "Home", "a"],
  ["fin", 1, "End", "e"],
  ["página abajo se queda en la última", 1, "PageDown", "e"],
  ["página arriba se queda en la primera", 3, "PageUp", "a"],
])("%s", async (_caso, desde, tecla, esperada) => {
  render(<Lista nombres={["a", "b", "c", "d", "e"]} alPrincipal={() => {}} />);
  const filas = screen.getAllByRole("row");
  act(() => filas[desde]!.focus());
  fireEvent.keyDown(filas[desde]!, { key: tecla });
  expect(document.activeElement).toBe(screen.getByRole("row", { name: esperada }));
  expect(filaEnTab()).toStrictEqual([esperada]);
});

it("con tres filas, página abajo va a la tercera y página arriba vuelve a la primera", () => {
  render(<Lista nombres={["a", "b", "c"]} alPrincipal={() => {}} />);
  act(() => screen.getByRole("row", { name: "a" }).focus());
  fireEvent.keyDown(document.activeElement!, { key: "PageDown" });
  expect(document.activeElement).toBe(screen.getByRole("row", { name: "c" }));
  fireEvent.keyDown(document.activeElement!, { key: "PageUp" });
  expect(document.activeElement).toBe(screen.getByRole("row", { name: "a" }));
});

it("si la lista se achica, el foco queda en la última fila que queda", () => {
  const { rerender } = render(<Lista nombres={["a", "b", "c", "d", "e"]} alPrincipal={() => {}} />);
  act(() => screen.getByRole("row", { name: "e" }).focus());
  rerender(<Lista nombres={["a", "b"]} alPrincipal={() => {}} />);
  expect(filaEnTab()).toStrictEqual(["b"]);
});

it("una fila enfocada con el ratón pasa a ser la del tab, sin mover el foco de nuevo", async () => {
  render(<Lista nombres={["a", "b", "c"]} alPrincipal={() => {}} />);
  await userEvent.setup().click(screen.getByRole("row", { name: "c" }));
  expect(filaEnTab()).toStrictEqual(["c"]);
});

it("Enter en la fila aprieta su control principal una vez; Enter en un botón de la fila, solo ese botón", async () => {
  const principal = vi.fn();
  render(<Lista nombres={["a", "b"]} alPrincipal={principal} />);
  const usuario = userEvent.setup();
  act(() => screen.getByRole("row", { name: "b" }).focus());
  await usuario.keyboard("{Enter}");
  expect(principal.mock.calls).toStrictEqual([["b"]]);
  act(() => screen.getByRole("button", { name: "Bloquear a" }).focus());
  await usuario.keyboard("{Enter}");
  expect(principal.mock.calls).toStrictEqual([["b"], ["a"]]);
  act(() => screen.getByRole("button", { name: "Otra a" }).focus());
  await usuario.keyboard("{Enter}");
  expect(principal).toHaveBeenCalledTimes(2);
});

it("Enter no aprieta un control principal apagado", () => {
  const principal = vi.fn();
  render(<Lista nombres={["a"]} alPrincipal={principal} />);
  screen.getByRole("button", { name: "Bloquear a" }).setAttribute("disabled", "");
  const fila = screen.getByRole("row", { name: "a" });
  act(() => fila.focus());
  fireEvent.keyDown(fila, { key: "Enter" });
  expect(principal).not.toHaveBeenCalled();
});

it("las flechas en un botón de la fila también mueven de fila", () => {
  render(<Lista nombres={["a", "b"]} alPrincipal={() => {}} />);
  const boton = screen.getByRole("button", { name: "Otra a" });
  act(() => boton.focus());
  fireEvent.keyDown(boton, { key: "ArrowDown" });
  expect(document.activeElement).toBe(screen.getByRole("row", { name: "b" }));
});
