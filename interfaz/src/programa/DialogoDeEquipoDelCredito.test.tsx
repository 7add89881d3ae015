import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { SEGUNDA_VUELTA_MS } from "../creditos/credito/DialogosDelCredito";
import { PantallaCredito } from "../creditos/credito/PantallaCredito";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../pruebas/datosDePrueba";
import type { EstadoDeEquipo } from "../peticiones/creditos/registros";
import { instalarServidorFalso } from "../pruebas/servidor-falso";
import { DialogoDeEquipoDelCredito } from "./DialogoDeEquipoDelCredito";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

// The credit in full as the back end gives it, its one phone in `estado`.
function credito(estado: EstadoDeEquipo) {
  return {
    ...creditoDePrueba({ equipos: [{ id: "e1", nombre: "Galaxy A15", estado, liberado: false, bloqueadoPorMora: false }], bloqueadoPorMora: false }),
    numeroCuotas: 8,
    frecuencia: "MENSUAL",
    montoCuota: 30000,
    totales: { pagado: 90000, saldoInicial: 0, descontado: 0, recargos: 0, recargosPendientes: 0, condonado: 0 },
    cuotas: [{ numero: 1, vence: "2026-02-05", monto: 30000, pagado: 30000, saldo: 0, estado: "PAGADA" }],
    pagos: [],
    ajustes: [],
    gestiones: [],
  };
}

// The credit screen with the device dialogs the window gives it, up to an
// offline code answered for its locked phone.
async function abrirConCodigo() {
  const servidor = instalarServidorFalso();
  let lecturas = 0;
  let desbloqueadoDesde = Infinity;
  servidor.contestar("GET", "/api/creditos/c1", () => credito(++lecturas >= desbloqueadoDesde ? "activo" : "restringido"));
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: { id: "k1", nombre: "José Peña" }, creditos: [] }));
  servidor.contestar("GET", "/api/devices", () => []);
  servidor.contestar("POST", "/api/devices/e1/codigo-desbloqueo", () => {
    // Applied by the phone in moments: the second read after the code sees it.
    desbloqueadoDesde = lecturas + 2;
    return { codigo: "12345678", formateado: "1234 5678", commandId: "o1" };
  });
  render(
    <PantallaCredito
      sesion={sesionDePrueba(TODOS_LOS_PERMISOS)}
      creditoId="c1"
      hayServidor
      alVolver={vi.fn()}
      alAbrirCliente={vi.fn()}
      alAbrirCredito={vi.fn()}
      alVerEquipos={vi.fn()}
      dialogoDeEquipo={(pedido, alCerrar, alOrden) => <DialogoDeEquipoDelCredito pedido={pedido} hoy="2026-03-11" alCerrar={alCerrar} alOrden={alOrden} />}
    />,
  );
  const equipos = await screen.findByRole("region", { name: "Equipo" });
  vi.useFakeTimers();
  fireEvent.click(within(equipos).getByRole("button", { name: "Código sin internet" }));
  const dialogo = screen.getByRole("dialog", { name: "Código sin internet" });
  fireEvent.change(within(dialogo).getByLabelText("¿Por qué se desbloquea?"), { target: { value: "pagó en el local" } });
  const antes = lecturas;
  fireEvent.click(within(dialogo).getByRole("button", { name: "Pedir el código" }));
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toHaveTextContent("1234 5678");
  return { equipos, lecturas: () => lecturas - antes };
}

it("el código de un equipo bloqueado: la pantalla pregunta al darlo y otra vez cuando el teléfono ya lo aplicó", async () => {
  const { equipos, lecturas } = await abrirConCodigo();
  expect(lecturas()).toBe(1);
  await act(() => vi.advanceTimersByTimeAsync(SEGUNDA_VUELTA_MS - 1));
  expect(lecturas()).toBe(1);
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(lecturas()).toBe(2);
  // The code stays on screen to dictate; behind it the phone shows unlocked.
  expect(screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toBeInTheDocument();
  expect(within(equipos).queryByRole("button", { name: "Código sin internet" })).toBeNull();
});
