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
function credito(estado: EstadoDeEquipo, cambios: Record<string, unknown>) {
  return {
    ...creditoDePrueba({ equipos: [{ id: "e1", nombre: "Galaxy A15", estado, liberado: false, bloqueadoPorMora: false }], bloqueadoPorMora: false, ...cambios }),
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

type Servidor = ReturnType<typeof instalarServidorFalso>;

// The credit screen of c1, with the window's device dialogs.
function mostrarElCredito(sesion: ReturnType<typeof sesionDePrueba>) {
  render(
    <PantallaCredito
      sesion={sesion}
      creditoId="c1"
      hayServidor
      alVolver={vi.fn()}
      alAbrirCliente={vi.fn()}
      alAbrirCredito={vi.fn()}
      alVerEquipos={vi.fn()}
      dialogoDeEquipo={(pedido, alCerrar, alOrden) => <DialogoDeEquipoDelCredito pedido={pedido} hoy="2026-03-11" alCerrar={alCerrar} alOrden={alOrden} />}
    />,
  );
}

// One device dialog of the credit screen, up to the answer of its order: the
// credit and phone it starts from, how its order reaches the stand-in, what
// the person does in it, and what it and the screen behind it show once the
// phone has applied the order.
interface Caso {
  estado: EstadoDeEquipo;
  credito: Record<string, unknown>;
  orden: (servidor: Servidor, aplicada: () => void) => void;
  pedir: (equipos: HTMLElement) => void;
  respuesta: () => HTMLElement;
  aplicada: (equipos: HTMLElement) => void;
  cerrar: string;
}

const CASOS: [string, Caso][] = [
  [
    "el código sin internet de un equipo bloqueado",
    {
      estado: "restringido",
      credito: {},
      orden: (servidor, aplicada) =>
        servidor.contestar("POST", "/api/devices/e1/codigo-desbloqueo", () => {
          aplicada();
          return { codigo: "12345678", formateado: "1234 5678", commandId: "o1" };
        }),
      pedir: (equipos) => {
        fireEvent.click(within(equipos).getByRole("button", { name: "Código sin internet" }));
        const dialogo = screen.getByRole("dialog", { name: "Código sin internet" });
        fireEvent.change(within(dialogo).getByLabelText("¿Por qué se desbloquea?"), { target: { value: "pagó en el local" } });
        fireEvent.click(within(dialogo).getByRole("button", { name: "Pedir el código" }));
      },
      // The code stays on screen to dictate.
      respuesta: () => screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" }),
      aplicada: (equipos) => expect(within(equipos).queryByRole("button", { name: "Código sin internet" })).toBeNull(),
      cerrar: "Listo",
    },
  ],
  [
    "la liberación del equipo de un crédito pagado",
    {
      estado: "activo",
      credito: { estadoCobro: "PAGADO", saldo: 0, vencido: 0, diasAtraso: 0, proximoVence: null, proximoMonto: null },
      orden: (servidor, aplicada) =>
        servidor.contestar("POST", "/api/devices/e1/commands", () => {
          aplicada();
          return { commandId: "o2" };
        }),
      pedir: (equipos) => {
        fireEvent.click(within(equipos).getByRole("button", { name: "Liberar" }));
        const dialogo = screen.getByRole("dialog", { name: "Liberar el equipo de Galaxy A15" });
        fireEvent.change(within(dialogo).getByRole("textbox"), { target: { value: "galaxy a15" } });
        fireEvent.click(within(dialogo).getByRole("button", { name: "Liberar equipo" }));
      },
      respuesta: () => screen.getByRole("dialog", { name: "La liberación va en camino" }),
      aplicada: () =>
        expect(screen.getByText("Terminó de pagar. La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.")).toBeVisible(),
      cerrar: "Entendido",
    },
  ],
];

// The screen asks nothing more when the order's answer comes, asks once
// SEGUNDA_VUELTA_MS later (the phone has had time to apply it) with the
// dialog still open over it, and once more when the dialog closes.
it.each(CASOS)("%s: la pantalla pregunta otra vez cuando el teléfono ya la aplicó, y al cerrar", async (_caso, caso) => {
  const servidor = instalarServidorFalso();
  let lecturas = 0;
  let aplicadaDesde = Infinity;
  const aplicada = () => lecturas >= aplicadaDesde;
  servidor.contestar("GET", "/api/creditos/c1", () => credito(++lecturas >= aplicadaDesde && caso.estado === "restringido" ? "activo" : caso.estado, caso.credito));
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: { id: "k1", nombre: "José Peña" }, creditos: [] }));
  servidor.contestar("GET", "/api/devices", () => (aplicada() ? [{ id: "e1", etiqueta: "Galaxy A15", releasePending: caso.estado === "activo" }] : []));
  // Applied by the phone in moments: the next read after the answer sees it.
  caso.orden(servidor, () => (aplicadaDesde = lecturas + 1));
  mostrarElCredito(sesionDePrueba(TODOS_LOS_PERMISOS));
  const equipos = await screen.findByRole("region", { name: "Equipo" });
  vi.useFakeTimers();
  const antes = lecturas;
  caso.pedir(equipos);
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(caso.respuesta()).toBeInTheDocument();
  expect(lecturas - antes).toBe(0);
  await act(() => vi.advanceTimersByTimeAsync(SEGUNDA_VUELTA_MS - 1));
  expect(lecturas - antes).toBe(0);
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(lecturas - antes).toBe(1);
  expect(caso.respuesta()).toBeInTheDocument();
  caso.aplicada(equipos);
  fireEvent.click(screen.getByRole("button", { name: caso.cerrar }));
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(lecturas - antes).toBe(2);
});

// The offline code asked from a credit in mora offers the pause only when
// automatic locking would lock the phone again: the business's switch and
// the credit's own, which the credit screen knows.
it.each([
  ["encendido en el negocio y en el crédito", true, true, true],
  ["apagado en el negocio", false, true, false],
  ["apagado en el crédito", true, false, false],
])("el código sin internet con el bloqueo automático %s", async (_caso, delNegocio, delCredito, ofrecida) => {
  const servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/creditos/c1", () => credito("restringido", { estadoCobro: "EN_MORA", bloqueoAutomatico: delCredito }));
  servidor.contestar("GET", "/api/clientes/k1", () => ({ cliente: { id: "k1", nombre: "José Peña" }, creditos: [] }));
  servidor.contestar("GET", "/api/devices", () => []);
  const cobranza = { maxDiasPromesa: 7, desbloquearAlPagar: true, bloqueoAutomatico: { activo: delNegocio } };
  mostrarElCredito(sesionDePrueba(TODOS_LOS_PERMISOS, { cobranza }));
  const equipos = await screen.findByRole("region", { name: "Equipo" });
  fireEvent.click(within(equipos).getByRole("button", { name: "Código sin internet" }));
  const dialogo = screen.getByRole("dialog", { name: "Código sin internet" });
  expect(within(dialogo).queryByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?") !== null).toBe(ofrecida);
  expect(within(dialogo).queryByText(/se bloquea solo/) !== null).toBe(ofrecida);
});
