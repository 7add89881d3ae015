import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson, type PedidoRecibido, type ServidorFalso } from "../pruebas/servidor-falso";
import type { Sesion } from "../peticiones/sesion/sesion";
import { CLAVE_COBRO } from "./cobroEnCurso";
import { AGENDA, CAJA, CREDITO, HOY, sesionDeCobro } from "../pruebas/cobrador";
import { VistaCobrador, type ConexionDelCobrador } from "./VistaCobrador";

let servidor: ServidorFalso;

const RESULTADO = {
  pago: { id: "p9", recibo: "R-000777", fecha: HOY, monto: 225_000, metodo: "EFECTIVO", registradoAt: "2026-05-20T18:00:00Z" },
  credito: { ...CREDITO, estadoCobro: "AL_DIA", vencido: 0, diasAtraso: 0, saldo: 225_000, pagos: undefined },
  acciones: { desbloqueo: { commandIds: ["o1"], codigo: "48213377", formateado: "4821 3377" } },
};

beforeEach(() => {
  sessionStorage.clear();
  servidor = instalarServidorFalso();
  servidor.contestar("GET", "/api/reportes/agenda", () => AGENDA);
  servidor.contestar("GET", "/api/reportes/caja", () => CAJA);
  servidor.contestar("GET", "/api/creditos/c1", () => CREDITO);
  servidor.contestar("POST", "/api/creditos/c1/pagos", () => RESULTADO);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

interface Apertura {
  sesion?: Sesion;
  conexion?: ConexionDelCobrador;
}

function abrir({ sesion = sesionDeCobro(), conexion = "conectado" }: Apertura = {}) {
  const manejadores = {
    alSalir: vi.fn(),
    alVerificarCorreo: vi.fn(),
    alCambiarNegocio: vi.fn(),
    alVersionCompleta: vi.fn(),
    alReintentar: vi.fn(),
  };
  const vista = render(<VistaCobrador sesion={sesion} conexion={conexion} {...manejadores} />);
  return { ...manejadores, vista };
}

const pedidosA = (metodo: string, ruta: string) => servidor.pedidos.filter((p) => p.metodo === metodo && p.ruta.split("?")[0] === ruta);
const guardado = () => JSON.parse(sessionStorage.getItem(CLAVE_COBRO) ?? "null") as { paso: Record<string, unknown> } | null;
const montoLlano = (texto: string | null) => (texto ?? "").replaceAll("\u00a0", " ");

// The phone's back button.
async function atras() {
  await act(async () => {
    const movido = new Promise((listo) => window.addEventListener("popstate", listo, { once: true }));
    history.back();
    await movido;
  });
}

async function abrirFicha() {
  await userEvent.click(await screen.findByRole("button", { name: /^Marta Díaz/ }));
  return screen.findByRole("button", { name: "Registrar pago" });
}

async function abrirPago() {
  await userEvent.click(await abrirFicha());
  return screen.findByLabelText("¿Cuánto te pagó?");
}

describe("la agenda", () => {
  it("las secciones en orden, cada crédito una vez, y lo cobrado hoy por la persona", async () => {
    abrir();
    const promesas = await screen.findByRole("region", { name: /^Prometieron pagar hoy/ });
    expect(within(promesas).getAllByRole("button").map((b) => b.querySelector(".movil-tarjeta-nombre")?.textContent)).toStrictEqual([
      "Rosa Mejía",
    ]);
    expect(montoLlano(within(promesas).getByText(/^Prometió/).textContent)).toBe("Prometió L 400.00 para hoy");
    const atrasados = screen.getByRole("region", { name: /^Atrasados/ });
    expect(within(atrasados).queryByText("Rosa Mejía")).toBeNull();
    expect(within(atrasados).getByText("1")).toHaveClass("movil-cuenta");
    expect(montoLlano((await screen.findByText(/^Cobraste hoy/)).textContent)).toBe("Cobraste hoy L 1,500.00 en 2 pagos");
    const [caja] = pedidosA("GET", "/api/reportes/caja");
    expect(new URL(caja!.ruta, "http://x").searchParams.toString()).toBe(`desde=${HOY}&hasta=${HOY}&usuarioId=u1`);
  });

  it.each([
    ["COBRADOR", false],
    ["VENDEDOR", true],
  ])("%s y la versión completa: %s", async (rol, ve) => {
    const { alVersionCompleta } = abrir({ sesion: sesionDeCobro(rol) });
    await screen.findByRole("heading", { name: "Agenda de hoy" });
    const boton = screen.queryByRole("button", { name: "Ver versión completa" });
    expect(boton !== null).toBe(ve);
    if (boton !== null) {
      await userEvent.click(boton);
      expect(alVersionCompleta).toHaveBeenCalledOnce();
    }
  });

  it("una agenda vacía invita a buscar; una que falla dice por qué", async () => {
    servidor.contestar("GET", "/api/reportes/agenda", () => ({ fecha: HOY }));
    abrir();
    await screen.findByText("Nada pendiente para hoy. Buscá un cliente si vas a cobrar a alguien.");
    servidor.contestar("GET", "/api/reportes/agenda", () => respuestaJson({ error: "permiso", mensaje: "No podés ver la agenda." }, 403));
    abrir().vista.unmount();
    abrir();
    expect(await screen.findByRole("alert")).toHaveTextContent("No podés ver la agenda.");
  });

  it("sin conexión: la banda con Reintentar, Actualizar apagado y la agenda que ya había, a la vista", async () => {
    const { alReintentar } = abrir({ conexion: "reintentando" });
    await screen.findByRole("button", { name: /^Marta Díaz/ });
    expect(screen.getByText("Sin conexión. Lo que ves puede ser de hace un rato; para cobrar hace falta señal.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Actualizar" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    expect(alReintentar).toHaveBeenCalledOnce();
  });

  it("la dueña con el correo sin verificar ve la banda y su botón; el negocio se cambia con el selector", async () => {
    const negocios = [
      { id: "n1", nombre: "Celulares La Esperanza", rol: "DUENO" },
      { id: "n2", nombre: "Tecno Crédito", rol: "ADMIN" },
    ];
    const { alVerificarCorreo, alCambiarNegocio } = abrir({ sesion: sesionDeCobro("DUENO", { negocio: { correoVerificado: false }, negocios }) });
    await userEvent.click(screen.getByRole("button", { name: "Escribir el código" }));
    expect(alVerificarCorreo).toHaveBeenCalledOnce();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Negocio" }), "n2");
    expect(alCambiarNegocio).toHaveBeenCalledWith("n2");
  });
});

describe("la búsqueda", () => {
  it("desde dos letras, 400 ms después de la última; solo cuenta la respuesta de la última", async () => {
    vi.useFakeTimers();
    const respuestas: ((items: unknown[]) => void)[] = [];
    servidor.contestar("GET", "/api/creditos", () => new Promise((listo) => respuestas.push((items) => listo({ items }))));
    abrir();
    const buscador = screen.getByRole("searchbox", { name: "Buscar un cliente o un crédito" });
    fireEvent.change(buscador, { target: { value: " m " } });
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(pedidosA("GET", "/api/creditos")).toHaveLength(0);

    fireEvent.change(buscador, { target: { value: "Mar" } });
    await act(() => vi.advanceTimersByTimeAsync(399));
    expect(pedidosA("GET", "/api/creditos")).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    const resultados = screen.getByRole("region", { name: "Resultados de la búsqueda" });
    expect(within(resultados).getByText("Buscando…")).toBeInTheDocument();

    fireEvent.change(buscador, { target: { value: "Marta" } });
    await act(() => vi.advanceTimersByTimeAsync(400));
    expect(pedidosA("GET", "/api/creditos").map((p) => new URL(p.ruta, "http://x").searchParams.get("q"))).toStrictEqual(["Mar", "Marta"]);
    await act(async () => respuestas[1]!([]));
    expect(within(resultados).getByText("Nadie coincide con «Marta». Probá con el apellido o el teléfono.")).toBeInTheDocument();
    // The older search answers last, and is not shown.
    await act(async () => respuestas[0]!([CREDITO]));
    expect(within(resultados).queryByRole("button", { name: /^Marta Díaz/ })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Borrar la búsqueda" }));
    expect(screen.queryByRole("region", { name: "Resultados de la búsqueda" })).toBeNull();
    expect(screen.getByRole("heading", { name: "Agenda de hoy" })).toBeInTheDocument();
  });
});

describe("la ficha", () => {
  it("las cifras, los equipos sin liberar, los tres últimos pagos vigentes y la llamada", async () => {
    abrir();
    await abrirFicha();
    const cifras = screen.getAllByRole("definition").map((d) => montoLlano(d.textContent));
    expect(cifras).toStrictEqual(["L 1,500.00", "L 4,500.00", "L 750.00 el 20 may 2026"]);
    expect(screen.getByText("Vencido").parentElement).toHaveClass("atencion");
    expect(screen.getByText("A15 de Marta")).toBeInTheDocument();
    expect(screen.queryByText("El viejo")).toBeNull();
    const pagos = within(screen.getByRole("region", { name: "Últimos pagos" })).getAllByRole("listitem");
    expect(pagos.map((p) => montoLlano(p.textContent))).toStrictEqual([
      "3 abr 2026 · TransferenciaL 200.00",
      "2 mar 2026 · EfectivoL 750.00",
      "1 feb 2026 · DepósitoL 750.00",
    ]);
    expect(screen.getByRole("link", { name: "Llamar al +504 9999-8888" })).toHaveAttribute("href", "tel:+50499998888");
  });

  it("un crédito cerrado no ofrece cobrar; sin conexión los botones se apagan y dicen por qué", async () => {
    servidor.contestar("GET", "/api/creditos/c1", () => ({ ...CREDITO, estadoCobro: "PAGADO", saldo: 0, vencido: 0 }));
    const { vista } = abrir();
    await userEvent.click(await screen.findByRole("button", { name: /^Marta Díaz/ }));
    await screen.findByText("Este crédito está cerrado: ya no se cobra.");
    expect(screen.queryByRole("button", { name: "Registrar pago" })).toBeNull();
    vista.unmount();

    servidor.contestar("GET", "/api/creditos/c1", () => CREDITO);
    abrir({ conexion: "reintentando" });
    expect(await screen.findByRole("button", { name: "Registrar pago" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Anotar una gestión" })).toBeDisabled();
    expect(screen.getByText("Sin conexión con el servidor. Se puede apenas vuelva internet.")).toBeInTheDocument();
  });

  it("si no abre, dice por qué y se puede reintentar", async () => {
    let veces = 0;
    servidor.contestar("GET", "/api/creditos/c1", () => (++veces === 1 ? respuestaJson({ error: "x" }, 500) : CREDITO));
    abrir();
    await userEvent.click(await screen.findByRole("button", { name: /^Marta Díaz/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent(/./);
    await userEvent.click(screen.getByRole("button", { name: "Reintentar" }));
    await screen.findByRole("button", { name: "Registrar pago" });
  });
});

describe("el pago", () => {
  it("un monto mayor al saldo se avisa al escribir; letras, solo al cobrar", async () => {
    abrir();
    const campo = await abrirPago();
    await userEvent.type(campo, "4500.01");
    expect(montoLlano(screen.getByText(/^Es más que lo que debe/).textContent)).toBe("Es más que lo que debe. El saldo es L 4,500.00.");
    expect(screen.getByRole("button", { name: "Cobrar" })).toBeInTheDocument();
    await userEvent.clear(campo);
    await userEvent.type(campo, "abc");
    expect(screen.queryByText(/no se entiende/)).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Cobrar" }));
    expect(screen.getByText("Ese monto no se entiende. Escribilo como 1500 o 1,500.00.")).toBeInTheDocument();
    expect(pedidosA("POST", "/api/creditos/c1/pagos")).toHaveLength(0);
  });

  it("los montos sugeridos escriben el suyo y se marcan", async () => {
    abrir();
    const campo = await abrirPago();
    const grupo = screen.getByRole("group", { name: "Montos sugeridos" });
    expect(within(grupo).getAllByRole("button").map((b) => montoLlano(b.textContent))).toStrictEqual([
      "Lo vencido y la de hoy L 2,250.00",
      "La cuota L 750.00",
      "Todo el saldo L 4,500.00",
    ]);
    await userEvent.click(within(grupo).getByRole("button", { name: /^La cuota/ }));
    expect(campo).toHaveValue("750.00");
    expect(within(grupo).getByRole("button", { name: /^La cuota/ })).toHaveClass("elegida");
    expect(montoLlano(screen.getByRole("button", { name: /^Cobrar/ }).textContent)).toBe("Cobrar L 750.00");
  });

  it("lo escrito y la clave quedan en la pestaña; un reintento tras una falla manda la misma clave y ninguna fecha", async () => {
    let fallar = true;
    servidor.contestar("POST", "/api/creditos/c1/pagos", () =>
      fallar ? respuestaJson({ error: "interno", mensaje: "Se cortó." }, 502) : RESULTADO,
    );
    abrir();
    const campo = await abrirPago();
    await userEvent.type(campo, "2250");
    await userEvent.click(screen.getByRole("button", { name: "Transferencia" }));
    await userEvent.type(screen.getByLabelText("Número de referencia (opcional)"), "  TRX-88 ");
    const paso = guardado()?.paso;
    expect(paso).toMatchObject({ en: "pagar", borrador: { texto: "2250", metodo: "TRANSFERENCIA", referencia: "  TRX-88 " } });

    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Se cortó.");
    fallar = false;
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    await screen.findByText("Pago registrado");
    const cuerpos = pedidosA("POST", "/api/creditos/c1/pagos").map((p: PedidoRecibido) => p.cuerpo);
    expect(cuerpos).toStrictEqual([
      { monto: 225_000, metodo: "TRANSFERENCIA", referencia: "TRX-88", idempotencia: paso?.idempotencia },
      { monto: 225_000, metodo: "TRANSFERENCIA", referencia: "TRX-88", idempotencia: paso?.idempotencia },
    ]);
  });

  it("excede_saldo dice lo máximo que se puede cobrar", async () => {
    servidor.contestar("POST", "/api/creditos/c1/pagos", () =>
      respuestaJson({ error: "excede_saldo", mensaje: "Es más de lo que debe.", maximo: 300_000 }, 409),
    );
    abrir();
    await userEvent.type(await abrirPago(), "4000");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    expect(montoLlano((await screen.findByRole("alert")).textContent)).toBe(
      "Es más de lo que debe. Lo máximo que se puede cobrar es L 3,000.00.",
    );
  });

  it("otro monto tras una respuesta perdida va con la misma clave; el rechazo se muestra y el saldo se vuelve a traer", async () => {
    let respuesta = () => respuestaJson({ error: "interno", mensaje: "Se cortó." }, 502);
    servidor.contestar("POST", "/api/creditos/c1/pagos", () => respuesta());
    abrir();
    const campo = await abrirPago();
    await userEvent.type(campo, "1000");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Se cortó.");
    const usada = "El primer intento ya quedó registrado con otros datos: es el recibo R-000376. Mirá los pagos del crédito antes de cobrar de nuevo.";
    respuesta = () => respuestaJson({ error: "idempotencia_usada", mensaje: usada }, 409);
    servidor.contestar("GET", "/api/creditos/c1", () => ({ ...CREDITO, saldo: CREDITO.saldo - 100_000 }));
    await userEvent.clear(campo);
    await userEvent.type(campo, "1200");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent(usada);
    await screen.findByText(/debe L 3,500\.00$/);
    const [primero, segundo] = pedidosA("POST", "/api/creditos/c1/pagos").map((p: PedidoRecibido) => p.cuerpo as { monto: number; idempotencia: string });
    expect([primero!.monto, segundo!.monto]).toStrictEqual([100_000, 120_000]);
    expect(segundo!.idempotencia).toBe(primero!.idempotencia);
  });

  it("después del pago, atrás vuelve a la ficha y no al formulario; el resultado queda en la pestaña con su código", async () => {
    abrir();
    await userEvent.type(await abrirPago(), "2250");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    await screen.findByText("4821 3377");
    expect(guardado()?.paso.en).toBe("pagado");
    expect(sessionStorage.getItem(CLAVE_COBRO)).toContain("48213377");

    await atras();
    await screen.findByRole("button", { name: "Registrar pago" });
    expect(screen.queryByLabelText("¿Cuánto te pagó?")).toBeNull();
    // The file shows the payment's answer at once and loads the credit again.
    expect(pedidosA("GET", "/api/creditos/c1")).toHaveLength(2);
    // The result took the form's place: one more step back is the agenda.
    await atras();
    await screen.findByRole("heading", { name: "Agenda de hoy" });
  });

  it("recargar la página en el resultado lo trae de nuevo, con el código para dictar", async () => {
    const { vista } = abrir();
    await userEvent.type(await abrirPago(), "2250");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    await screen.findByText("4821 3377");
    vista.unmount();
    abrir();
    expect(await screen.findByText("Pago registrado")).toBeInTheDocument();
    expect(screen.getByText("4821 3377")).toHaveClass("codigo-dictar-movil");
    expect(screen.getByText("Recibo R-000777 · Marta Díaz · Efectivo")).toBeInTheDocument();
  });

  it("Volver a la agenda deshace todos los pasos", async () => {
    abrir();
    await userEvent.type(await abrirPago(), "2250");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    await userEvent.click(await screen.findByRole("button", { name: "Volver a la agenda" }));
    await screen.findByRole("heading", { name: "Agenda de hoy" });
    expect(guardado()).toBeNull();
  });
});

describe("el resultado", () => {
  async function pagarCon(acciones: unknown) {
    servidor.contestar("POST", "/api/creditos/c1/pagos", () => ({ ...RESULTADO, acciones }));
    abrir();
    await userEvent.type(await abrirPago(), "2250");
    await userEvent.click(screen.getByRole("button", { name: /^Cobrar/ }));
    await screen.findByText("Pago registrado");
  }

  it.each<[string, unknown, string[]]>([
    ["un código", { desbloqueo: { codigo: "48213377", formateado: " " } }, ["4821 3377"]],
    [
      "un código por equipo",
      { desbloqueo: { codigos: [{ deviceId: "d1", equipo: "A15", codigo: "11112222" }, { deviceId: "d2", equipo: "Moto", codigo: "33334444", formateado: "3333-4444" }] } },
      ["A151111 2222", "Moto3333-4444"],
    ],
  ])("%s para dictar", async (_caso, acciones, codigos) => {
    await pagarCon(acciones);
    const caja = screen.getAllByRole("alert").find((a) => a.classList.contains("movil-codigo"))!;
    const textos = [...caja.querySelectorAll(".codigo-dictar-movil")].map((c) => c.closest("li")?.textContent ?? c.textContent);
    expect(textos).toStrictEqual(codigos);
    expect(caja).toHaveTextContent("Lo escribe en «Tengo un código de desbloqueo», en la pantalla de bloqueo.");
  });

  it.each<[string, unknown, string]>([
    ["un desbloqueo sin código", { desbloqueo: { commandIds: ["o1"] } }, "El desbloqueo ya salió: el teléfono lo aplica en cuanto tenga señal."],
    ["terminó de pagar", { sugerirLiberar: true }, "Terminó de pagar. El equipo se libera desde la computadora, con la ficha del crédito."],
  ])("%s", async (_caso, acciones, texto) => {
    await pagarCon(acciones);
    expect(screen.getByText(texto)).toBeInTheDocument();
    expect(document.querySelector(".movil-codigo")).toBeNull();
  });
});

describe("la gestión", () => {
  it("una promesa más allá del límite se rechaza con el último día; la que cabe vuelve a la ficha con su aviso", async () => {
    const gestiones: unknown[] = [];
    servidor.contestar("POST", "/api/creditos/c1/gestiones", ({ cuerpo }) => {
      gestiones.push(cuerpo);
      return { id: "g1", tipo: "VISITA", resultado: "PROMESA" };
    });
    abrir({ sesion: sesionDeCobro("COBRADOR", { negocio: { cobranza: { maxDiasPromesa: 3 } } }) });
    await abrirFicha();
    await userEvent.click(screen.getByRole("button", { name: "Anotar una gestión" }));
    await userEvent.click(await screen.findByRole("button", { name: "Prometió pagar" }));
    fireEvent.change(screen.getByLabelText("¿Para qué día?"), { target: { value: "2026-05-24" } });
    await userEvent.click(screen.getByRole("button", { name: /^Lo vencido/ }));
    expect(screen.getByLabelText("¿Cuánto prometió?")).toHaveValue("1,500.00");
    await userEvent.click(screen.getByRole("button", { name: "Anotar" }));
    expect(screen.getByRole("alert")).toHaveTextContent("La promesa puede ser como mucho hasta el 23 may 2026.");
    expect(gestiones).toHaveLength(0);

    fireEvent.change(screen.getByLabelText("¿Para qué día?"), { target: { value: "2026-05-23" } });
    await userEvent.click(screen.getByRole("button", { name: "Anotar" }));
    expect(await screen.findByText("Promesa anotada para el 23 may 2026.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Registrar pago" })).toBeInTheDocument();
    expect(gestiones).toMatchObject([{ tipo: "VISITA", resultado: "PROMESA", promesaFecha: "2026-05-23", promesaMonto: 150_000 }]);
    expect((gestiones[0] as { idempotencia: string }).idempotencia).not.toBe("");
  });

  it("sin elegir qué pasó no se anota", async () => {
    abrir();
    await abrirFicha();
    await userEvent.click(screen.getByRole("button", { name: "Anotar una gestión" }));
    await userEvent.click(await screen.findByRole("button", { name: "Anotar" }));
    expect(screen.getByRole("alert")).toHaveTextContent("Elegí qué pasó.");
  });
});

describe("la moneda del negocio", () => {
  // A Honduran business that charges in dollars: every amount and every
  // amount field of the collector in dollars, none in lempiras.
  it("los campos de monto del pago y de la promesa llevan el símbolo del negocio, no el del país", async () => {
    abrir({ sesion: sesionDeCobro("COBRADOR", { negocio: { moneda: "USD" } }) });
    const simbolo = (etiqueta: string) => screen.getByLabelText(etiqueta).closest(".entrada-dinero")?.querySelector(".simbolo-dinero")?.textContent;
    await abrirPago();
    expect(montoLlano(screen.getByText(/ · debe /).textContent)).toBe("Marta Díaz · C-0012 · debe $4,500.00");
    expect(simbolo("¿Cuánto te pagó?")).toBe("$");
    await userEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    await userEvent.click(await screen.findByRole("button", { name: "Anotar una gestión" }));
    await userEvent.click(await screen.findByRole("button", { name: "Prometió pagar" }));
    expect(simbolo("¿Cuánto prometió?")).toBe("$");
    expect(montoLlano(screen.getByRole("button", { name: /^Lo vencido/ }).textContent)).toBe("Lo vencido $1,500.00");
  });
});

describe("restaurar y salir", () => {
  it("un pago a medias guardado en la pestaña vuelve con lo escrito", async () => {
    sessionStorage.setItem(
      CLAVE_COBRO,
      JSON.stringify({
        version: 1,
        usuarioId: "u1",
        negocioId: "n1",
        guardadoEn: Date.now() - 1_000,
        montaje: "m-vieja",
        paso: { en: "pagar", credito: CREDITO, idempotencia: "k-77", borrador: { texto: "1234", metodo: "EFECTIVO", referencia: "" } },
      }),
    );
    abrir();
    expect(await screen.findByLabelText("¿Cuánto te pagó?")).toHaveValue("1234");
    // Without an entry of this mount to go back to, Cancel goes to the agenda.
    await userEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    await screen.findByRole("heading", { name: "Agenda de hoy" });
  });

  it("Salir borra el paso guardado y cierra la sesión", async () => {
    const { alSalir } = abrir();
    await abrirFicha();
    expect(guardado()).not.toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Salir" }));
    expect(guardado()).toBeNull();
    expect(alSalir).toHaveBeenCalledOnce();
  });
});
