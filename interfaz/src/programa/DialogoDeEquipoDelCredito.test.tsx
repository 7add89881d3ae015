import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { SEGUNDA_VUELTA_MS } from "../creditos/credito/DialogosDelCredito";
import { PantallaCredito } from "../creditos/credito/PantallaCredito";
import { sesionDePrueba, TODOS_LOS_PERMISOS } from "../creditos/datosDePrueba";
import { instalarServidorFalso } from "../peticiones/servidor-falso";
import { DialogoDeEquipoDelCredito } from "./DialogoDeEquipoDelCredito";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function credito(estado: string) {
  return {
    id: "c1",
    codigo: "C-0007",
    cliente: { id: "k1", nombre: "Ana Castillo", telefono: "9999-8888" },
    articulo: "Samsung A15",
    fechaVenta: "2026-01-05",
    estado: "ACTIVO",
    estadoCobro: "AL_DIA",
    saldo: 50000,
    total: 70000,
    vencido: 0,
    diasAtraso: 0,
    proximoVence: "2026-03-20",
    proximoMonto: 10000,
    equipos: [{ id: "e1", nombre: "Galaxy A15", estado, liberado: false }],
    numeroCuotas: 7,
    frecuencia: "MENSUAL",
    montoCuota: 10000,
    totales: { pagado: 20000, saldoInicial: 0, descontado: 0, recargos: 0, recargosPendientes: 0, condonado: 0 },
    cuotas: [{ numero: 1, vence: "2026-02-05", monto: 10000, pagado: 10000, saldo: 0, estado: "PAGADA" }],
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
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: { id: "k1", nombre: "Ana Castillo" }, creditos: [] }));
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
