import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, type ServidorFalso } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { DialogoGestion } from "./DialogoGestion";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

// Long texts go in as one paste: what is typed key by key is not the point here.
async function escribir(campo: HTMLElement, texto: string) {
  await userEvent.click(campo);
  await userEvent.paste(texto);
}

const RUTA = "/api/creditos/c1/gestiones";
const GESTION = { id: "g1", tipo: "LLAMADA", resultado: "PROMESA", createdAt: "2026-03-11T15:00:00.000Z", registradoPor: { nombre: "Marta" } };
const enviadas = (servidor: ServidorFalso) => servidor.pedidos.filter((p) => p.ruta === RUTA).map((p) => p.cuerpo);

function abrir(maxDiasPromesa = 7, credito = creditoDePrueba({ proximoVence: "2026-03-11" })) {
  const alGuardada = vi.fn();
  const sesion = sesionDePrueba(TODOS_LOS_PERMISOS, {
    cobranza: { maxDiasPromesa, desbloquearAlPagar: true },
    marca: { mensajePago: "Pagá en caja o por transferencia." },
  });
  render(<DialogoGestion sesion={sesion} credito={credito} alCerrar={vi.fn()} alGuardada={alGuardada} />);
  return alGuardada;
}

it("sin resultado elegido no se manda nada", async () => {
  const servidor = instalarServidorFalso();
  abrir();
  expect(screen.getByRole("dialog", { name: "Registrar gestión" })).toHaveTextContent("C-0012 · José Peña");
  expect(screen.getByRole("radio", { name: "Llamada" })).toBeChecked();
  await userEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
  expect(screen.getByText("Elegí cómo terminó la gestión.")).toBeVisible();
  expect(servidor.pedidos).toStrictEqual([]);
  await userEvent.click(screen.getByRole("radio", { name: "No contestó" }));
  expect(screen.queryByText("Elegí cómo terminó la gestión.")).toBeNull();
});

it("una gestión sin promesa manda el canal, el resultado, la nota recortada y su clave", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => ({ ...GESTION, resultado: "NO_CONTESTA" }));
  const alGuardada = abrir();
  await userEvent.click(screen.getByRole("radio", { name: "Visita" }));
  await userEvent.click(screen.getByRole("radio", { name: "No contestó" }));
  expect(screen.getByRole("radio", { name: "No contestó" })).toHaveClass("opcion", "elegida");
  expect(screen.queryByLabelText("¿Para qué día?")).toBeNull();
  await escribir(screen.getByLabelText("Nota (opcional)"), "  Nadie en la casa  ");
  await userEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
  await vi.waitFor(() => expect(alGuardada).toHaveBeenCalledTimes(1));
  expect(enviadas(servidor)).toStrictEqual([{ tipo: "VISITA", resultado: "NO_CONTESTA", nota: "Nadie en la casa", idempotencia: expect.any(String) }]);
  expect(alGuardada.mock.calls[0]![0]).toMatchObject({ id: "g1", resultado: "NO_CONTESTA" });
});

describe("la promesa", () => {
  it("empieza mañana con lo vencido sin la cuota de hoy, y manda día y monto", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", RUTA, () => GESTION);
    const alGuardada = abrir();
    await userEvent.click(screen.getByRole("radio", { name: "Prometió pagar" }));
    const fecha = screen.getByLabelText("¿Para qué día?");
    expect(fecha).toHaveValue("2026-03-12");
    expect(fecha).toHaveAttribute("min", "2026-03-11");
    expect(fecha).toHaveAttribute("max", "2026-03-18");
    expect(screen.getByLabelText("¿Cuánto prometió?")).toHaveValue("300.00");
    expect(
      screen.getByText("Hasta el 12 mar 2026 inclusive, el bloqueo automático no toca el equipo. Las promesas pueden ser de hasta 7 días."),
    ).toBeVisible();
    fireEvent.change(fecha, { target: { value: "2026-03-14" } });
    await userEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
    await vi.waitFor(() => expect(alGuardada).toHaveBeenCalledTimes(1));
    expect(enviadas(servidor)).toStrictEqual([
      { tipo: "LLAMADA", resultado: "PROMESA", promesaFecha: "2026-03-14", promesaMonto: 30000, idempotencia: expect.any(String) },
    ]);
  });

  it("con cero días de plazo es para hoy y el campo solo deja hoy", async () => {
    abrir(0);
    await userEvent.click(screen.getByRole("radio", { name: "Prometió pagar" }));
    const fecha = screen.getByLabelText("¿Para qué día?");
    expect(fecha).toHaveValue("2026-03-11");
    expect(fecha).toHaveAttribute("min", "2026-03-11");
    expect(fecha).toHaveAttribute("max", "2026-03-11");
  });

  it.each<[string, string, string, string]>([
    ["fuera del plazo", "2026-03-19", "300", "La promesa puede ser hasta el 18 mar 2026."],
    ["sin monto", "2026-03-12", "", "Escribí cuánto prometió pagar."],
  ])("%s: el error bajo su campo y nada se manda", async (_caso, dia, monto, error) => {
    const servidor = instalarServidorFalso();
    abrir();
    await userEvent.click(screen.getByRole("radio", { name: "Prometió pagar" }));
    fireEvent.change(screen.getByLabelText("¿Para qué día?"), { target: { value: dia } });
    fireEvent.change(screen.getByLabelText("¿Cuánto prometió?"), { target: { value: monto } });
    await userEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
    expect(screen.getByText(error)).toBeVisible();
    expect(servidor.pedidos).toStrictEqual([]);
  });
});

it("por WhatsApp ofrece abrir el recordatorio escrito", async () => {
  instalarServidorFalso();
  const abrirVentana = vi.fn();
  vi.stubGlobal("open", abrirVentana);
  abrir();
  expect(screen.queryByRole("button", { name: /Abrir WhatsApp/ })).toBeNull();
  await userEvent.click(within(screen.getByRole("radiogroup", { name: "¿Cómo lo contactaste?" })).getByRole("radio", { name: "WhatsApp" }));
  await userEvent.click(screen.getByRole("button", { name: "Abrir WhatsApp con el recordatorio escrito" }));
  const texto = new URL(abrirVentana.mock.calls[0]![0] as string).searchParams.get("text");
  expect(texto).toBe(
    "Hola José, te escribimos de Celulares Centro. Tu crédito C-0012 tiene L\u00a0300.00 pendientes desde el 2 mar 2026. " +
      "Pagá en caja o por transferencia. Si ya pagaste, no hace falta que respondás. Gracias.",
  );
});

it("tras una respuesta perdida se reintenta con la misma clave", async () => {
  vi.useFakeTimers();
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => new Promise(() => {}));
  const alGuardada = abrir();
  fireEvent.click(screen.getByRole("radio", { name: "Prometió pagar" }));
  fireEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
  await act(() => vi.advanceTimersByTimeAsync(15_000));
  expect(screen.getByRole("alert")).toHaveTextContent("Puede que lo haya hecho igual");
  servidor.contestar("POST", RUTA, () => GESTION);
  fireEvent.click(screen.getByRole("button", { name: "Guardar gestión" }));
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(alGuardada).toHaveBeenCalledTimes(1);
  const [primera, segunda] = enviadas(servidor);
  expect(segunda).toStrictEqual(primera);
});
