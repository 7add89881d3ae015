import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { leerAcciones } from "../../peticiones/creditos/acciones";
import type { ResultadoDePago as Pagado } from "../../peticiones/creditos/llamadas";
import { leerPago } from "../../peticiones/creditos/registros";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { ResultadoDePago } from "./ResultadoDePago";

afterEach(() => {
  vi.unstubAllGlobals();
  document.body.innerHTML = "";
});

const PAGO = leerPago({ id: "p1", recibo: "R-000007", fecha: "2026-03-11", monto: 30000, metodo: "EFECTIVO" })!;

function resultado(credito: Partial<Pagado["credito"]>, acciones: unknown = null): Pagado {
  return { pago: PAGO, credito: creditoDePrueba(credito), acciones: leerAcciones(acciones) };
}

const RECIBO = {
  negocio: { nombre: "Celulares Centro", pais: "HN", moneda: "HNL" },
  pago: { recibo: "R-000007", fecha: "2026-03-11", monto: 30000, metodo: "EFECTIVO" },
  cliente: { nombre: "José Peña" },
  credito: { codigo: "C-0012", articulo: "Samsung A15", numeroCuotas: 8 },
  foto: { aplicado: [{ cuota: 3, capital: 30000, recargo: 0 }], saldoAntes: 150000, saldoDespues: 120000, cuotasPagadas: 3, proximoVence: "2026-03-20", proximoMonto: 30000 },
};

function abrir(pagado: Pagado, manejadores: { alDesbloquear?: () => void; alLiberar?: () => void } = {}) {
  const alCerrar = vi.fn();
  render(<ResultadoDePago sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} resultado={pagado} alCerrar={alCerrar} {...manejadores} />);
  return alCerrar;
}

describe("el resumen del movimiento", () => {
  it.each<[string, Partial<Pagado["credito"]>, [string, string][]]>([
    [
      "con saldo, vencido y próxima cuota",
      { saldo: 120000, vencido: 15000, proximoMonto: 30000, proximoVence: "2026-03-20" },
      [["Pagó", "L 300.00"], ["Fecha del pago", "11 mar 2026"], ["Saldo pendiente", "L 1,200.00"], ["Todavía vencido", "L 150.00"], ["Próxima cuota", "L 300.00 el 20 mar 2026"]],
    ],
    [
      "al día, sin próxima cuota conocida",
      { saldo: 120000, vencido: 0, proximoMonto: null, proximoVence: null },
      [["Pagó", "L 300.00"], ["Fecha del pago", "11 mar 2026"], ["Saldo pendiente", "L 1,200.00"]],
    ],
    [
      "terminó de pagar",
      { saldo: 0, vencido: 0, proximoMonto: null, proximoVence: null, estadoCobro: "PAGADO" },
      [["Pagó", "L 300.00"], ["Fecha del pago", "11 mar 2026"], ["Saldo pendiente", "Terminó de pagar"]],
    ],
  ])("%s", (_caso, credito, filas) => {
    const servidor = instalarServidorFalso();
    servidor.contestar("GET", "/api/pagos/p1/recibo", () => new Promise(() => {}));
    abrir(resultado(credito));
    expect(screen.getByRole("dialog", { name: "Pago registrado" })).toHaveTextContent("Recibo R-000007");
    const leidas = Array.from(document.querySelectorAll(".resumen-movimiento > div"), (d) => [
      d.querySelector("dt")!.textContent,
      d.querySelector("dd")!.textContent!.replaceAll("\u00a0", " "),
    ]);
    expect(leidas).toStrictEqual(filas);
  });
});

it("los códigos, los avisos y el botón de liberar, sin el de bloquear", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/pagos/p1/recibo", () => new Promise(() => {}));
  const alLiberar = vi.fn();
  abrir(
    resultado(
      { saldo: 0 },
      {
        desbloqueo: { codigos: [{ deviceId: "e1", equipo: "Galaxy", codigo: "11112222" }, { deviceId: "e2", equipo: "Moto", codigo: "33334444" }] },
        sugerirBloquear: true,
        sugerirLiberar: true,
      },
    ),
    { alLiberar, alDesbloquear: vi.fn() },
  );
  expect(screen.getByText("Código de desbloqueo de Galaxy")).toBeVisible();
  expect(screen.getByRole("img", { name: "Código 3 3 3 3 4 4 4 4" })).toHaveTextContent("3333 4444");
  expect(screen.getByText(/dictale el código de ESE teléfono/)).toBeVisible();
  expect(screen.queryByRole("button", { name: "Bloquear el equipo" })).toBeNull();
  await userEvent.click(screen.getByRole("button", { name: "Liberar el equipo" }));
  expect(alLiberar).toHaveBeenCalledTimes(1);
});

it("el chat lleva el recibo con sus cifras cuando llegaron, al número del cliente", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/pagos/p1/recibo", () => RECIBO);
  const abrirVentana = vi.fn();
  vi.stubGlobal("open", abrirVentana);
  abrir(resultado({ saldo: 120000 }));
  await act(async () => {});
  await userEvent.click(screen.getByRole("button", { name: "Enviar por WhatsApp" }));
  const [url] = abrirVentana.mock.calls[0]!;
  const direccion = new URL(url as string);
  expect(direccion.pathname).toBe("/50499998888");
  expect(direccion.searchParams.get("text")).toBe(
    [
      "Hola José, recibimos tu pago. Gracias.",
      "Recibo R-000007 de Celulares Centro.",
      "Pago: L\u00a0300.00 el 11 mar 2026, al crédito C-0012.",
      "Saldo pendiente: L\u00a01,200.00.",
      "Próxima cuota: L\u00a0300.00 el 20 mar 2026.",
      "Comprobante de pago. No es factura.",
    ].join("\n"),
  );
});

it("un recibo que no se puede traer para imprimir se cuenta en el diálogo", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/pagos/p1/recibo", () => respuestaJson({ error: "no_existe", mensaje: "Ese pago no existe." }, 404));
  abrir(resultado({ saldo: 120000 }));
  await userEvent.click(screen.getByRole("button", { name: "Imprimir recibo" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("Ese pago no existe.");
  expect(screen.getByRole("button", { name: "Imprimir recibo" })).toBeEnabled();
  expect(document.querySelector("iframe")).toBeNull();
});

it("imprimir prepara el recibo en un marco oculto, con su número", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/pagos/p1/recibo", () => RECIBO);
  abrir(resultado({ saldo: 120000 }));
  await userEvent.click(screen.getByRole("button", { name: "Imprimir recibo" }));
  const marco = await vi.waitFor(() => {
    const m = document.querySelector("iframe");
    if (m === null) throw new Error("sin marco");
    return m;
  });
  expect(marco.srcdoc).toContain("<title>Recibo R-000007</title>");
  expect(screen.queryByRole("alert")).toBeNull();
});
