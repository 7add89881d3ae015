import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sesionDePrueba, servidorFalso } from "../pruebas/ajustes";
import { SeccionCobranza } from "./SeccionCobranza";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const POLITICA = {
  diasGracia: 2,
  mora: { tipo: "NINGUNO", valor: 0 },
  diasPorVencer: 3,
  bloqueoAutomatico: { activo: true, diasDeAtraso: 1 },
  desbloquearAlPagar: true,
  recordatorios: { activo: false, diasAntes: [1, 0] },
  horaEvaluacion: 8,
  maxDiasPromesa: 7,
};

function abrir(cobranza: Record<string, unknown> = POLITICA, negocio: Record<string, unknown> = {}) {
  const alGuardado = vi.fn();
  render(<SeccionCobranza sesion={sesionDePrueba({ cobranza, ...negocio })} alGuardado={alGuardado} />);
  return { alGuardado };
}

const boton = (nombre: string) => screen.getByRole("button", { name: nombre });
const diaDeAviso = (nombre: string) => within(screen.getByRole("group", { name: "Cuándo mandar el recordatorio" })).getByRole("button", { name: nombre });
const escribir = (etiqueta: string, texto: string) => fireEvent.change(screen.getByLabelText(etiqueta), { target: { value: texto } });

describe("el formulario", () => {
  it("explica el bloqueo con la gracia: 2 días de gracia y bloqueo desde 1 caen en el día 3", () => {
    abrir();
    expect(screen.getByRole("status")).toHaveTextContent(
      "Un equipo se bloquea solo al día 3 de atraso, en la revisión de las 8:00 de la mañana, de lunes a sábado y fuera de feriados. Pusiste 1, pero con 2 días de gracia el crédito recién entra en mora el día 3.",
    );
    escribir("Días de gracia", "x");
    expect(screen.queryByText(/Un equipo se bloquea solo/)).toBeNull();
  });

  it("cambiar el tipo de recargo vacía el valor; el porcentaje muestra su ejemplo", async () => {
    abrir();
    await userEvent.click(screen.getByRole("radio", { name: "Monto fijo" }));
    escribir("Monto del recargo por cuota", "50");
    await userEvent.click(screen.getByRole("radio", { name: "Porcentaje de la cuota" }));
    const porcentaje = screen.getByLabelText("Porcentaje de la cuota");
    expect(porcentaje).toHaveValue("");
    expect(porcentaje).toHaveAccessibleDescription("Por ejemplo, 5 o 5,5.");
    escribir("Porcentaje de la cuota", "5,5");
    expect(porcentaje).toHaveAccessibleDescription("En una cuota de L\u00a01,000.00 el recargo es de L\u00a055.00.");
  });

  it("hasta cinco días de aviso: el sexto queda apagado y dice por qué", async () => {
    abrir({ ...POLITICA, recordatorios: { activo: true, diasAntes: [7, 5, 3, 2] } });
    expect(diaDeAviso("El mismo día")).toHaveAttribute("aria-pressed", "false");
    await userEvent.click(diaDeAviso("1 día antes"));
    expect(diaDeAviso("1 día antes")).toHaveAttribute("aria-pressed", "true");
    expect(diaDeAviso("El mismo día")).toBeDisabled();
    expect(diaDeAviso("El mismo día")).toHaveAttribute("title", "Hasta 5 avisos por cuota");
    await userEvent.click(diaDeAviso("7 días antes"));
    expect(diaDeAviso("El mismo día")).toBeEnabled();
  });

  it("apagar los recordatorios esconde los días pero los guarda; prenderlos sin días bloquea", async () => {
    abrir({ ...POLITICA, recordatorios: { activo: true, diasAntes: [1] } });
    await userEvent.click(diaDeAviso("1 día antes"));
    const casilla = screen.getByRole("checkbox", { name: /Mandar un aviso al teléfono/ });
    await userEvent.click(casilla);
    expect(screen.queryByRole("group", { name: "Cuándo mandar el recordatorio" })).toBeNull();
    await userEvent.click(casilla);
    expect(screen.getByRole("alert")).toHaveTextContent("Elegí al menos un día para el recordatorio, o apagalos.");
    expect(boton("Guardar y recalcular")).toBeDisabled();
    await userEvent.click(casilla);
    await userEvent.click(casilla);
    await userEvent.click(diaDeAviso("2 días antes"));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("un umbral 0 sigue bloqueando el guardado con el bloqueo apagado", async () => {
    abrir();
    escribir("Bloquear a partir de", "0");
    await userEvent.click(screen.getByRole("checkbox", { name: /Bloquear automáticamente/ }));
    expect(screen.queryByLabelText("Bloquear a partir de")).toBeNull();
    expect(screen.getByRole("alert")).toHaveTextContent("Los días de atraso para bloquear van de 1 a 365.");
    expect(boton("Guardar y recalcular")).toBeDisabled();
  });

  it("sin bloqueo ni recordatorios no hay revisión diaria, y la hora queda como estaba", async () => {
    const servidor = servidorFalso({ "PUT /api/negocio/cobranza": (cuerpo) => ({ cuerpo: { id: "n1", cobranza: cuerpo } }) });
    abrir();
    await userEvent.selectOptions(screen.getByLabelText("Hora de la revisión"), "10:00 de la mañana");
    await userEvent.click(screen.getByRole("checkbox", { name: /Bloquear automáticamente/ }));
    expect(screen.queryByRole("region", { name: "Revisión diaria" })).toBeNull();
    await userEvent.click(boton("Guardar y recalcular"));
    await screen.findByText("Listo. Los créditos activos ya se recalcularon con estas reglas.");
    expect(servidor.de("PUT /api/negocio/cobranza")[0]!.cuerpo).toMatchObject({
      bloqueoAutomatico: { activo: false, diasDeAtraso: 1 },
      horaEvaluacion: 10,
    });
  });

  it("«02» sobre «2» no es un cambio", () => {
    abrir();
    escribir("Días de gracia", "02");
    expect(boton("Guardar y recalcular")).toBeDisabled();
    expect(screen.queryByRole("button", { name: "Descartar" })).toBeNull();
  });
});

describe("guardar", () => {
  it("manda la política, toma la respuesta y vuelve a empezar desde ella", async () => {
    const servidor = servidorFalso({
      "PUT /api/negocio/cobranza": (cuerpo) => ({ cuerpo: { id: "n1", cobranza: cuerpo } }),
    });
    const { alGuardado } = abrir();
    await userEvent.click(screen.getByRole("radio", { name: "Porcentaje de la cuota" }));
    escribir("Porcentaje de la cuota", "5,5");
    await userEvent.click(boton("Guardar y recalcular"));
    await screen.findByText("Listo. Los créditos activos ya se recalcularon con estas reglas.");
    expect(servidor.de("PUT /api/negocio/cobranza").map((p) => p.cuerpo)).toStrictEqual([
      { ...POLITICA, mora: { tipo: "PORCENTAJE", valor: 550 } },
    ]);
    expect(alGuardado.mock.calls[0]![0].cobranza.mora).toStrictEqual({ tipo: "PORCENTAJE", valor: 550 });
    expect(screen.getByLabelText("Porcentaje de la cuota")).toHaveValue("5.5");
    expect(boton("Guardar y recalcular")).toBeDisabled();
  });

  it("un rechazo muestra su mensaje y no ofrece revisar", async () => {
    servidorFalso({
      "PUT /api/negocio/cobranza": () => ({ estado: 400, cuerpo: { error: "datos_invalidos", mensaje: "La hora de revisión va de 6 a 12." } }),
    });
    abrir();
    escribir("Días de gracia", "5");
    await userEvent.click(boton("Guardar y recalcular"));
    expect(await screen.findByRole("alert")).toHaveTextContent("La hora de revisión va de 6 a 12.");
    expect(screen.queryByRole("button", { name: "Revisar si se guardó" })).toBeNull();
    expect(screen.getByLabelText("Días de gracia")).toHaveValue("5");
  });
});

describe("un guardado que se quedó sin tiempo", () => {
  // The save never answers: the page's own 120 s limit cuts it.
  function servidorLento(negocios: (() => Record<string, unknown> | Promise<Record<string, unknown>>)[]) {
    const pedidos: string[] = [];
    vi.stubGlobal(
      "fetch",
      vi.fn((url: string, init: RequestInit = {}) => {
        const metodo = init.method ?? "GET";
        pedidos.push(`${metodo} ${url}`);
        if (metodo === "PUT") {
          return new Promise((_, fallar) => init.signal?.addEventListener("abort", () => fallar(new DOMException("cortado", "AbortError"))));
        }
        const siguiente = negocios.shift();
        if (siguiente === undefined) return Promise.reject(new TypeError("Failed to fetch"));
        return Promise.resolve(siguiente()).then((n) => new Response(JSON.stringify(n)));
      }),
    );
    return pedidos;
  }

  async function guardarSinRespuesta() {
    escribir("Días de gracia", "5");
    fireEvent.click(boton("Guardar y recalcular"));
    await act(() => vi.advanceTimersByTimeAsync(119_000));
    expect(screen.getByLabelText("Días de gracia")).toBeDisabled();
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(screen.getByRole("alert")).toHaveTextContent(
      "El servidor tardó demasiado en contestar. Puede que lo haya hecho igual: revisá antes de volver a intentar.",
    );
  }

  const conGracia = (diasGracia: number) => () => ({ id: "n1", cobranza: { ...POLITICA, diasGracia } });

  it("revisar encuentra la política guardada: se toma como guardada y ya no hay nada que revisar", async () => {
    vi.useFakeTimers();
    servidorLento([conGracia(5)]);
    const { alGuardado } = abrir();
    await guardarSinRespuesta();
    fireEvent.click(boton("Revisar si se guardó"));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText(/^Sí se guardó\. Si algún crédito todavía muestra el estado de antes/)).toHaveAttribute("role", "status");
    expect(alGuardado).toHaveBeenCalledOnce();
    expect(screen.queryByRole("button", { name: "Revisar si se guardó" })).toBeNull();
    expect(boton("Guardar y recalcular")).toBeDisabled();
  });

  it("si no aparece, dice que no se guardó, olvida lo pendiente y deja guardar de nuevo lo escrito", async () => {
    vi.useFakeTimers();
    servidorLento([conGracia(2)]);
    const { alGuardado } = abrir();
    await guardarSinRespuesta();
    fireEvent.click(boton("Revisar si se guardó"));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByRole("alert")).toHaveTextContent(/^No se guardó: la política sigue como estaba\. Volvé a intentar\.$/);
    expect(screen.queryByRole("button", { name: "Revisar si se guardó" })).toBeNull();
    expect(alGuardado).not.toHaveBeenCalled();
    expect(screen.getByLabelText("Días de gracia")).toHaveValue("5");
    expect(boton("Guardar y recalcular")).toBeEnabled();
  });

  it("una revisión que falla lo dice y deja revisar otra vez; de a una por vez", async () => {
    vi.useFakeTimers();
    let contestar: () => void = () => {};
    const pedidos = servidorLento([
      () => Promise.reject(new TypeError("Failed to fetch")),
      () => new Promise<Record<string, unknown>>((listo) => (contestar = () => listo(conGracia(5)()))),
    ]);
    abrir();
    await guardarSinRespuesta();
    fireEvent.click(boton("Revisar si se guardó"));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByRole("alert")).toHaveTextContent("No hay conexión con el servidor.");
    const revisar = boton("Revisar si se guardó");
    fireEvent.click(revisar);
    expect(revisar).toBeDisabled();
    fireEvent.click(revisar);
    contestar();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText(/^Sí se guardó\./)).toHaveAttribute("role", "status");
    expect(pedidos.filter((p) => p === "GET /api/negocio")).toHaveLength(2);
  });

  it("editar después del corte olvida lo pendiente; descartar también", async () => {
    vi.useFakeTimers();
    servidorLento([]);
    abrir();
    await guardarSinRespuesta();
    escribir("Días de gracia", "6");
    expect(screen.queryByRole("button", { name: "Revisar si se guardó" })).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
    await guardarSinRespuesta();
    fireEvent.click(boton("Descartar"));
    expect(screen.queryByRole("button", { name: "Revisar si se guardó" })).toBeNull();
    expect(screen.getByLabelText("Días de gracia")).toHaveValue("2");
  });
});
