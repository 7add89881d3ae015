import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { vaciarPlanos } from "../../peticiones/equipos/planos";
import { instalarServidorFalso, respuestaJson, type ServidorFalso } from "../../pruebas/servidor-falso";
import { equipoDePrueba } from "../../pruebas/equiposDePrueba";
import { PantallaDeUbicacion } from "./PantallaDeUbicacion";
import { textoDistancia, textoEspera } from "./textos";

const AUTORIZADO = equipoDePrueba({ id: "e1", nombre: "Ana", consentimiento: { firmado: true, localizacion: true, fecha: "2026-03-01" } });
const VIEJA = "2026-03-10T11:00:00Z";
const posicion = (cuando: string | number, lat = 14.0723456, lon = -87.1921) => ({
  lastLat: lat,
  lastLon: lon,
  lastAccuracyM: 850,
  lastLocationAt: typeof cuando === "number" ? new Date(cuando).toISOString() : cuando,
});

let servidor: ServidorFalso;
// What the device's detail answers now: its position and its trail.
let device: Record<string, unknown>;
let pendiente: boolean;
let final: { event: string; detail?: unknown } | null;

function contestarDetalle() {
  servidor.contestar("GET", "/api/devices/e1", () => ({
    device,
    pendingCommands: pendiente ? [{ id: "loc1" }] : [],
    lastAudit: final === null ? [] : [{ commandId: "loc1", ...final }],
  }));
}

const consultas = () => servidor.pedidos.filter((p) => p.ruta === "/api/devices/e1").length;
const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const pedirBoton = () => screen.getByRole("button", { name: /Pedir ubicación|Pidiendo…/ });

async function abrir(equipo = AUTORIZADO, alAutorizacion?: () => void) {
  const alVolver = vi.fn();
  render(<PantallaDeUbicacion equipo={equipo} alVolver={alVolver} alAutorizacion={alAutorizacion} />);
  await pasar(0);
  return { alVolver, container: document.body };
}

async function pedir() {
  await act(async () => pedirBoton().click());
}

beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse("2026-03-10T12:00:00Z") });
  vaciarPlanos();
  servidor = instalarServidorFalso();
  device = {};
  pendiente = true;
  final = null;
  contestarDetalle();
  servidor.contestar("POST", "/api/devices/e1/commands", () => respuestaJson({ commandId: "loc1" }, 201));
  servidor.contestar("GET", "/api/devices/e1/mapa", () => respuestaJson({ error: "sin_ubicacion" }, 404));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("textos de la ubicación", () => {
  it.each([
    [850, "850 metros"],
    [999.6, "1000 metros"],
    [1_500, "1,5 km"],
    [2_400, "2,4 km"],
    [9_960, "10,0 km"],
    [10_000, "10 km"],
    [15_000, "15 km"],
  ])("%s m → %s", (metros, texto) => {
    expect(textoDistancia(metros)).toBe(texto);
  });

  it.each([
    [0, "0 segundos"],
    [1, "1 segundo"],
    [59, "59 segundos"],
    [60, "1 minuto"],
    [75, "1 minuto"],
    [120, "2 minutos"],
  ])("%i s → %s", (segundos, texto) => {
    expect(textoEspera(segundos)).toBe(texto);
  });
});

describe("pedir la ubicación", () => {
  it("sin reportes: lo dice, y el mapa espera el primero", async () => {
    await abrir();
    expect(screen.getByText("Sin reportes todavía")).toBeVisible();
    expect(screen.getByText(/Pedila abajo: llega cuando el teléfono tenga señal\./)).toBeVisible();
    expect(screen.getByText("Cuando llegue el primer reporte, el punto aparece acá.")).toBeVisible();
    expect(pedirBoton()).toHaveTextContent("Pedir ubicación");
  });

  it("una consulta a los 3 s, cada 3 s el primer minuto y cada 8 s después; a los 75 s «Van 1 minuto»", async () => {
    await abrir();
    await pedir();
    expect(servidor.pedidos.at(-1)?.cuerpo).toStrictEqual({ type: "LOCATE", reason: "pedido de ubicación desde la aplicación" });
    expect(pedirBoton()).toBeDisabled();
    expect(pedirBoton()).toHaveTextContent("Pidiendo…");
    const antes = consultas();
    await pasar(2_999);
    expect(consultas()).toBe(antes);
    await pasar(1);
    expect(consultas()).toBe(antes + 1);
    expect(screen.getByText(/^Esperando al teléfono \(3 segundos\)/)).toBeVisible();
    await pasar(57_000);
    expect(consultas()).toBe(antes + 20);
    await pasar(7_999);
    expect(consultas()).toBe(antes + 20);
    await pasar(1);
    expect(consultas()).toBe(antes + 21);
    await pasar(8_000);
    expect(consultas()).toBe(antes + 22);
    await pasar(4_000);
    expect(screen.getByText(/^Van 1 minuto y el teléfono todavía no contesta/)).toBeVisible();
  });

  it("una posición que llega con la orden pendiente se muestra y se sigue consultando hasta que termina", async () => {
    await abrir();
    await pedir();
    device = posicion(Date.now() + 1_000);
    await pasar(3_000);
    expect(screen.getByText("14.0723, -87.1921")).toBeVisible();
    expect(screen.getByText("Pedido en camino")).toBeVisible();
    const antes = consultas();
    pendiente = false;
    final = { event: "APPLIED" };
    await pasar(3_000);
    expect(consultas()).toBe(antes + 1);
    expect(screen.getByText("El teléfono reportó su posición. Es la que se ve en el mapa.")).toBeVisible();
    await pasar(30_000);
    expect(consultas()).toBe(antes + 1);
    expect(pedirBoton()).toHaveTextContent("Pedir ubicación nueva");
  });

  it.each<[string, { event: string; detail?: unknown }, string | null]>([
    ["falló con su motivo", { event: "FAILED", detail: { error: "El GPS está apagado." } }, "El GPS está apagado."],
    ["falló sin motivo", { event: "FAILED" }, "El teléfono recibió la orden pero no logró tomar una posición."],
    ["venció", { event: "EXPIRED" }, /^El teléfono no contestó en 20 minutos y la orden venció/ as unknown as string],
    ["reemplazada: vuelve a nada", { event: "SUPERSEDED" }, null],
  ])("la orden %s", async (_caso, evento, texto) => {
    await abrir();
    await pedir();
    pendiente = false;
    final = evento;
    await pasar(3_000);
    if (texto === null) expect(screen.queryByText(/Pedido en camino|No se pudo|Sin respuesta|Listo/)).toBeNull();
    else expect(screen.getByText(texto)).toBeVisible();
    expect(pedirBoton()).toBeEnabled();
  });

  it("a los 20 minutos sin respuesta vence, con la última posición arriba", async () => {
    device = posicion(VIEJA);
    await abrir();
    await pedir();
    await pasar(1_200_000);
    expect(screen.queryByText("Sin respuesta")).toBeNull();
    await pasar(8_000);
    expect(screen.getByText("Sin respuesta")).toBeVisible();
    expect(screen.getByText(/Arriba sigue la última posición conocida\. Se puede volver a pedir\./)).toBeVisible();
    const antes = consultas();
    await pasar(60_000);
    expect(consultas()).toBe(antes);
  });

  it("una consulta fallida no cambia nada y la siguiente llega igual", async () => {
    await abrir();
    await pedir();
    servidor.contestar("GET", "/api/devices/e1", () => respuestaJson({}, 503));
    await pasar(3_000);
    expect(screen.getByText("Pedido en camino")).toBeVisible();
    contestarDetalle();
    pendiente = false;
    final = { event: "APPLIED" };
    await pasar(3_000);
    expect(screen.getByText("Listo")).toBeVisible();
  });

  it.each([
    [respuestaJson({ error: "sin_consentimiento", mensaje: "El cliente no autorizó la localización." }, 403), "El cliente no autorizó la localización."],
    [respuestaJson({}, 502), "No se pudo mandar la orden. Revisá la conexión y volvé a intentar."],
  ])("la orden que no sale lo dice y deja pedir otra vez (%#)", async (respuesta, texto) => {
    servidor.contestar("POST", "/api/devices/e1/commands", () => respuesta);
    await abrir();
    await pedir();
    expect(screen.getByText("No se pudo")).toBeVisible();
    expect(screen.getByText(texto)).toBeVisible();
    expect(pedirBoton()).toBeEnabled();
  });

  it("sin autorización: no se puede pedir, pero sí hacer sonar", async () => {
    const alAutorizacion = vi.fn();
    await abrir(equipoDePrueba({ id: "e1", consentimiento: { firmado: true, localizacion: false } }), alAutorizacion);
    expect(screen.getByText("Sin autorización de localización")).toBeVisible();
    expect(pedirBoton()).toBeDisabled();
    expect(pedirBoton()).toHaveAttribute("title", "El cliente no autorizó la localización de este equipo.");
    await act(async () => screen.getByRole("button", { name: "Anotar la autorización" }).click());
    expect(alAutorizacion).toHaveBeenCalled();
    await act(async () => screen.getByRole("button", { name: "Hacer sonar" }).click());
    expect(servidor.pedidos.at(-1)?.cuerpo).toStrictEqual({ type: "BEEP", reason: "bipeo desde la aplicación", payload: { segundos: 30 } });
  });

  it("sin registro ni permiso para anotar: quién lo anota", async () => {
    await abrir(equipoDePrueba({ id: "e1" }));
    expect(screen.getByText(/se dio de alta sin anotar lo que firmó el cliente.*un administrador lo anota en «Autorización del cliente»\./)).toBeVisible();
  });
});

describe("el sonido", () => {
  it("suena 30 s y se apaga solo; otro «Hacer sonar» vuelve a contar", async () => {
    await abrir();
    await act(async () => screen.getByRole("button", { name: "Hacer sonar" }).click());
    expect(screen.getByText(/Se apaga solo en 30 segundos\./)).toBeVisible();
    await pasar(20_000);
    await act(async () => screen.getByRole("button", { name: "Parar el sonido" }).click());
    expect(servidor.pedidos.at(-1)?.cuerpo).toMatchObject({ type: "BEEP_STOP" });
    await act(async () => screen.getByRole("button", { name: "Hacer sonar" }).click());
    await pasar(29_999);
    expect(screen.getByRole("button", { name: "Parar el sonido" })).toBeVisible();
    await pasar(1);
    expect(screen.getByRole("button", { name: "Hacer sonar" })).toBeVisible();
  });

  it("si la orden no sale, deja de sonar y lo dice", async () => {
    servidor.contestar("POST", "/api/devices/e1/commands", () => respuestaJson({}, 500));
    await abrir();
    await act(async () => screen.getByRole("button", { name: "Hacer sonar" }).click());
    expect(screen.getByText("No se pudo mandar la orden de hacer sonar el equipo.")).toBeVisible();
    expect(screen.getByRole("button", { name: "Hacer sonar" })).toBeVisible();
  });
});

describe("el mapa y las coordenadas", () => {
  it("el plano del servidor con el círculo de precisión a su escala", async () => {
    device = posicion(VIEJA);
    servidor.contestar("GET", "/api/devices/e1/mapa", () => ({
      imagen: "data:image/png;base64,AAAA",
      ancho: 640,
      alto: 400,
      radioPx: 80,
      lat: 14.07,
      lon: -87.19,
      precisionM: 850,
      tomadaEn: VIEJA,
    }));
    const { container } = await abrir();
    await pasar(0);
    const imagen = screen.getByRole("img", { name: "Plano de la zona de 14.0723, -87.1921" });
    expect(imagen).toHaveAttribute("src", "data:image/png;base64,AAAA");
    expect(container.querySelector<HTMLElement>(".precision.sobre-mapa")!.style.width).toBe("25%");
    expect(screen.getByText(/ · precisión ±850 metros$/)).toBeVisible();
    expect(screen.getByText("A unos 850 metros a la redonda del punto marcado.")).toBeVisible();
    fireEvent.error(imagen);
    expect(screen.getByText("La imagen del plano no se pudo mostrar. Las coordenadas y la hora son las de arriba.")).toBeVisible();
    expect(container.querySelector(".mapa-esquema")).not.toBeNull();
  });

  it("sin plano (404) el esquema sin error; otra falla, su texto al pie", async () => {
    device = posicion(VIEJA);
    const { container } = await abrir();
    await pasar(0);
    expect(container.querySelector(".mapa-esquema .punto-mapa")).not.toBeNull();
    expect(container.querySelector(".mapa-pie-aviso")).toBeNull();
    servidor.contestar("GET", "/api/devices/e1/mapa", () => respuestaJson({}, 500));
    device = posicion(Date.now() + 1_000);
    await pedir();
    await pasar(3_000);
    expect(container.querySelector(".mapa-pie-aviso")).toHaveTextContent("El servidor tuvo un problema. Volvé a intentar en un momento.");
  });

  it("copiar pone la precisión entera; «copiado» dura 1,8 s; un portapapeles que se niega lo dice", async () => {
    device = posicion(VIEJA);
    const escribir = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new DOMException("no", "NotAllowedError"));
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: escribir } });
    await abrir();
    const boton = screen.getByRole("button", { name: "Copiar las coordenadas 14.0723, -87.1921" });
    await act(async () => boton.click());
    expect(escribir).toHaveBeenCalledWith("14.0723456, -87.1921");
    expect(screen.getByText("copiado")).toHaveClass("copiar", "hecho");
    expect(screen.getByText("Coordenadas copiadas al portapapeles")).toBeInTheDocument();
    await pasar(1_800);
    expect(screen.getByText("copiar")).not.toHaveClass("hecho");
    await act(async () => boton.click());
    expect(screen.getByText("No se pudieron copiar las coordenadas.")).toBeVisible();
  });

  it("«Abrir en el navegador» abre el mapa en otra pestaña", async () => {
    device = posicion(VIEJA);
    const abrirVentana = vi.fn();
    vi.stubGlobal("open", abrirVentana);
    await abrir();
    await act(async () => screen.getByRole("button", { name: "Abrir en el navegador" }).click());
    expect(abrirVentana.mock.calls[0]![0]).toMatch(/query=14\.072346,-87\.192100$/);
  });

  it("Escape vuelve, salvo con un diálogo encima", async () => {
    const { alVolver } = await abrir();
    const velo = document.body.appendChild(document.createElement("div"));
    velo.className = "velo";
    fireEvent.keyDown(document, { key: "Escape" });
    expect(alVolver).not.toHaveBeenCalled();
    velo.remove();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(alVolver).toHaveBeenCalledTimes(1);
  });
});
