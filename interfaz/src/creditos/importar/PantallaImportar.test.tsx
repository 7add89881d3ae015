import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson, type PedidoRecibido } from "../../pruebas/servidor-falso";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { PantallaImportar } from "./PantallaImportar";

afterEach(() => vi.unstubAllGlobals());

const CABECERA = "cliente,articulo,fecha_venta,precio,cuotas,frecuencia,primer_vencimiento";
const csv = (n: number) => [CABECERA, ...Array.from({ length: n }, (_, i) => `Cliente ${i + 1},A15,2026-01-05,3000,10,SEMANAL,2026-01-12`)].join("\n");
const importaciones = (pedidos: PedidoRecibido[]) => pedidos.filter((p) => p.ruta.startsWith("/api/importar/creditos"));

function abrir(permisos: readonly string[] = [...TODOS_LOS_PERMISOS, "creditos.importar"]) {
  const servidor = instalarServidorFalso();
  const props = { alTerminar: vi.fn(), alVolver: vi.fn() };
  const vista = render(<PantallaImportar sesion={sesionDePrueba(permisos)} {...props} />);
  return { servidor, props, vista };
}

const pegar = (texto: string) => fireEvent.change(screen.getByLabelText("Contenido del CSV"), { target: { value: texto } });

it("sin permiso no hay importación", () => {
  abrir(["clientes.ver"]);
  expect(screen.getByText("No podés importar cartera")).toBeVisible();
  expect(screen.getByText("Importar cartera lo hace un administrador.")).toBeVisible();
});

it.each<[string, () => void]>([
  ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
  ["Escape en el texto", () => fireEvent.keyDown(screen.getByLabelText("Contenido del CSV"), { key: "Escape" })],
  ["Volver", () => fireEvent.click(screen.getByRole("button", { name: "Volver" }))],
])("%s con un texto pegado sale sin preguntar y sin mandar nada", (_caso, salir) => {
  const { servidor, props } = abrir();
  pegar(csv(3));
  expect(screen.getByRole("button", { name: "Volver" })).toHaveAttribute("title", "Escape");
  salir();
  expect(props.alVolver).toHaveBeenCalledOnce();
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(servidor.pedidos).toStrictEqual([]);
});

it("sin permiso, Escape también vuelve", () => {
  const { props } = abrir(["clientes.ver"]);
  expect(screen.getByRole("button", { name: "Volver" })).toHaveAttribute("title", "Escape");
  fireEvent.keyDown(window, { key: "Escape" });
  expect(props.alVolver).toHaveBeenCalledOnce();
});

// Leaving while creating, as the header's way back does, stops nothing: the
// chunk on its way and the ones after it are sent, each once, each under
// its own key.
it("Escape mientras se crea sale, y la creación sigue hasta la última parte sin repetir ninguna", async () => {
  const { servidor, props, vista } = abrir();
  const soltar: (() => void)[] = [];
  servidor.contestar("POST", "/api/importar/creditos", (p) => {
    const { desdeFila } = p.cuerpo as { desdeFila: number };
    const filas = desdeFila === 2 ? 50 : 10;
    if (p.ruta.includes("simular")) return { validas: filas, errores: [] };
    return new Promise((listo) => soltar.push(() => listo({ validas: filas, errores: [], creados: filas })));
  });
  pegar(csv(60));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  await userEvent.click(await screen.findByRole("button", { name: "Crear 60 créditos" }));
  expect(await screen.findByText("Van 0 de 60 filas.")).toBeVisible();
  fireEvent.keyDown(window, { key: "Escape" });
  expect(props.alVolver).toHaveBeenCalledOnce();
  vista.unmount();
  await act(async () => soltar.shift()!());
  await vi.waitFor(() => expect(soltar).toHaveLength(1));
  await act(async () => soltar.shift()!());
  const creaciones = importaciones(servidor.pedidos).filter((p) => !p.ruta.includes("simular"));
  expect(creaciones.map((p) => (p.cuerpo as { desdeFila: number }).desdeFila)).toStrictEqual([2, 52]);
  expect(new Set(creaciones.map((p) => (p.cuerpo as { idempotencia: string }).idempotencia)).size).toBe(2);
  expect(props.alTerminar).not.toHaveBeenCalled();
});

it("en la vista de terminado, Escape es su «Volver a Cobros»", async () => {
  const { servidor, props } = abrir();
  servidor.contestar("POST", "/api/importar/creditos", (p) => ({ validas: 3, errores: [], ...(p.ruta.includes("simular") ? {} : { creados: 3 }) }));
  pegar(csv(3));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  await userEvent.click(await screen.findByRole("button", { name: "Crear 3 créditos" }));
  expect(await screen.findByText("Se crearon 3 créditos")).toBeVisible();
  expect(screen.getByRole("button", { name: "Volver a Cobros" })).toHaveAttribute("title", "Escape");
  fireEvent.keyDown(window, { key: "Escape" });
  expect(props.alTerminar).toHaveBeenCalledExactlyOnceWith(3);
  expect(props.alVolver).not.toHaveBeenCalled();
});

it("2001 filas se rechazan sin mandar nada", async () => {
  const { servidor } = abrir();
  pegar(csv(2001));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  expect(screen.getByRole("alert")).toHaveTextContent("Tiene 2001 filas y el máximo es 2000. Partilo en partes.");
  expect(importaciones(servidor.pedidos)).toStrictEqual([]);
});

it("revisar en partes, crear con una clave por parte, y la vista de terminado", async () => {
  const { servidor, props } = abrir();
  servidor.contestar("POST", "/api/importar/creditos", (p) => {
    const { desdeFila } = p.cuerpo as { desdeFila: number };
    const creando = !p.ruta.includes("simular");
    if (desdeFila === 2) return { validas: 49, errores: [{ fila: 7, motivo: "Falta el precio." }], ...(creando ? { creados: 49 } : {}) };
    return { validas: 10, errores: [], ...(creando ? { creados: 10 } : {}) };
  });
  pegar(csv(60));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  const revision = await screen.findByRole("region", { name: "Resultado de la revisión" });
  expect(within(revision).getByText("59 filas están listas para crear. 1 fila tiene algo para corregir.")).toBeVisible();
  expect(within(revision).getByText("Falta el precio.")).toBeVisible();
  await userEvent.click(within(revision).getByRole("button", { name: "Crear 59 créditos" }));
  expect(await screen.findByText("Se crearon 59 créditos")).toBeVisible();
  expect(screen.getByText("Esta fila no se creó. Si hay algo para corregir, corregila y volvé a importar solo esa.")).toBeVisible();
  const enviados = importaciones(servidor.pedidos).map((p) => [p.ruta, (p.cuerpo as { desdeFila: number }).desdeFila, (p.cuerpo as { idempotencia?: string }).idempotencia]);
  expect(enviados.map(([ruta, desde]) => [ruta, desde])).toStrictEqual([
    ["/api/importar/creditos?simular=1", 2],
    ["/api/importar/creditos?simular=1", 52],
    ["/api/importar/creditos", 2],
    ["/api/importar/creditos", 52],
  ]);
  expect(enviados[0]![2]).toBeUndefined();
  expect(enviados[2]![2]).toMatch(/^[0-9a-f-]{36}$/);
  expect(enviados[3]![2]).not.toBe(enviados[2]![2]);
  await userEvent.click(screen.getByRole("button", { name: "Ver los créditos" }));
  expect(props.alTerminar).toHaveBeenCalledWith(59);
});

it("la segunda parte falla al crear: la tarjeta del corte dice cuánto se hizo y pide revisar", async () => {
  const { servidor } = abrir();
  servidor.contestar("POST", "/api/importar/creditos", (p) => {
    const { desdeFila } = p.cuerpo as { desdeFila: number };
    if (!p.ruta.includes("simular") && desdeFila === 52) return respuestaJson({ error: "interno", mensaje: "Algo falló en el servidor." }, 500);
    return { validas: desdeFila === 2 ? 50 : 10, errores: [], creados: desdeFila === 2 ? 50 : 10 };
  });
  pegar(csv(60));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  await userEvent.click(await screen.findByRole("button", { name: "Crear 60 créditos" }));
  const corte = await screen.findByRole("region", { name: "Importación cortada" });
  expect(within(corte).getByText("La creación se cortó")).toBeVisible();
  expect(within(corte).getByText("De las primeras 50 de 60 filas se crearon 50 créditos. Las siguientes pueden haber entrado en parte: revisá antes de volver a crear.")).toBeVisible();
  expect(screen.queryByRole("region", { name: "Resultado de la revisión" })).toBeNull();
  expect(within(corte).getByRole("button", { name: "Revisar qué falta" })).toBeEnabled();
});

it("una revisión que falla en la primera parte queda en la tarjeta de carga; editar el texto la borra", async () => {
  const { servidor } = abrir();
  servidor.contestar("POST", "/api/importar/creditos", () => respuestaJson({ error: "datos_invalidos", mensaje: "Falta la columna precio.", campo: "csv" }, 400));
  pegar(csv(3));
  await userEvent.click(screen.getByRole("button", { name: "Revisar sin crear nada" }));
  const carga = screen.getByRole("region", { name: "Cargar el archivo" });
  expect(await within(carga).findByText("Falta la columna precio.")).toBeVisible();
  expect(screen.queryByRole("region", { name: "Importación cortada" })).toBeNull();
  pegar(csv(4));
  expect(within(carga).queryByText("Falta la columna precio.")).toBeNull();
});
