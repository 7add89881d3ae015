import { fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Credito } from "../../peticiones/creditos/registros";
import type { Telefono } from "../../peticiones/telefonos";
import { DialogoDeDeteccion } from "./DialogoDeDeteccion";
import { RC, type EquipoDeAlta } from "./reglas";

const LISTO: Telefono = {
  serial: "R58N70DEMO", estado: "device", fabricante: "samsung", modelo: "SM-A155M", versionAndroid: "14", situacion: "listo",
  problema: "", queHacer: "", segundosAsi: 0, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
  actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 87, duplicado: false,
};
const SIN_PERMISO: Telefono = {
  ...LISTO, serial: "INCOGDEMO", estado: "unauthorized", fabricante: "", modelo: "", versionAndroid: "", situacion: "sin-permiso",
  problema: "El teléfono está conectado, pero todavía no nos dio permiso.", queHacer: "Mirá la pantalla del teléfono.",
};
const EQUIPOS: EquipoDeAlta[] = [
  { id: "e1", serial: "AAA", nombre: "Caja 3", nombrePropio: true, modelo: "samsung SM-A145M", liberado: false, credito: { codigo: "C-0042" } },
];
const CREDITOS = [
  { id: "c1", codigo: "C-0100", cliente: { nombre: "Ana Ruiz" }, articulo: "Galaxy A15" },
] as unknown as Credito[];

beforeEach(() => {
  vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
});
afterEach(() => vi.unstubAllGlobals());

function abrir(props: Partial<Parameters<typeof DialogoDeDeteccion>[0]> = {}) {
  const alComenzar = vi.fn();
  const alDescartar = vi.fn();
  render(
    <DialogoDeDeteccion
      telefono={LISTO}
      creditos={CREDITOS}
      hoy="2026-03-02"
      impedimentoDelNegocio={null}
      reemplaza={null}
      elegirReemplazo={null}
      alComenzar={alComenzar}
      alDescartar={alDescartar}
      {...props}
    />,
  );
  return { alComenzar, alDescartar, dialogo: screen.getByRole("dialog") };
}

const completar = (etiqueta = "María López", firmar = true) => {
  fireEvent.change(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { target: { value: etiqueta } });
  if (firmar) fireEvent.click(screen.getByLabelText("El cliente firmó la autorización de bloqueo"));
};

describe("qué dice y qué permite según el teléfono", () => {
  it.each([
    ["listo", {}, {}, false, "Comenzar configuración", null],
    ["sin permiso del cable", { telefono: SIN_PERMISO }, {}, false, "Ver cómo preparar el teléfono", "El teléfono está conectado, pero todavía no nos dio permiso."],
    ["no contesta, sin textos propios", { telefono: { ...LISTO, situacion: "no-contesta" } }, {}, false, "Ver cómo preparar el teléfono", "Todavía no se puede configurar este teléfono"],
    ["con serie inválida", { telefono: { ...LISTO, situacion: "serial-invalido", problema: "Serie rara." } }, {}, true, "Entendido", "Serie rara."],
    ["duplicado", { telefono: { ...LISTO, duplicado: true } }, {}, true, "Entendido", "Hay dos teléfonos con el mismo número de serie"],
    ["ya configurado, modo nuevo", { telefono: { ...LISTO, yaConfigurado: true } }, {}, true, "Entendido", "Este equipo ya está configurado por vos"],
    ["ya configurado, retomando", { telefono: { ...LISTO, yaConfigurado: true }, modo: "retomar" }, {}, false, "Retomar el alta", null],
    ["con otro administrador", { telefono: { ...LISTO, otroAdministrador: "com.otro.mdm" } }, {}, true, "Entendido", "Este teléfono ya tiene otro programa de administración"],
    ["listado, con permiso de liberar", { reemplaza: { nombre: "Caja 3", codigo: "C-0042", puede: true } }, {}, false, "Volver a configurarlo", "Este teléfono ya está en tu lista como «Caja 3» (C-0042)"],
    ["listado, sin permiso", { reemplaza: { nombre: "Caja 3", codigo: null, puede: false } }, {}, true, "Entendido", "Este teléfono ya está en tu lista como «Caja 3»"],
    ["hay que elegir el equipo", { elegirReemplazo: { equipos: EQUIPOS, puede: true } }, {}, false, "Volver a configurarlo", "Este teléfono ya está en tu lista"],
    ["hay que elegir, sin permiso", { elegirReemplazo: { equipos: EQUIPOS, puede: false } }, {}, true, "Entendido", "Este teléfono ya está en tu lista"],
  ] as const)("%s", (_caso, props, _x, bloqueado, boton, bloque) => {
    const { dialogo } = abrir(props as never);
    const pie = within(dialogo).getAllByRole("button").at(-1)!;
    expect(pie).toHaveTextContent(boton);
    expect(within(dialogo).queryByLabelText("¿Cómo querés identificar este equipo?") === null).toBe(bloqueado);
    expect(within(dialogo).queryByText("No desconectes el cable") === null).toBe(bloqueado);
    expect(within(dialogo).queryByRole("button", { name: "Ahora no" }) === null).toBe(bloqueado);
    if (bloque !== null) expect(within(dialogo).getByText(bloque)).toBeVisible();
  });

  it("un teléfono sin permiso explica que la guía lo resuelve y pide la marca", () => {
    const { dialogo, alComenzar } = abrir({ telefono: SIN_PERMISO });
    expect(within(dialogo).getByRole("heading", { name: "Equipo sin identificar" })).toBeVisible();
    expect(within(dialogo).getByText("Serie INCOGDEMO")).toBeVisible();
    expect(within(dialogo).getByText(/^Si el teléfono es nuevo o nunca se preparó/)).toBeVisible();
    completar();
    const comenzar = within(dialogo).getByRole("button", { name: "Ver cómo preparar el teléfono" });
    expect(comenzar).toBeDisabled();
    const marcas = within(dialogo).getByRole("radiogroup", { name: "Marca del teléfono" });
    expect(within(marcas).getAllByRole("radio")).toHaveLength(11);
    fireEvent.click(within(marcas).getByRole("radio", { name: "Xiaomi · Redmi · POCO" }));
    fireEvent.click(comenzar);
    expect(alComenzar).toHaveBeenCalledWith("María López", "Xiaomi", {
      consentimiento: { version: "2026-09-27", firmado: true, localizacion: false, fecha: "2026-03-02" },
    });
  });

  it("las flechas recorren las marcas en rueda, y «Otra marca» entrega un fabricante vacío", () => {
    const { alComenzar } = abrir({ telefono: SIN_PERMISO });
    completar("  C-0142 ");
    const primera = screen.getByRole("radio", { name: "Samsung" });
    fireEvent.keyDown(primera, { key: "ArrowLeft" });
    expect(screen.getByRole("radio", { name: "Otra marca (Android)" })).toHaveAttribute("aria-checked", "true");
    expect(screen.getByRole("radio", { name: "Otra marca (Android)" })).toHaveFocus();
    fireEvent.click(screen.getByRole("button", { name: "Ver cómo preparar el teléfono" }));
    expect(alComenzar).toHaveBeenCalledWith("C-0142", "", expect.anything());
  });
});

describe("cuándo se puede comenzar", () => {
  it("con etiqueta pero sin la firma: deshabilitado, y dice por qué", () => {
    abrir();
    completar("María", false);
    const boton = screen.getByRole("button", { name: "Comenzar configuración" });
    expect(boton).toBeDisabled();
    expect(boton).toHaveAttribute("title", "Marcá que el cliente firmó la autorización de bloqueo");
  });

  it("sin etiqueta no hay explicación", () => {
    abrir();
    expect(screen.getByRole("button", { name: "Comenzar configuración" })).not.toHaveAttribute("title");
  });

  it("eligiendo el equipo: hasta elegirlo pide eso primero, y lo entrega al comenzar", () => {
    const { alComenzar } = abrir({ elegirReemplazo: { equipos: EQUIPOS, puede: true } });
    completar("María", false);
    const boton = screen.getByRole("button", { name: "Volver a configurarlo" });
    expect(boton).toHaveAttribute("title", "Elegí cuál de tus equipos es este teléfono");
    const selector = screen.getByLabelText("¿Cuál de tus equipos es este teléfono?");
    expect(within(selector).getByRole("option", { name: "Caja 3 · samsung SM-A145M · C-0042 · serie AAA" })).toBeInTheDocument();
    fireEvent.change(selector, { target: { value: "e1" } });
    expect(boton).toHaveAttribute("title", "Marcá que el cliente firmó la autorización de bloqueo");
    fireEvent.click(screen.getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.click(boton);
    expect(alComenzar).toHaveBeenCalledWith("María", null, expect.objectContaining({ reemplazaDeviceId: "e1" }));
  });

  it("sin permiso para elegir, muestra la regla y nada más", () => {
    abrir({ elegirReemplazo: { equipos: EQUIPOS, puede: false } });
    expect(screen.getByText(RC)).toBeVisible();
    expect(screen.queryByLabelText("¿Cuál de tus equipos es este teléfono?")).toBeNull();
  });

  it("con un impedimento del negocio se ve el motivo y no arranca", () => {
    const { alComenzar } = abrir({ impedimentoDelNegocio: "Hoy el servidor no está aceptando altas nuevas para este negocio." });
    expect(screen.getByText("Hoy no se pueden dar de alta equipos")).toBeVisible();
    completar();
    fireEvent.keyDown(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { key: "Enter" });
    expect(screen.getByRole("button", { name: "Comenzar configuración" })).toBeDisabled();
    expect(alComenzar).not.toHaveBeenCalled();
  });

  it("Enter en la etiqueta comienza, con la venta elegida y la localización", () => {
    const { alComenzar } = abrir({ etiquetaInicial: "Caja 9" });
    expect(screen.getByLabelText("¿Cómo querés identificar este equipo?")).toHaveFocus();
    fireEvent.change(screen.getByLabelText("¿De qué venta es? (opcional)"), { target: { value: "c1" } });
    fireEvent.click(screen.getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.click(screen.getByLabelText("El cliente firmó también la autorización de localización"));
    fireEvent.keyDown(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { key: "Enter" });
    expect(alComenzar).toHaveBeenCalledWith("Caja 9", null, {
      consentimiento: { version: "2026-09-27", firmado: true, localizacion: true, fecha: "2026-03-02" },
      creditoId: "c1",
    });
  });

  it("Escape es «Ahora no»", () => {
    const { alDescartar } = abrir();
    fireEvent.keyDown(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { key: "Escape" });
    expect(alDescartar).toHaveBeenCalledOnce();
  });

  // The dialog comes up on its own: the second press of a double click made
  // on the list below, now on the veil, is not an answer.
  it.each([
    ["un clic en el velo es «Ahora no»", 1, 1],
    ["el segundo clic de un doble clic, no", 2, 0],
  ])("%s", (_caso, detail, veces) => {
    const { alDescartar, dialogo } = abrir();
    fireEvent.mouseDown(dialogo.parentElement!, { detail });
    expect(alDescartar).toHaveBeenCalledTimes(veces);
  });
});

it.each([
  [14, true],
  [15, false],
  [null, false],
])("batería %s: el aviso de cargarlo se ve %s, y no impide comenzar", (bateria, aviso) => {
  abrir({ telefono: { ...LISTO, bateria } });
  expect(screen.queryByText(/^El teléfono tiene \d+ % de batería$/) !== null).toBe(aviso);
  completar();
  expect(screen.getByRole("button", { name: "Comenzar configuración" })).toBeEnabled();
});
