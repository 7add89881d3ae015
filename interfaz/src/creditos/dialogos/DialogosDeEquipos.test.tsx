import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Credito } from "../../peticiones/creditos/registros";
import { instalarServidorFalso, respuestaJson } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { DialogoBloqueo } from "./DialogoBloqueo";
import { DialogoDesbloqueo } from "./DialogoDesbloqueo";

afterEach(() => {
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

const activo = (id: string) => ({ id, nombre: id, estado: "activo" as const, liberado: false });
const bloqueado = (id: string) => ({ id, nombre: id, estado: "restringido" as const, liberado: false });

describe("bloquear por mora", () => {
  function abrir(credito: Credito, desbloquearAlPagar = true) {
    const alBloqueado = vi.fn();
    const sesion = sesionDePrueba(TODOS_LOS_PERMISOS, { cobranza: { maxDiasPromesa: 7, desbloquearAlPagar } });
    render(<DialogoBloqueo sesion={sesion} credito={credito} alCerrar={vi.fn()} alBloqueado={alBloqueado} />);
    return alBloqueado;
  }

  it("dice a cuántos equipos llega, el atraso y cómo vuelve; manda el motivo escrito por el programa", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/bloquear", () => ({ commandIds: ["o1", "o2"] }));
    const alBloqueado = abrir(creditoDePrueba({ equipos: [activo("a"), activo("b"), bloqueado("c")], diasAtraso: 5, vencido: 30000 }));
    const dialogo = screen.getByRole("dialog", { name: "Bloquear los 2 equipos de José Peña" });
    expect(dialogo).toHaveTextContent("Crédito C-0012En mora hace 5 días, con L 300.00 vencidos.");
    expect(dialogo).toHaveTextContent("Cuando un pago lo saque de la mora, se desbloquea solo al registrar el pago.");
    await userEvent.click(screen.getByRole("button", { name: "Bloquear" }));
    await vi.waitFor(() => expect(alBloqueado).toHaveBeenCalledWith(["o1", "o2"]));
    expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "Mora de 5 días (C-0012)" }]);
  });

  it("sin desbloqueo al pagar, lo desbloquea la persona; una falla queda en el diálogo", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/bloquear", () =>
      respuestaJson({ error: "permiso", mensaje: "Bloquear y desbloquear equipos lo hace un administrador." }, 403),
    );
    const alBloqueado = abrir(creditoDePrueba({ estadoCobro: "AL_DIA", diasAtraso: 0, equipos: [activo("a")] }), false);
    expect(screen.getByRole("dialog", { name: "Bloquear el equipo de José Peña" })).toHaveTextContent(
      "Cuando se ponga al día, lo desbloqueás desde el crédito o desde la lista de equipos.",
    );
    expect(document.querySelector(".bloque-aviso")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Bloquear" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Bloquear y desbloquear equipos lo hace un administrador.");
    expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "Bloqueo por cobro (C-0012)" }]);
    expect(alBloqueado).not.toHaveBeenCalled();
  });
});

describe("desbloquear", () => {
  // The business locks automatically unless a case says otherwise.
  function abrir(credito: Credito, bloqueoDelNegocio = true) {
    const alDesbloqueado = vi.fn();
    const cobranza = { maxDiasPromesa: 7, desbloquearAlPagar: true, bloqueoAutomatico: { activo: bloqueoDelNegocio } };
    render(<DialogoDesbloqueo sesion={sesionDePrueba(TODOS_LOS_PERMISOS, { cobranza })} credito={credito} alCerrar={vi.fn()} alDesbloqueado={alDesbloqueado} />);
    return alDesbloqueado;
  }

  // Nothing would lock the phone again by itself: no date, no promise that
  // it will lock, and no pause sent.
  it.each<[string, Partial<Credito>, boolean]>([
    ["en mora, con el bloqueo automático del negocio apagado", { estadoCobro: "EN_MORA" }, false],
    ["atrasado, con el bloqueo automático del negocio apagado", { estadoCobro: "ATRASADO" }, false],
    ["en mora, con el bloqueo automático del crédito apagado", { estadoCobro: "EN_MORA", bloqueoAutomatico: false }, true],
  ])("%s no ofrece pausa ni la manda", async (_caso, datos, bloqueoDelNegocio) => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/desbloquear", () => ({ commandIds: ["o9"] }));
    const alDesbloqueado = abrir(creditoDePrueba(datos), bloqueoDelNegocio);
    expect(screen.queryByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?")).toBeNull();
    expect(screen.queryByText(/se bloquea solo/)).toBeNull();
    await escribir(screen.getByLabelText("¿Por qué se desbloquea?"), "Prometió pagar el viernes");
    await userEvent.click(screen.getByRole("button", { name: "Desbloquear" }));
    await vi.waitFor(() => expect(alDesbloqueado).toHaveBeenCalledTimes(1));
    expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "Prometió pagar el viernes" }]);
  });

  it("un crédito al día no ofrece pausa ni la manda", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/desbloquear", () => ({ commandIds: ["o9"] }));
    const alDesbloqueado = abrir(creditoDePrueba({ estadoCobro: "AL_DIA", diasAtraso: 0, equipos: [bloqueado("a"), bloqueado("b")] }));
    expect(screen.getByRole("dialog", { name: "Desbloquear los 2 equipos de José Peña" })).toBeInTheDocument();
    expect(screen.queryByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?")).toBeNull();
    await escribir(screen.getByLabelText("¿Por qué se desbloquea?"), "  ya pagó  ");
    await userEvent.click(screen.getByRole("button", { name: "Desbloquear" }));
    await vi.waitFor(() => expect(alDesbloqueado).toHaveBeenCalledWith(["o9"]));
    expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "ya pagó" }]);
  });

  it("en mora ofrece la pausa desde dentro de tres días, con su explicación, y la manda", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/creditos/c1/desbloquear", () => ({ commandIds: ["o9"] }));
    // The credit's own switch, as its detail says it (a Cobros row reads it first).
    const alDesbloqueado = abrir(creditoDePrueba({ estadoCobro: "ATRASADO", bloqueoAutomatico: true }));
    const pausa = screen.getByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?");
    expect(pausa).toHaveValue("2026-03-14");
    expect(pausa).toHaveAccessibleDescription(
      "El bloqueo automático no lo toca hasta el 14 mar 2026 inclusive. Después, si para entonces está en mora, se bloquea solo.",
    );
    await escribir(screen.getByLabelText("¿Por qué se desbloquea?"), "Prometió pagar el viernes");
    await userEvent.click(screen.getByRole("button", { name: "Desbloquear" }));
    await vi.waitFor(() => expect(alDesbloqueado).toHaveBeenCalledTimes(1));
    expect(servidor.pedidos.map((p) => p.cuerpo)).toStrictEqual([{ motivo: "Prometió pagar el viernes", pausaHasta: "2026-03-14" }]);
  });

  it.each<[string, string, boolean]>([
    ["hoy", "2026-03-11", true],
    ["a 30 días", "2026-04-10", true],
    ["a 31 días", "2026-04-11", false],
    ["ayer", "2026-03-10", false],
    ["vacía", "", false],
  ])("una pausa %s deja desbloquear: %s", (_caso, fecha, valida) => {
    instalarServidorFalso();
    abrir(creditoDePrueba({ bloqueoAutomatico: true }));
    fireEvent.change(screen.getByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?"), { target: { value: fecha } });
    expect(screen.getByRole("button", { name: "Desbloquear" })).toHaveProperty("disabled", !valida);
    if (!valida) expect(screen.getByText("Elegí una fecha de hoy a 30 días.")).toBeVisible();
  });

  it("sin un motivo de tres letras no se manda nada", async () => {
    const servidor = instalarServidorFalso();
    abrir(creditoDePrueba({ bloqueoAutomatico: true }));
    await userEvent.type(screen.getByLabelText("¿Por qué se desbloquea?"), " ok ");
    await userEvent.click(screen.getByRole("button", { name: "Desbloquear" }));
    expect(screen.getByLabelText("¿Por qué se desbloquea?")).toHaveAccessibleDescription("Contá en pocas palabras por qué.");
    expect(servidor.pedidos).toStrictEqual([]);
  });
});
