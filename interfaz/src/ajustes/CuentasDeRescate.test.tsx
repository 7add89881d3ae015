import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../peticiones/escritorio/core";
import { instalarPuenteFalso } from "../pruebas/puente-falso";
import { CuentasDeRescate } from "./CuentasDeRescate";
import { sesionDePrueba, servidorFalso } from "../pruebas/ajustes";

type Cuenta = { numero: string; correo: string; conectadaEl: string };
type Respuesta = { estado?: number; cuerpo?: unknown };

const PRINCIPAL: Cuenta = { numero: "111", correo: "negocio@gmail.com", conectadaEl: "2026-03-03T15:00:00Z" };
const RESPALDO: Cuenta = { numero: "222", correo: "respaldo@gmail.com", conectadaEl: "2026-03-04T15:00:00Z" };
const ACEPTADO = { confirmadoEl: "2026-03-01T15:00:00Z" };

// The back end as the settings routes answer, behind the host's proxy; every
// request is kept. `rutas` overrides an answer, which may come later;
// undefined answers as usual.
function backEnd(
  cuentas: Cuenta[],
  confirmacion: unknown = null,
  rutas: Record<string, (cuerpo: unknown, ajustes: () => unknown) => Respuesta | undefined | Promise<Respuesta>> = {},
) {
  const estado = { cuentas: [...cuentas], confirmacion };
  const pedidos: { ruta: string; metodo: string; cuerpo: unknown }[] = [];
  const ajustes = () => ({ cuentasRescate: estado.cuentas, maximoCuentas: 2, confirmacion: estado.confirmacion });
  const comunes: Record<string, (cuerpo: unknown) => Respuesta> = {
    "GET /api/negocio/ajustes": () => ({ cuerpo: ajustes() }),
    "PUT /api/negocio/ajustes/confirmacion-muro": () => {
      estado.confirmacion ??= ACEPTADO;
      return { cuerpo: { confirmacion: estado.confirmacion } };
    },
    // The whole list; a new account comes with its sign-in's token.
    "PUT /api/negocio/ajustes/cuentas-rescate": (cuerpo) => {
      const pedidas = (cuerpo as { cuentas: (Cuenta & { idToken?: string })[] }).cuentas;
      const antes = estado.cuentas.length;
      estado.cuentas = pedidas.map(
        (c) => estado.cuentas.find((g) => g.numero === c.numero) ?? { numero: c.numero, correo: c.correo, conectadaEl: "2026-03-05T15:00:00Z" },
      );
      const propagacion = estado.cuentas.length > antes ? { encolados: 3, sinSoporte: 2 } : { encolados: 1, sinSoporte: 0 };
      return { cuerpo: { ...ajustes(), propagacion } };
    },
  };
  const puente = instalarPuenteFalso();
  puente.contestar("peticion_api", async (args) => {
    const { ruta, metodo, cuerpo } = args as { ruta: string; metodo: string; cuerpo: string | null };
    const leido: unknown = cuerpo === null ? undefined : JSON.parse(cuerpo);
    pedidos.push({ ruta, metodo, cuerpo: leido });
    const clave = `${metodo} ${ruta}`;
    const r: Respuesta = (await rutas[clave]?.(leido, ajustes)) ?? comunes[clave]?.(leido) ?? { estado: 404, cuerpo: { error: "no_encontrado" } };
    return { estado: r.estado ?? 200, cuerpo: JSON.stringify(r.cuerpo ?? null) };
  });
  return { puente, pedidos, de: (clave: string) => pedidos.filter((p) => `${p.metodo} ${p.ruta}` === clave) };
}

// The browser sign-in: the account (as "numero|correo" for its token) after `ms`.
function google(puente: ReturnType<typeof instalarPuenteFalso>, cuentas: [string, string, number][]) {
  const cola = [...cuentas];
  puente.contestar("conectar_cuenta_google", () => {
    const [numero, correo, ms] = cola.shift()!;
    return new Promise((listo) => setTimeout(() => listo({ numero, correo, idToken: `${numero}|${correo}` }), ms));
  });
}

const pasar = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));
const ranuras = () => within(screen.getByRole("list")).getAllByRole("listitem");
const ranura = (i: number) => ranuras()[i]!;
const boton = (nombre: string | RegExp) => screen.getByRole("button", { name: nombre });

async function abrir() {
  render(<CuentasDeRescate sesion={sesionDePrueba()} />);
  await pasar();
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("la primera cuenta", () => {
  it("pide la casilla, registra la aceptación y manda la prueba de Google; el servidor da la lista", async () => {
    const servidor = backEnd([]);
    google(servidor.puente, [["111", "negocio@gmail.com", 90_000]]);
    await abrir();
    expect(boton("Conectar")).toBeDisabled();
    expect(screen.getByText("Marcá la casilla de arriba")).toBeVisible();
    fireEvent.click(screen.getByRole("checkbox", { name: /si pierdo el acceso a estas cuentas/ }));
    fireEvent.click(boton("Conectar"));
    await pasar();
    expect(screen.getByText("Esperando el navegador…")).toBeVisible();
    await pasar(90_000);

    expect(servidor.de("PUT /api/negocio/ajustes/confirmacion-muro")).toHaveLength(1);
    expect(servidor.de("PUT /api/negocio/ajustes/cuentas-rescate").map((p) => p.cuerpo)).toStrictEqual([
      { cuentas: [{ numero: "111", correo: "negocio@gmail.com", conectadaEl: null, idToken: "111|negocio@gmail.com" }] },
    ]);
    const [puesta, vacia] = [ranura(0), ranura(1)];
    expect(puesta).toHaveTextContent("Cuenta principal del negocio");
    expect(puesta).toHaveTextContent("negocio@gmail.com");
    expect(puesta).toHaveTextContent("conectada el 5 mar 2026");
    expect(within(puesta).getByText("No se puede quitar")).toBeVisible();
    expect(vacia).toHaveTextContent("Cuenta de respaldo");
    expect(within(vacia).getByRole("button", { name: "Conectar" })).toBeEnabled();
    expect(screen.queryByRole("checkbox")).toBeNull();
    expect(screen.getByText(/^Se les mandó a los 3 equipos/)).toHaveTextContent("2 equipos son anteriores a Android 11");
    expect(screen.getByText(/^Tenés una sola cuenta y no hay repuesto/)).toBeVisible();
  });

  it("una aceptación ya registrada no se pide de nuevo", async () => {
    const servidor = backEnd([], ACEPTADO);
    google(servidor.puente, [["111", "negocio@gmail.com", 10]]);
    await abrir();
    expect(screen.queryByRole("checkbox")).toBeNull();
    fireEvent.click(boton("Conectar"));
    await pasar(10);
    expect(servidor.de("PUT /api/negocio/ajustes/confirmacion-muro")).toHaveLength(0);
    expect(ranura(0)).toHaveTextContent("negocio@gmail.com");
  });
});

describe("la conexión", () => {
  it("la misma cuenta dos veces: lo dice y no manda nada", async () => {
    const servidor = backEnd([PRINCIPAL], ACEPTADO);
    google(servidor.puente, [["111", "negocio@gmail.com", 5_000]]);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar(5_000);
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Esa cuenta (negocio@gmail.com) ya está puesta. La segunda tiene que ser una cuenta distinta: si son la misma, no hay repuesto.",
    );
    expect(servidor.de("PUT /api/negocio/ajustes/cuentas-rescate")).toHaveLength(0);
    expect(ranuras()).toHaveLength(2);
  });

  it("cancelada con el navegador abierto: la cuenta que llega tarde no se agrega", async () => {
    const servidor = backEnd([PRINCIPAL], ACEPTADO);
    google(servidor.puente, [["222", "respaldo@gmail.com", 120_000]]);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar(30_000);
    fireEvent.click(boton("Cancelar"));
    expect(screen.queryByText("Esperando el navegador…")).toBeNull();
    expect(boton("Conectar")).toBeEnabled();
    await pasar(120_000);
    expect(servidor.de("PUT /api/negocio/ajustes/cuentas-rescate")).toHaveLength(0);
    expect(ranura(1)).toHaveTextContent("Cuenta de respaldo");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("solo el último intento cuenta: el anterior que contesta tarde se ignora", async () => {
    const servidor = backEnd([PRINCIPAL], ACEPTADO);
    google(servidor.puente, [
      ["333", "vieja@gmail.com", 200_000],
      ["222", "respaldo@gmail.com", 50_000],
    ]);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar(10_000);
    fireEvent.click(boton("Cancelar"));
    fireEvent.click(boton("Conectar"));
    await pasar(50_000);
    expect(ranura(1)).toHaveTextContent("respaldo@gmail.com");
    await pasar(200_000);
    expect(servidor.de("PUT /api/negocio/ajustes/cuentas-rescate").map((p) => p.cuerpo)).toStrictEqual([
      { cuentas: [PRINCIPAL, { numero: "222", correo: "respaldo@gmail.com", conectadaEl: null, idToken: "222|respaldo@gmail.com" }] },
    ]);
    expect(document.body).not.toHaveTextContent("vieja@gmail.com");
    expect(screen.getByText(/^Las dos cuentas están puestas/)).toHaveTextContent("Queda registrado que se aceptó el 1 mar 2026.");
  });

  it("una lectura que contesta después de guardar no vuelve atrás la lista guardada", async () => {
    let negativas = 1;
    let soltarLectura = () => {};
    const servidor = backEnd([PRINCIPAL], ACEPTADO, {
      // The refusal's re-read: the server reads the list now and answers late.
      "GET /api/negocio/ajustes": (_cuerpo, ajustes) => {
        const leidos = ajustes();
        if (servidor.de("GET /api/negocio/ajustes").length === 1) return { cuerpo: leidos };
        return new Promise((listo) => (soltarLectura = () => listo({ cuerpo: leidos })));
      },
      "PUT /api/negocio/ajustes/cuentas-rescate": () =>
        negativas-- > 0 ? { estado: 400, cuerpo: { error: "prueba_invalida", mensaje: "Google no confirmó esa cuenta." } } : undefined,
    });
    google(servidor.puente, [
      ["999", "intruso@gmail.com", 1_000],
      ["222", "respaldo@gmail.com", 1_000],
    ]);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar(1_000);
    expect(screen.getByRole("alert")).toHaveTextContent("Google no confirmó esa cuenta.");
    fireEvent.click(boton("Conectar"));
    await pasar(1_000);
    expect(ranura(1)).toHaveTextContent("respaldo@gmail.com");
    soltarLectura();
    await pasar();
    expect(ranura(1)).toHaveTextContent("respaldo@gmail.com");
    expect(screen.getByText(/^Las dos cuentas están puestas/)).toBeVisible();
  });

  it.each<[string, () => unknown, string]>([
    ["el navegador falla con la frase del host", () => Promise.reject("Cancelaste en el navegador."), "Cancelaste en el navegador."],
    [
      "el host sin el comando",
      () => Promise.reject('{"error":"sin_construir","mensaje":"conectar_cuenta_google todavía no está hecho"}'),
      "conectar_cuenta_google todavía no está hecho",
    ],
  ])("%s: su mensaje, y se puede volver a intentar", async (_caso, contestar, texto) => {
    const servidor = backEnd([PRINCIPAL], ACEPTADO);
    servidor.puente.contestar("conectar_cuenta_google", contestar);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar();
    expect(screen.getByRole("alert")).toHaveTextContent(texto);
    expect(boton("Conectar")).toBeEnabled();
  });

  it.each<[string, Respuesta, string, number]>([
    [
      "una negativa del servidor dice la suya y vuelve a leer la lista",
      { estado: 409, cuerpo: { error: "ya_puesta", mensaje: "Esa cuenta (respaldo@gmail.com) ya está puesta." } },
      "Esa cuenta (respaldo@gmail.com) ya está puesta.",
      2,
    ],
    [
      "un servidor caído pide internet",
      { estado: 502, cuerpo: {} },
      "No se pudo guardar en el servidor. Como la cuenta es del negocio y no de esta computadora, hace falta internet para cambiarla. Probá de nuevo en un momento.",
      1,
    ],
  ])("%s", async (_caso, respuesta, texto, lecturas) => {
    const servidor = backEnd([PRINCIPAL], ACEPTADO, { "PUT /api/negocio/ajustes/cuentas-rescate": () => respuesta });
    google(servidor.puente, [["222", "respaldo@gmail.com", 1_000]]);
    await abrir();
    fireEvent.click(boton("Conectar"));
    await pasar(1_000);
    expect(screen.getByRole("alert")).toHaveTextContent(texto);
    expect(servidor.de("GET /api/negocio/ajustes")).toHaveLength(lecturas);
    expect(ranuras()).toHaveLength(2);
    expect(ranura(0)).toHaveTextContent("negocio@gmail.com");
  });
});

describe("quitar", () => {
  it("con dos cuentas ambas se pueden quitar; la que queda ya no", async () => {
    const servidor = backEnd([PRINCIPAL, RESPALDO], ACEPTADO);
    await abrir();
    expect(screen.queryByText("No se puede quitar")).toBeNull();
    fireEvent.click(boton("Quitar negocio@gmail.com"));
    await pasar();
    expect(servidor.de("PUT /api/negocio/ajustes/cuentas-rescate").map((p) => p.cuerpo)).toStrictEqual([{ cuentas: [RESPALDO] }]);
    expect(ranura(0)).toHaveTextContent("respaldo@gmail.com");
    expect(within(ranura(0)).getByText("No se puede quitar")).toBeVisible();
    expect(screen.getByText(/^Se le mandó al equipo que tenés en la calle/)).toBeVisible();
  });

  it("si otro ya quitó la otra, la negativa se muestra y la lista se vuelve a leer", async () => {
    let lecturas = 0;
    const servidor = backEnd([PRINCIPAL, RESPALDO], ACEPTADO, {
      "PUT /api/negocio/ajustes/cuentas-rescate": () => ({
        estado: 409,
        cuerpo: { error: "ultima_cuenta", mensaje: "No se puede quitar la única cuenta de rescate." },
      }),
      "GET /api/negocio/ajustes": () => ({
        cuerpo: { cuentasRescate: lecturas++ === 0 ? [PRINCIPAL, RESPALDO] : [RESPALDO], maximoCuentas: 2, confirmacion: ACEPTADO },
      }),
    });
    render(<CuentasDeRescate sesion={sesionDePrueba()} />);
    // The first read still shows both: the other removal happened after it.
    await pasar();
    expect(ranuras()).toHaveLength(2);
    fireEvent.click(boton("Quitar respaldo@gmail.com"));
    await pasar();
    expect(screen.getByRole("alert")).toHaveTextContent("No se puede quitar la única cuenta de rescate.");
    expect(servidor.de("GET /api/negocio/ajustes")).toHaveLength(2);
    expect(within(ranura(0)).getByText("No se puede quitar")).toBeVisible();
  });
});

describe("al abrir", () => {
  it("en el navegador no se conecta: dice que se hace con el programa instalado", async () => {
    servidorFalso({ "GET /api/negocio/ajustes": () => ({ cuerpo: { cuentasRescate: [], maximoCuentas: 2, confirmacion: null } }) });
    await abrir();
    expect(screen.queryByRole("button", { name: "Conectar" })).toBeNull();
    expect(screen.queryByRole("checkbox")).toBeNull();
    expect(screen.getByRole("note")).toHaveTextContent(/^Esto se hace desde Morvasta para WindowsConectar una cuenta de rescate se hace con el programa instalado/);
  });

  it.each<[string, number, string | null]>([
    ["sin internet", 503, "No se pudieron leer las cuentas de rescate del negocio. Puede ser que esta computadora no tenga internet en este momento."],
    ["con la sesión vencida no dice nada: la ventana se encarga", 401, null],
  ])("%s", async (_caso, estado, texto) => {
    servidorFalso({ "GET /api/negocio/ajustes": () => ({ estado, cuerpo: { error: "x" } }) });
    await abrir();
    if (texto === null) expect(screen.queryByRole("alert")).toBeNull();
    else expect(screen.getByRole("alert")).toHaveTextContent(texto);
    expect(screen.queryByRole("list")).toBeNull();
  });
});
