import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { DialogoPago } from "./DialogoPago";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const RUTA = "/api/creditos/c1/pagos";
const L = (texto: string) => texto.replaceAll("L ", "L\u00a0");

function respuestaDePago(monto: number) {
  return {
    pago: { id: "p1", recibo: "R-000007", fecha: "2026-03-11", monto, metodo: "EFECTIVO", registradoAt: "2026-03-11T15:00:00.000Z" },
    credito: { ...creditoDePrueba(), saldo: 150000 - monto, vencido: 0, estadoCobro: "AL_DIA", equipos: [] },
    acciones: { desbloqueo: { commandIds: ["o1"], codigos: [{ deviceId: "e1", equipo: "Galaxy A15", codigo: "12345678" }] } },
  };
}

const pagosEnviados = (servidor: ServidorFalso) =>
  servidor.pedidos.filter((p) => p.metodo === "POST" && p.ruta === RUTA).map((p) => p.cuerpo as Record<string, unknown>);

function abrir(permisos = TODOS_LOS_PERMISOS, credito = creditoDePrueba()) {
  const alPagado = vi.fn();
  const alCerrar = vi.fn();
  render(<DialogoPago sesion={sesionDePrueba(permisos)} credito={credito} alCerrar={alCerrar} alPagado={alPagado} />);
  return { alPagado, alCerrar };
}

function diferida<T>() {
  let resolver!: (v: T) => void;
  const promesa = new Promise<T>((si) => (resolver = si));
  return { promesa, resolver };
}

it("abre con lo vencido, en efectivo, de hoy, y el foco en el monto", () => {
  abrir();
  const dialogo = screen.getByRole("dialog", { name: "Registrar pago" });
  expect(dialogo).toHaveTextContent("C-0012 · José Peña · Saldo L 1,500.00");
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("300.00");
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveFocus();
  expect(screen.getByRole("radio", { name: "Efectivo" })).toBeChecked();
  expect(screen.getByRole("radio", { name: "Hoy" })).toBeChecked();
  expect(screen.queryByLabelText("Referencia (opcional)")).toBeNull();
  expect(screen.queryByLabelText(/^Nota/)).toBeNull();
  expect(screen.getByRole("button", { name: L("Registrar L 300.00") })).toBeEnabled();
});

// The suggestion is selected on opening: what the clerk types at once
// replaces it, never lands behind it.
it("lo que se escribe al abrir reemplaza el monto sugerido, y Enter lo registra", async () => {
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => respuestaDePago(12345));
  abrir();
  await userEvent.keyboard("123.45");
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("123.45");
  await userEvent.keyboard("{Enter}");
  await screen.findByRole("dialog", { name: "Pago registrado" });
  expect(pagosEnviados(servidor).map((p) => p.monto)).toStrictEqual([12345]);
});

it("un saldo menor que lo vencido pone el saldo como monto", () => {
  abrir(TODOS_LOS_PERMISOS, creditoDePrueba({ saldo: 20000, vencido: 30000 }));
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("200.00");
});

it("los montos sugeridos escriben el campo y marcan el elegido; el botón dice el monto", async () => {
  const user = userEvent.setup();
  abrir(TODOS_LOS_PERMISOS, creditoDePrueba({ proximoVence: "2026-03-11" }));
  const atajos = within(screen.getByRole("group", { name: "Montos sugeridos" })).getAllByRole("button");
  expect(atajos.map((b) => b.textContent)).toStrictEqual([
    L("Lo vencido y la de hoy L 600.00"),
    L("La cuota L 300.00"),
    L("Todo el saldo L 1,500.00"),
  ]);
  expect(atajos[0]).toHaveClass("atajo", "elegido");
  await user.click(atajos[2]!);
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("1,500.00");
  expect(atajos[2]).toHaveClass("elegido");
  expect(atajos[0]).not.toHaveClass("elegido");
  await user.clear(screen.getByLabelText("¿Cuánto pagó?"));
  expect(screen.getByRole("button", { name: "Registrar pago" })).toBeInTheDocument();
});

it("otra forma de pago muestra la referencia, que viaja recortada", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => respuestaDePago(30000));
  abrir();
  await user.click(screen.getByRole("radio", { name: "Transferencia" }));
  await user.type(screen.getByLabelText("Referencia (opcional)"), "  TRX-55 ");
  await user.click(screen.getByRole("button", { name: /^Registrar/ }));
  await screen.findByRole("dialog", { name: "Pago registrado" });
  expect(pagosEnviados(servidor)).toStrictEqual([
    { monto: 30000, metodo: "TRANSFERENCIA", fecha: "2026-03-11", referencia: "TRX-55", idempotencia: expect.any(String) },
  ]);
});

describe("la fecha del pago según el permiso", () => {
  it("sin permiso: hoy o ayer, con la ayuda; ayer manda la fecha de ayer", async () => {
    const user = userEvent.setup();
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", RUTA, () => respuestaDePago(30000));
    abrir(["pagos.registrar"]);
    const opciones = within(screen.getByRole("radiogroup", { name: "¿Cuándo pagó?" })).getAllByRole("radio");
    expect(opciones.map((o) => o.textContent)).toStrictEqual(["Hoy", "Ayer, 10 mar 2026"]);
    expect(screen.getByText("Se puede anotar un pago de hoy o de ayer. Uno más viejo lo registra un administrador.")).toBeVisible();
    await user.click(opciones[1]!);
    await user.click(screen.getByRole("button", { name: /^Registrar/ }));
    await screen.findByRole("dialog", { name: "Pago registrado" });
    expect(pagosEnviados(servidor)[0]).toMatchObject({ fecha: "2026-03-10" });
  });

  it("con permiso: otra fecha pide una nota, que aparece con su error; nada se manda", async () => {
    const user = userEvent.setup();
    const servidor = instalarServidorFalso();
    abrir();
    expect(screen.queryByText(/Uno más viejo lo registra un administrador/)).toBeNull();
    await user.click(screen.getByRole("radio", { name: "Otra fecha" }));
    const fecha = screen.getByLabelText("Fecha del pago");
    expect(fecha).toHaveValue("2026-03-09");
    expect(fecha).toHaveAttribute("max", "2026-03-09");
    await user.click(screen.getByRole("button", { name: /^Registrar/ }));
    const nota = screen.getByLabelText("Nota (por qué se anota tarde)");
    expect(nota).toHaveAccessibleDescription("Para un pago de hace más de un día, contá en una nota por qué se anota tarde.");
    expect(servidor.pedidos).toStrictEqual([]);
    await user.type(nota, "Pagó el lunes");
    expect(nota).not.toHaveAccessibleDescription(/contá en una nota/);
  });

  it("a la medianoche del negocio, el diálogo abierto pasa al día nuevo sin esperar al servidor", async () => {
    vi.useFakeTimers({ now: Date.parse("2026-03-11T23:58:00-06:00") });
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", RUTA, () => respuestaDePago(30000));
    render(
      <DialogoPago sesion={sesionDePrueba(["pagos.registrar"], { hoyLeidoEn: Date.now() })} credito={creditoDePrueba()} alCerrar={vi.fn()} alPagado={vi.fn()} />,
    );
    expect(screen.getByRole("radio", { name: "Ayer, 10 mar 2026" })).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(152_000));
    expect(screen.getByRole("radio", { name: "Ayer, 11 mar 2026" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: /^Registrar/ }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(pagosEnviados(servidor)).toMatchObject([{ fecha: "2026-03-12" }]);
  });
});

it("un pago de antes de la venta sale, y el rechazo del servidor se ve en el diálogo", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  const RECHAZO = "El pago no puede ser de antes de la venta.";
  servidor.contestar("POST", RUTA, () => respuestaJson({ error: "datos_invalidos", mensaje: RECHAZO, campo: "fecha" }, 400));
  abrir(["pagos.registrar"], { ...creditoDePrueba(), fechaVenta: "2026-03-11" });
  await user.click(screen.getByRole("radio", { name: "Ayer, 10 mar 2026" }));
  await user.click(screen.getByRole("button", { name: /^Registrar/ }));
  expect(await screen.findByRole("alert")).toHaveTextContent(RECHAZO);
  expect(pagosEnviados(servidor)).toHaveLength(1);
});

it("un monto que no se lee queda marcado y se borra al escribir", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  abrir();
  const campo = screen.getByLabelText("¿Cuánto pagó?");
  await user.clear(campo);
  await user.type(campo, "1O0");
  await user.click(screen.getByRole("button", { name: "Registrar pago" }));
  expect(campo).toHaveAccessibleDescription("Escribí cuánto pagó.");
  expect(servidor.pedidos).toStrictEqual([]);
  await user.type(campo, "0");
  expect(campo).not.toHaveAccessibleDescription();
});

it("dos pulsaciones seguidas de Registrar mandan un solo pago", async () => {
  const servidor = instalarServidorFalso();
  const respuesta = diferida<Response>();
  servidor.contestar("POST", RUTA, () => respuesta.promesa);
  const { alPagado } = abrir();
  const boton = screen.getByRole("button", { name: L("Registrar L 300.00") });
  // Both presses land before React draws the button as busy.
  act(() => {
    boton.click();
    boton.click();
  });
  expect(pagosEnviados(servidor)).toHaveLength(1);
  expect(screen.getByRole("button", { name: "Registrando…" })).toBeDisabled();
  expect(screen.getByRole("button", { name: "Cancelar" })).toBeDisabled();
  await act(async () => respuesta.resolver(respuestaJson(respuestaDePago(30000))));
  await screen.findByRole("dialog", { name: "Pago registrado" });
  expect(alPagado).toHaveBeenCalledTimes(1);
  expect(pagosEnviados(servidor)).toHaveLength(1);
});

// Fake clocks here: the request layer gives up after 15 s of its own clock.
describe("una respuesta que no llega a tiempo", () => {
  const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  async function registrarSinRespuesta(servidor: ServidorFalso) {
    vi.useFakeTimers();
    servidor.contestar("POST", RUTA, () => new Promise(() => {}));
    fireEvent.click(screen.getByRole("button", { name: /^Registrar/ }));
    await pasar(14_999);
    expect(screen.getByRole("button", { name: "Registrando…" })).toBeDisabled();
    await pasar(1);
    expect(screen.getByRole("alert")).toHaveTextContent(
      "El servidor tardó demasiado en contestar. Puede que lo haya hecho igual: revisá antes de volver a intentar.",
    );
    servidor.contestar("POST", RUTA, ({ cuerpo }) => respuestaDePago((cuerpo as { monto: number }).monto));
  }

  it("se reintenta con la misma clave y queda un solo pago", async () => {
    const servidor = instalarServidorFalso();
    abrir();
    await registrarSinRespuesta(servidor);
    expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("300.00");
    fireEvent.click(screen.getByRole("button", { name: L("Registrar L 300.00") }));
    await pasar(0);
    expect(screen.getByRole("dialog", { name: "Pago registrado" })).toBeInTheDocument();
    const [primero, segundo] = pagosEnviados(servidor);
    expect(segundo).toStrictEqual(primero);
  });

  it("con otro monto va con la misma clave: el servidor la rechaza, el diálogo lo dice y el crédito se vuelve a traer", async () => {
    const servidor = instalarServidorFalso();
    const alYaRegistrado = vi.fn();
    render(<DialogoPago sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} credito={creditoDePrueba()} alCerrar={vi.fn()} alYaRegistrado={alYaRegistrado} />);
    await registrarSinRespuesta(servidor);
    const usada = "El primer intento ya quedó registrado con otros datos: es el recibo R-000007. Mirá los pagos del crédito antes de cobrar de nuevo.";
    servidor.contestar("POST", RUTA, () => respuestaJson({ error: "idempotencia_usada", mensaje: usada }, 409));
    fireEvent.click(screen.getByRole("button", { name: L("Todo el saldo L 1,500.00") }));
    fireEvent.click(screen.getByRole("button", { name: L("Registrar L 1,500.00") }));
    await pasar(0);
    expect(screen.getByRole("alert")).toHaveTextContent(usada);
    expect(screen.getByRole("dialog", { name: "Registrar pago" })).toBeInTheDocument();
    expect(alYaRegistrado).toHaveBeenCalledTimes(1);
    const [primero, segundo] = pagosEnviados(servidor);
    expect(primero!.monto).toBe(30000);
    expect(segundo!.monto).toBe(150000);
    expect(segundo!.idempotencia).toBe(primero!.idempotencia);
  });
});

it("«excede_saldo» ofrece el máximo, que escribe el campo, borra la falla y pasa con la misma clave", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () =>
    respuestaJson({ error: "excede_saldo", mensaje: "Es más de lo que se puede cobrar hoy.", maximo: 20500 }, 409),
  );
  abrir();
  await user.click(screen.getByRole("button", { name: L("Registrar L 300.00") }));
  const aviso = await screen.findByRole("alert");
  expect(aviso).toHaveTextContent("Es más de lo que se puede cobrar hoy.");
  servidor.contestar("POST", RUTA, () => respuestaDePago(20500));
  await user.click(within(aviso).getByRole("button", { name: L("Usar L 205.00") }));
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("205.00");
  expect(screen.queryByRole("alert")).toBeNull();
  await user.click(screen.getByRole("button", { name: L("Registrar L 205.00") }));
  await screen.findByRole("dialog", { name: "Pago registrado" });
  const [rechazado, aceptado] = pagosEnviados(servidor);
  expect(aceptado).toStrictEqual({ ...rechazado, monto: 20500 });
});

it("«excede_saldo» sin un máximo útil no ofrece corrección", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => respuestaJson({ error: "excede_saldo", mensaje: "No se puede.", maximo: 0 }, 409));
  abrir();
  await user.click(screen.getByRole("button", { name: /^Registrar/ }));
  const aviso = await screen.findByRole("alert");
  expect(within(aviso).queryByRole("button")).toBeNull();
  expect(screen.getByLabelText("¿Cuánto pagó?")).toHaveValue("300.00");
});

it("el resultado nunca vuelve al formulario: muestra el código y se cierra con Listo o Enter", async () => {
  const user = userEvent.setup();
  const servidor = instalarServidorFalso();
  servidor.contestar("POST", RUTA, () => respuestaDePago(30000));
  servidor.contestar("GET", "/api/pagos/p1/recibo", () => respuestaJson({ error: "no" }, 500));
  const { alCerrar } = abrir();
  await user.click(screen.getByRole("button", { name: /^Registrar/ }));
  const resultado = await screen.findByRole("dialog", { name: "Pago registrado" });
  expect(resultado).toHaveTextContent("Recibo R-000007");
  expect(screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toHaveTextContent("1234 5678");
  expect(screen.queryByLabelText("¿Cuánto pagó?")).toBeNull();
  await user.keyboard("{Enter}");
  expect(alCerrar).toHaveBeenCalledTimes(1);
  await user.click(screen.getByRole("button", { name: "Listo" }));
  expect(alCerrar).toHaveBeenCalledTimes(2);
  expect(screen.queryByLabelText("¿Cuánto pagó?")).toBeNull();
  expect(pagosEnviados(servidor)).toHaveLength(1);
});
