import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DialogoDesbloqueo } from "../creditos/dialogos/DialogoDesbloqueo";
import { creditoDePrueba, HOY, sesionDePrueba, TODOS_LOS_PERMISOS } from "../pruebas/datosDePrueba";
import { equipoDePrueba } from "../pruebas/equiposDePrueba";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../pruebas/servidor-falso";
import { DialogoBloqueo } from "../telefonos/dialogos/DialogoBloqueo";
import { DialogoCodigoSinInternet } from "../telefonos/dialogos/DialogoCodigoSinInternet";

afterEach(() => {
  vi.unstubAllGlobals();
});

// The business locks phones in arrears automatically; the credit in arrears
// comes as a device record or a Cobros row, neither of which carries the
// credit's own switch: the dialog reads it from the credit's detail.
const EQUIPO = equipoDePrueba({
  nombre: "Ana",
  credito: { id: "c1", codigo: "C-0012", clienteNombre: "Ana", estadoCobro: "EN_MORA", diasAtraso: 9, vencido: 30000 },
});
const PAUSA = "¿Hasta cuándo no se vuelve a bloquear solo?";

interface Abierto {
  // What a person fills in before unlocking.
  preparar: () => Promise<void>;
  // Unlocks and answers what went out: the pause date, or undefined.
  desbloquear: () => Promise<string | undefined>;
}

const DIALOGOS: [string, string, (servidor: ServidorFalso) => Abierto][] = [
  [
    "el desbloqueo de Equipos",
    "2026-03-13",
    () => {
      const alConfirmar = vi.fn();
      render(<DialogoBloqueo equipo={EQUIPO} accion="desbloquear" enviando={false} hoy="2026-03-10" bloqueoAutomatico clave="HN" alConfirmar={alConfirmar} alCancelar={() => {}} />);
      return {
        preparar: async () => {},
        desbloquear: async () => {
          await userEvent.click(screen.getByRole("button", { name: "Desbloquear equipo" }));
          expect(alConfirmar).toHaveBeenCalledTimes(1);
          return (alConfirmar.mock.calls[0] as unknown[])[0] as string | undefined;
        },
      };
    },
  ],
  [
    "el código sin internet de Equipos",
    "2026-03-13",
    () => {
      const alPedir = vi.fn(() => Promise.resolve({ codigo: "12345678", formateado: "1234 5678" }));
      render(<DialogoCodigoSinInternet equipo={EQUIPO} hoy="2026-03-10" bloqueoAutomatico alPedir={alPedir} alCerrar={() => {}} />);
      return {
        preparar: () => userEvent.type(screen.getByRole("textbox", { name: "¿Por qué se desbloquea?" }), "prometió el viernes"),
        desbloquear: async () => {
          await userEvent.click(screen.getByRole("button", { name: "Pedir el código" }));
          await screen.findByRole("dialog", { name: "Código de desbloqueo" });
          return (alPedir.mock.calls[0] as unknown[])[1] as string | undefined;
        },
      };
    },
  ],
  [
    "el desbloqueo de una fila de Cobros",
    "2026-03-14",
    (servidor) => {
      servidor.contestar("POST", "/api/creditos/c1/desbloquear", () => ({ commandIds: ["o9"] }));
      const alDesbloqueado = vi.fn();
      const sesion = sesionDePrueba(TODOS_LOS_PERMISOS, { hoy: HOY, cobranza: { maxDiasPromesa: 7, desbloquearAlPagar: true, bloqueoAutomatico: { activo: true } } });
      render(<DialogoDesbloqueo sesion={sesion} credito={creditoDePrueba({ estadoCobro: "EN_MORA" })} alCerrar={() => {}} alDesbloqueado={alDesbloqueado} />);
      return {
        preparar: () => userEvent.type(screen.getByLabelText("¿Por qué se desbloquea?"), "Prometió pagar el viernes"),
        desbloquear: async () => {
          await userEvent.click(screen.getByRole("button", { name: "Desbloquear" }));
          await vi.waitFor(() => expect(alDesbloqueado).toHaveBeenCalledTimes(1));
          const envio = servidor.pedidos.find((p) => p.metodo === "POST")!;
          return (envio.cuerpo as { pausaHasta?: string }).pausaHasta;
        },
      };
    },
  ],
];

// What the credit's detail answers, and whether the pause is then offered.
const DETALLES: [string, () => Response, boolean][] = [
  ["el crédito con su bloqueo automático apagado", () => respuestaJson({ ...creditoDePrueba(), bloqueoAutomatico: false }), false],
  ["el crédito con su bloqueo automático encendido", () => respuestaJson({ ...creditoDePrueba(), bloqueoAutomatico: true }), true],
  ["el detalle del crédito que no se pudo leer", () => respuestaJson({ error: "interno" }, 500), false],
];

describe.each(DIALOGOS)("%s, con el bloqueo automático del negocio encendido", (_dialogo, pausaInicial, abrir) => {
  it.each(DETALLES)("%s", async (_caso, detalle, ofrecida) => {
    const servidor = instalarServidorFalso();
    let contestar: (r: Response) => void = () => {};
    servidor.contestar("GET", "/api/creditos/c1", () => new Promise<Response>((listo) => (contestar = listo)));
    const dialogo = abrir(servidor);
    // Until the detail answers nothing is promised.
    await vi.waitFor(() => expect(servidor.pedidos.filter((p) => p.metodo === "GET")).toHaveLength(1));
    expect(screen.queryByLabelText(PAUSA)).toBeNull();
    expect(screen.queryByText(/se bloquea solo/)).toBeNull();

    await act(async () => contestar(detalle()));
    if (ofrecida) expect(await screen.findByLabelText(PAUSA)).toHaveValue(pausaInicial);
    await dialogo.preparar();
    expect(screen.queryByLabelText(PAUSA) !== null).toBe(ofrecida);
    expect(screen.queryByText(/se bloquea solo/) !== null).toBe(ofrecida);
    expect(await dialogo.desbloquear()).toBe(ofrecida ? pausaInicial : undefined);
    // Once per opening.
    expect(servidor.pedidos.filter((p) => p.metodo === "GET")).toHaveLength(1);
  });
});
