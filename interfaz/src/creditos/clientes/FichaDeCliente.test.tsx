import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { FichaDeCliente } from "./FichaDeCliente";

afterEach(() => {
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

const CLIENTE = { id: "k1", nombre: "José Peña", telefono: "(504) 9999-8888", createdAt: "2025-06-01T15:00:00.000Z", referencias: [{ nombre: "Luis", telefono: "2233-4455", relacion: "Hermano" }] };
const PAGADO = creditoDePrueba({ id: "c-pagado", codigo: "C-0001", estadoCobro: "PAGADO", diasAtraso: 0, saldo: 0, vencido: 0, proximoVence: null, proximoMonto: null, fechaVenta: "2026-02-01", equipos: [{ id: "e-viejo", nombre: "Moto E", estado: "activo", liberado: true }] });
const EN_MORA = creditoDePrueba({ id: "c-mora", codigo: "C-0004", promesa: { monto: 30000, fecha: "2026-03-13" }, fechaVenta: "2025-12-01" });

function abrir(permisos = TODOS_LOS_PERMISOS, hayServidor = true) {
  const props = { alVolver: vi.fn(), alAbrirCredito: vi.fn(), alNuevaVenta: vi.fn() };
  render(<FichaDeCliente sesion={sesionDePrueba(permisos)} clienteId="k1" hayServidor={hayServidor} {...props} />);
  return props;
}

it("la ficha: datos con lo que falta, cifras de lo que se cobra, créditos en orden y equipos una vez", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: CLIENTE, creditos: [PAGADO, EN_MORA] }));
  const { alAbrirCredito } = abrir();
  const datos = await screen.findByRole("region", { name: "Datos del cliente" });
  expect(screen.getByRole("navigation", { name: "Dónde estás" })).toHaveTextContent("Morvasta/Clientes/José Peña");
  expect(datos).toHaveTextContent("Cliente desde el 1 jun 2025");
  expect(datos).toHaveTextContent("DocumentoSin cargarTeléfono(504) 9999-8888DirecciónSin cargarReferenciasLuis · Hermano2233-4455");
  const cartera = screen.getByRole("region", { name: "Créditos y equipos" });
  const cifras = Array.from(cartera.querySelectorAll(".cifra"), (c) => c.textContent!.replaceAll("\u00a0", " "));
  expect(cifras).toStrictEqual(["Debe en totalL 1,500.00", "VencidoL 300.00", "Créditos que se cobran1"]);
  expect(cartera.querySelector(".cifra.atencion")).toHaveTextContent("Vencido");
  const creditos = within(cartera).getAllByRole("button").filter((b) => b.classList.contains("credito-tarjeta"));
  expect(creditos.map((b) => b.querySelector(".credito-codigo")!.textContent)).toStrictEqual(["C-0004", "C-0001"]);
  expect(creditos[0]!.textContent!.replaceAll("\u00a0", " ")).toBe(
    "C-0004Samsung A15En mora · 9 díasSaldo L 1,500.00Vencido L 300.00Próxima cuota L 300.00 el 20 mar 2026Prometió L 300.00 para el 13 mar 2026Vendido el 1 dic 2025 · total L 2,400.00",
  );
  expect(creditos[1]!.textContent).not.toContain("Próxima cuota");
  await userEvent.click(creditos[1]!);
  expect(alAbrirCredito).toHaveBeenCalledWith("c-pagado");
  const equipos = within(cartera).getAllByRole("listitem").filter((li) => li.closest(".cliente-equipos"));
  expect(equipos.map((li) => li.textContent)).toStrictEqual(["Galaxy A15C-0004Restringido", "Moto EC-0001Liberado"]);
});

it("editar los datos pone el registro guardado en la ficha", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: CLIENTE, creditos: [] }));
  servidor.contestar("PATCH", "/api/clientes/k1", ({ cuerpo }) => ({ ...CLIENTE, ...(cuerpo as object) }));
  abrir();
  await screen.findByText("Todavía no tiene ninguna venta al crédito.");
  expect(screen.getByText("Ningún teléfono atado a sus créditos.")).toBeVisible();
  await userEvent.click(screen.getByRole("button", { name: "Editar datos" }));
  await escribir(screen.getByLabelText("Dirección"), "Col. Kennedy");
  await userEvent.click(screen.getByRole("button", { name: "Guardar cambios" }));
  await vi.waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  expect(screen.getByRole("region", { name: "Datos del cliente" })).toHaveTextContent("DirecciónCol. Kennedy");
});

it("una ficha que no abre se reintenta", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes/k1", () => respuestaJson({ error: "no_existe", mensaje: "Ese cliente no existe." }, 404));
  abrir();
  expect(await screen.findByText("No se pudo abrir la ficha")).toBeVisible();
  expect(screen.getByText("Ese cliente no existe.")).toBeVisible();
  expect(screen.getByRole("navigation", { name: "Dónde estás" })).toHaveTextContent("Morvasta/Clientes/Cliente");
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: CLIENTE, creditos: [] }));
  await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
  expect(await screen.findByRole("region", { name: "Datos del cliente" })).toBeVisible();
});

it("Escape vuelve, salvo con un diálogo abierto, que se cierra primero", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: CLIENTE, creditos: [] }));
  const { alVolver } = abrir();
  await screen.findByRole("region", { name: "Datos del cliente" });
  await userEvent.click(screen.getByRole("button", { name: "Editar datos" }));
  await userEvent.keyboard("{Escape}");
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(alVolver).not.toHaveBeenCalled();
  await userEvent.keyboard("{Escape}");
  expect(alVolver).toHaveBeenCalledTimes(1);
});

it.each<[string, string[], boolean, [string, boolean][]]>([
  ["todo permitido, en línea", TODOS_LOS_PERMISOS, true, [["Editar datos", true], ["+Nueva venta", true]]],
  ["sin servidor", TODOS_LOS_PERMISOS, false, [["Editar datos", false], ["+Nueva venta", false]]],
  ["solo ver", ["clientes.ver"], true, []],
])("acciones de la cabecera: %s", async (_caso, permisos, hayServidor, botones) => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: CLIENTE, creditos: [] }));
  abrir(permisos, hayServidor);
  await screen.findByRole("region", { name: "Datos del cliente" });
  const cabecera = document.querySelector<HTMLElement>(".cabecera-migas-acciones")!;
  const vistos = within(cabecera).getAllByRole("button").filter((b) => b.textContent !== "Volver");
  expect(vistos.map((b) => [b.textContent, !(b as HTMLButtonElement).disabled])).toStrictEqual(botones);
});
