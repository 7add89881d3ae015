import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { Boton } from "../../kit/Boton";
import { MenuDeFila } from "../../kit/MenuDeFila";
import { TablaDeDatos, type ColumnaDeDatos } from "./TablaDeDatos";

afterEach(() => {
  vi.useRealTimers();
});

interface Fila {
  id: string;
  cliente: string;
}

const COLUMNAS: ColumnaDeDatos<Fila>[] = [
  { clave: "cliente", titulo: "Cliente", ancho: "minmax(200px, 1fr)", anchoAngosto: "1fr", hueso: "identidad", celda: (f) => f.cliente },
  { clave: "saldo", titulo: "Saldo", ancho: "120px", clase: "cifra-col", hueso: "cifra", celda: () => "L 100.00" },
  {
    clave: "acciones",
    titulo: "",
    ancho: "200px",
    clase: "col-acciones",
    hueso: "boton",
    celda: (f) => (
      <>
        <Boton>Cobrar {f.cliente}</Boton>
        <MenuDeFila titulo={`Más de ${f.cliente}`} items={[{ texto: "Anotar gestión", alElegir: () => {} }]} />
      </>
    ),
  },
];

const filas = (...nombres: string[]) => nombres.map((n) => ({ id: n.toLowerCase(), cliente: n }));

function Tabla(props: { filas: Fila[]; cargando?: boolean; alAbrir?: (f: Fila) => void }) {
  return (
    <TablaDeDatos
      filas={props.filas}
      columnas={COLUMNAS}
      claveDe={(f) => f.id}
      etiqueta="Créditos"
      cargando={props.cargando ?? false}
      vacio={<p>No hay créditos</p>}
      alAbrir={props.alAbrir}
      claseDeFila={(f) => (f.cliente === "Luis" ? "en-mora" : "")}
      anuncio={`${props.filas.length} créditos en pantalla`}
    />
  );
}

const tabla = () => screen.getByRole("grid", { name: "Créditos" });
const filasDeDatos = () => within(tabla()).getAllByRole("row").slice(1);

it("la grilla cuenta su cabecera y numera las filas desde 2; la columna de acciones se nombra solo para lectores", () => {
  render(<Tabla filas={filas("Ana", "Luis")} />);
  expect(tabla()).toHaveAttribute("aria-rowcount", "3");
  expect(within(tabla()).getAllByRole("row").map((f) => f.getAttribute("aria-rowindex"))).toStrictEqual(["1", "2", "3"]);
  expect(within(tabla()).getAllByRole("columnheader").map((c) => c.textContent)).toStrictEqual(["Cliente", "Saldo", "Acciones"]);
  const caja = tabla().parentElement!;
  expect(caja.style.getPropertyValue("--columnas")).toBe("minmax(200px, 1fr) 120px 200px");
  expect(caja.style.getPropertyValue("--columnas-angostas")).toBe("1fr 120px 200px");
  expect(filasDeDatos()[1]).toHaveClass("fila", "en-mora");
  expect(screen.getByRole("status")).toHaveTextContent("2 créditos en pantalla");
});

it("cargando sin filas: ocho filas fantasma, ocupada, y el aviso de que se actualiza", () => {
  const { container } = render(<Tabla filas={[]} cargando />);
  expect(tabla()).toHaveAttribute("aria-busy", "true");
  expect(tabla()).toHaveClass("esperando");
  expect(container.querySelectorAll(".fila.fantasma")).toHaveLength(8);
  expect(container.querySelector(".fila.fantasma")!.children).toHaveLength(3);
  expect(screen.queryByText("No hay créditos")).not.toBeInTheDocument();
  expect(screen.getByRole("status")).toHaveTextContent("Actualizando créditos");
});

it("sin filas y sin cargar: lo que dice la lista vacía", () => {
  render(<Tabla filas={[]} />);
  expect(screen.getByText("No hay créditos")).toBeInTheDocument();
  expect(tabla()).not.toHaveAttribute("aria-busy");
});

it("cargando con filas las deja a la vista", () => {
  render(<Tabla filas={filas("Ana")} cargando />);
  expect(filasDeDatos()).toHaveLength(1);
  expect(tabla()).not.toHaveClass("esperando");
});

it("abrir: con un clic en la fila, no en sus botones ni en su menú; Enter en la fila una sola vez", async () => {
  const abrir = vi.fn();
  render(<Tabla filas={filas("Ana", "Luis")} alAbrir={abrir} />);
  const usuario = userEvent.setup();
  await usuario.click(screen.getByText("Luis"));
  expect(abrir.mock.calls.map(([f]) => f.id)).toStrictEqual(["luis"]);
  await usuario.click(screen.getByRole("button", { name: "Cobrar Ana" }));
  fireEvent.mouseDown(screen.getByRole("button", { name: "Más de Ana" }), { button: 0 });
  await usuario.click(screen.getByRole("menuitem", { name: "Anotar gestión" }));
  expect(abrir).toHaveBeenCalledTimes(1);
  act(() => filasDeDatos()[0]!.focus());
  await usuario.keyboard("{Enter}");
  expect(abrir.mock.calls.map(([f]) => f.id)).toStrictEqual(["luis", "ana"]);
  expect(filasDeDatos()[0]).toHaveClass("abrible");
});

it("sin manera de abrir no hay botón Abrir ni filas abribles", () => {
  render(<Tabla filas={filas("Ana")} />);
  expect(screen.queryByRole("button", { name: "Abrir" })).not.toBeInTheDocument();
  expect(filasDeDatos()[0]).not.toHaveClass("abrible");
});

it("una sola fila en el tab; las flechas, inicio, fin y las páginas mueven el foco", () => {
  const nombres = Array.from({ length: 10 }, (_, i) => `Cliente ${i}`);
  render(<Tabla filas={filas(...nombres)} alAbrir={() => {}} />);
  const enTab = () => filasDeDatos().findIndex((f) => f.tabIndex === 0);
  expect(enTab()).toBe(0);
  act(() => filasDeDatos()[0]!.focus());
  for (const [tecla, esperado] of [["ArrowDown", 1], ["PageDown", 7], ["PageDown", 9], ["Home", 0], ["End", 9], ["PageUp", 3], ["ArrowUp", 2]] as const) {
    fireEvent.keyDown(document.activeElement!, { key: tecla });
    expect([tecla, enTab()]).toStrictEqual([tecla, esperado]);
    expect(document.activeElement).toBe(filasDeDatos()[esperado]);
  }
});

it("una fila que llega en una recarga entra marcada 700 ms; la primera carga no marca", () => {
  vi.useFakeTimers();
  const { rerender } = render(<Tabla filas={[]} cargando />);
  rerender(<Tabla filas={filas("Ana", "Luis")} />);
  expect(filasDeDatos().filter((f) => f.classList.contains("entrando"))).toHaveLength(0);
  rerender(<Tabla filas={filas("Ana", "Marta", "Luis")} cargando />);
  rerender(<Tabla filas={filas("Ana", "Marta", "Luis")} />);
  expect(filasDeDatos().map((f) => f.classList.contains("entrando"))).toStrictEqual([false, true, false]);
  act(() => vi.advanceTimersByTime(700));
  expect(filasDeDatos().some((f) => f.classList.contains("entrando"))).toBe(false);
});
