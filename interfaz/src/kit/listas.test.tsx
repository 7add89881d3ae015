import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, it, vi } from "vitest";
import { avisoDeMora } from "./avisoDeMora";
import { BuscadorDeLista } from "./BuscadorDeLista";
import { CabeceraConMigas } from "./CabeceraConMigas";
import { FilaFantasma } from "./FilaFantasma";
import { ListaVacia } from "./ListaVacia";
import { PestanasDeFiltro, type PestanaDeFiltro } from "./PestanasDeFiltro";

it.each<[string, { estadoCobro: string; diasAtraso: number } | null, { texto: string; leyenda: string } | null]>([
  ["en mora con días", { estadoCobro: "EN_MORA", diasAtraso: 15 }, { texto: "En mora 15 días", leyenda: "En mora. Tiene cuotas vencidas y ya pasaron los días de gracia." }],
  ["en mora sin días", { estadoCobro: "EN_MORA", diasAtraso: 0 }, { texto: "En mora", leyenda: "En mora. Tiene cuotas vencidas y ya pasaron los días de gracia." }],
  ["atrasado un día", { estadoCobro: "ATRASADO", diasAtraso: 1 }, { texto: "Atrasado 1 día", leyenda: "Atrasado. Tiene una cuota vencida, todavía dentro de los días de gracia." }],
  ["al día", { estadoCobro: "AL_DIA", diasAtraso: 0 }, null],
  ["pagado con días viejos", { estadoCobro: "PAGADO", diasAtraso: 9 }, null],
  ["sin crédito", null, null],
])("avisoDeMora: %s", (_caso, credito, esperado) => {
  expect(avisoDeMora(credito)).toStrictEqual(esperado);
});

it("ListaVacia dice su título, su texto y sus acciones", async () => {
  const reintentar = vi.fn();
  render(
    <ListaVacia titulo="Sin conexión con el servidor" acciones={<button onClick={reintentar}>Reintentar</button>}>
      <p>Esta parte necesita internet.</p>
    </ListaVacia>,
  );
  const bloque = screen.getByRole("status");
  expect(bloque).toHaveTextContent("Sin conexión con el servidorEsta parte necesita internet.Reintentar");
  await userEvent.setup().click(screen.getByRole("button", { name: "Reintentar" }));
  expect(reintentar).toHaveBeenCalledOnce();
});

it("FilaFantasma no se anuncia y tiene una celda por tipo", () => {
  const { container } = render(<FilaFantasma celdas={["identidad", "cifra", "boton"]} />);
  const fila = container.firstElementChild!;
  expect(fila).toHaveAttribute("aria-hidden", "true");
  expect(fila.children).toHaveLength(3);
  expect(render(<FilaFantasma />).container.firstElementChild!.children).toHaveLength(4);
});

function Buscador({ inicial = "" }: { inicial?: string }) {
  const [valor, setValor] = useState(inicial);
  return <BuscadorDeLista valor={valor} alCambiar={setValor} etiqueta="Buscar créditos" placeholder="Cliente, teléfono o código" />;
}

it("el buscador borra con su botón y devuelve el foco al campo", async () => {
  render(<Buscador />);
  const usuario = userEvent.setup();
  const campo = screen.getByRole("searchbox", { name: "Buscar créditos" });
  expect(screen.queryByRole("button", { name: "Borrar la búsqueda" })).not.toBeInTheDocument();
  await usuario.type(campo, "ana");
  const borrar = screen.getByRole("button", { name: "Borrar la búsqueda" });
  expect(borrar).toHaveAttribute("title", "Borrar");
  await usuario.click(borrar);
  expect(campo).toHaveValue("");
  expect(document.activeElement).toBe(campo);
  expect(screen.queryByRole("button", { name: "Borrar la búsqueda" })).not.toBeInTheDocument();
});

it("Escape en el buscador borra el texto, y sin texto sale del campo; nunca llega más arriba", async () => {
  const arriba = vi.fn();
  render(
    <div onKeyDown={arriba}>
      <Buscador inicial="ana" />
    </div>,
  );
  const campo = screen.getByRole("searchbox", { name: "Buscar créditos" });
  act(() => campo.focus());
  fireEvent.keyDown(campo, { key: "Escape" });
  expect(campo).toHaveValue("");
  expect(document.activeElement).toBe(campo);
  fireEvent.keyDown(campo, { key: "Escape" });
  expect(document.activeElement).not.toBe(campo);
  expect(arriba).not.toHaveBeenCalled();
});

it("CabeceraConMigas: la ruta con la página actual y el botón de volver", async () => {
  const volver = vi.fn();
  render(
    <CabeceraConMigas migas={["Morvasta", "Cobros", "C-0012"]} alVolver={volver} textoVolver="Volver a Cobros">
      <button>Imprimir</button>
    </CabeceraConMigas>,
  );
  const ruta = screen.getByRole("navigation", { name: "Dónde estás" });
  expect(ruta).toHaveTextContent("Morvasta/Cobros/C-0012");
  expect(screen.getByText("C-0012")).toHaveAttribute("aria-current", "page");
  expect(screen.getByText("Cobros")).not.toHaveAttribute("aria-current");
  const boton = screen.getByRole("button", { name: "Volver a Cobros" });
  expect(boton).toHaveAttribute("title", "Escape");
  await userEvent.setup().click(boton);
  expect(volver).toHaveBeenCalledOnce();
  // The header itself leaves Escape to the screen.
  fireEvent.keyDown(document.body, { key: "Escape" });
  expect(volver).toHaveBeenCalledOnce();
});

it("CabeceraConMigas sin volver no tiene botón", () => {
  render(<CabeceraConMigas migas={["Morvasta"]} />);
  expect(screen.queryByRole("button")).not.toBeInTheDocument();
});

it("PestanasDeFiltro: clase, punto, conteo y ayuda de cada pestaña; la elegida lleva «elegido»", () => {
  const pestanas: PestanaDeFiltro<string>[] = [
    { clave: "todos", texto: "Todos", clase: "", punto: false },
    { clave: "activo", texto: "Activos", clase: "activo", punto: true, cantidad: 3, titulo: "Los que responden." },
  ];
  render(<PestanasDeFiltro nombre="Filtrar" pestanas={pestanas} elegido="activo" alElegir={() => {}} />);
  const todos = screen.getByRole("tab", { name: "Todos" });
  expect(todos.className).toBe("filtro");
  expect(todos.querySelector(".filtro-punto")).toBeNull();
  expect(todos).not.toHaveAttribute("title");
  const activos = screen.getByRole("tab", { name: /^Activos/ });
  expect(activos.className).toBe("filtro activo elegido");
  expect(activos.querySelector(".filtro-punto")).not.toBeNull();
  expect(activos.querySelector(".filtro-conteo")).toHaveTextContent("3");
  expect(activos).toHaveAttribute("title", "Los que responden.");
  expect(screen.getByRole("tablist", { name: "Filtrar" })).toBeVisible();
});
