import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { leerAcciones } from "../../peticiones/creditos/acciones";
import type { MetodoDePago } from "../../peticiones/creditos/enumeraciones";
import { ErrorApi } from "../../peticiones/errores";
import { AvisoDeFalla } from "./AvisoDeFalla";
import { BloqueCodigo } from "./BloqueCodigo";
import { BotonEnviar } from "./BotonEnviar";
import { ChipDeCobro } from "./ChipDeCobro";
import { CasillasDeEquipos } from "./CasillasDeEquipos";
import { ElegirMetodo } from "./ElegirMetodo";
import { FranjaDeCifras } from "./FranjaDeCifras";
import { LineaDeEquipo } from "./LineaDeEquipo";
import { PanelDeAcciones } from "./PanelDeAcciones";
import { TablaDePlan } from "./TablaDePlan";

const eq = (nombre: string, estado: "activo" | "restringido" | "sin-senal", liberado = false) => ({ id: nombre, nombre, estado, liberado });

describe("LineaDeEquipo", () => {
  it.each<[string, ReturnType<typeof eq>[], string, string | null]>([
    ["sin equipos", [], "Sin equipo conectado", null],
    ["todos liberados", [eq("Moto", "restringido", true)], "Equipo liberado", null],
    ["uno activo", [eq("Moto", "activo")], "Equipo activo", "Moto: equipo activo"],
    ["uno sin señal", [eq("Moto", "sin-senal")], "Equipo sin señal", "Moto: equipo sin señal"],
    [
      "tres, uno bloqueado: el bloqueado primero",
      [eq("Moto", "activo"), eq("Galaxy", "restringido"), eq("Redmi", "sin-senal")],
      "Equipo bloqueado y 2 más",
      "Moto: equipo activo\nGalaxy: equipo bloqueado\nRedmi: equipo sin señal",
    ],
    ["uno liberado no cuenta como más", [eq("Moto", "activo"), eq("Viejo", "activo", true)], "Equipo activo", "Moto: equipo activo"],
  ])("%s", (_caso, equipos, texto, detalle) => {
    const { container } = render(<LineaDeEquipo equipos={equipos} />);
    const linea = container.firstElementChild!;
    expect(linea).toHaveTextContent(texto);
    if (detalle === null) expect(linea).not.toHaveAttribute("title");
    else expect(linea.getAttribute("title")).toBe(detalle);
  });
});

describe("AvisoDeFalla", () => {
  it.each<[string, unknown, string, string]>([
    ["una regla con su mensaje", new ErrorApi({ tipo: "rechazado", mensaje: "El pago supera el saldo." }), "El pago supera el saldo.", "regla"],
    ["sin conexión", new ErrorApi({ tipo: "sin-conexion" }), "No hay conexión con el servidor. Revisá el internet de esta computadora y volvé a intentar.", "falla"],
    ["tiempo agotado", new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado", mensaje: "El servidor tardó demasiado en contestar." }), "El servidor tardó demasiado en contestar.", "falla"],
    ["otra cosa", new Error("boom"), "No se pudo hacer. Revisá la conexión y volvé a intentar.", "falla"],
  ])("%s", (_caso, falla, texto, clase) => {
    render(<AvisoDeFalla falla={falla}>Usar L 25.00</AvisoDeFalla>);
    const aviso = screen.getByRole("alert");
    expect(aviso).toHaveTextContent(`${texto}Usar L 25.00`);
    expect(aviso).toHaveClass("aviso-cobro", clase);
  });

  it("sin falla no dibuja nada", () => {
    const { container } = render(<AvisoDeFalla falla={null} />);
    expect(container).toBeEmptyDOMElement();
  });
});

it("BotonEnviar no se deja apretar mientras envía", async () => {
  const enviar = vi.fn();
  const { rerender } = render(<BotonEnviar enviando={false} texto="Registrar pago" onClick={enviar} />);
  await userEvent.setup().click(screen.getByRole("button", { name: "Registrar pago" }));
  rerender(<BotonEnviar enviando texto="Registrar pago" enviandoTexto="Registrando…" onClick={enviar} />);
  const boton = screen.getByRole("button", { name: "Registrando…" });
  expect(boton).toBeDisabled();
  expect(enviar).toHaveBeenCalledOnce();
});

it.each<[string, number, string, string, string]>([
  ["AL_DIA", 0, "Al día", "Al día. No debe ninguna cuota.", "chip cobro al-dia"],
  ["POR_VENCER", 0, "Por vencer", "Por vencer. Tiene una cuota que vence en los próximos días.", "chip cobro por-vencer"],
  ["ATRASADO", 1, "Atrasado · 1 día", "Atrasado. Tiene una cuota vencida, todavía dentro de los días de gracia. 1 día de atraso.", "chip cobro atrasado"],
  ["EN_MORA", 12, "En mora · 12 días", "En mora. Tiene cuotas vencidas y ya pasaron los días de gracia. 12 días de atraso.", "chip cobro atrasado"],
  ["EN_MORA", 0, "En mora", "En mora. Tiene cuotas vencidas y ya pasaron los días de gracia.", "chip cobro atrasado"],
  ["PAGADO", 30, "Pagado", "Pagado. Terminó de pagar el crédito.", "chip cobro cerrado"],
  ["REESTRUCTURADO", 0, "Reestructurado", "Reestructurado. El saldo pasó a un crédito nuevo.", "chip cobro cerrado"],
  // Outside the table: the value itself, and no tone, not even a closed one's.
  ["CONGELADO", 4, "CONGELADO", "CONGELADO", "chip cobro"],
  ["", 0, "", "", "chip cobro"],
])("ChipDeCobro %j con %i días: %j", (estado, dias, texto, frase, clases) => {
  const { container } = render(<ChipDeCobro estado={estado} diasAtraso={dias} />);
  const chip = container.querySelector(".chip")!;
  expect(chip).toHaveRole("img");
  expect(chip).toHaveAccessibleName(frase);
  expect(chip.textContent).toBe(texto);
  expect(chip).toHaveAttribute("title", frase);
  expect(chip.className).toBe(clases);
});

it("ElegirMetodo ofrece los seis métodos en su orden y se mueve con las flechas", async () => {
  function Metodo() {
    const [metodo, setMetodo] = useState<MetodoDePago>("EFECTIVO");
    return <ElegirMetodo valor={metodo} alCambiar={setMetodo} />;
  }
  render(<Metodo />);
  const grupo = screen.getByRole("radiogroup", { name: "Forma de pago" });
  expect(within(grupo).getAllByRole("radio").map((r) => r.textContent)).toStrictEqual([
    "Efectivo",
    "Transferencia",
    "Tarjeta",
    "Depósito",
    "Billetera",
    "Otro",
  ]);
  const usuario = userEvent.setup();
  await usuario.click(screen.getByRole("radio", { name: "Efectivo" }));
  await usuario.keyboard("{ArrowLeft}");
  expect(screen.getByRole("radio", { name: "Otro" })).toBeChecked();
});

it.each<[string, string | null, string | null, string, string]>([
  ["con equipo", "Moto G", null, "Código de desbloqueo de Moto G", "1234 5678"],
  ["sin equipo", "", null, "Código de desbloqueo", "1234 5678"],
  ["con su forma", null, "12-34-56-78", "Código de desbloqueo", "12-34-56-78"],
])("BloqueCodigo %s", (_caso, equipo, formateado, titulo, visible) => {
  render(<BloqueCodigo codigo="12345678" equipo={equipo} formateado={formateado} />);
  expect(screen.getByText(titulo)).toBeInTheDocument();
  expect(screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toHaveTextContent(visible);
  expect(screen.getByText(/toca «Tengo un código de desbloqueo» y lo escribe\. Sirve una sola vez\./)).toBeInTheDocument();
});

describe("PanelDeAcciones", () => {
  it("sin nada que contar no dibuja nada", () => {
    const { container } = render(<PanelDeAcciones acciones={leerAcciones({})} alLiberar={() => {}} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("los códigos, los avisos y solo los botones que la pantalla puede atender", async () => {
    const liberar = vi.fn();
    const acciones = leerAcciones({
      desbloqueo: { codigos: [{ deviceId: "e1", equipo: "Moto", codigo: "11112222" }, { deviceId: "e2", equipo: "Galaxy", codigo: "33334444" }] },
      sugerirLiberar: true,
      sugerirBloquear: true,
    });
    render(<PanelDeAcciones acciones={acciones} alLiberar={liberar} />);
    expect(screen.getAllByRole("img").map((c) => c.textContent)).toStrictEqual(["1111 2222", "3333 4444"]);
    expect(screen.getByText("Código de desbloqueo de Galaxy")).toBeInTheDocument();
    expect(screen.getByText(/Si alguno no tiene, dictale el código de ESE teléfono/)).toBeInTheDocument();
    expect(screen.getByText(/Si corresponde, podés bloquear el equipo/)).toBeInTheDocument();
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toStrictEqual(["Liberar el equipo"]);
    await userEvent.setup().click(screen.getByRole("button", { name: "Liberar el equipo" }));
    expect(liberar).toHaveBeenCalledOnce();
  });
});

it("CasillasDeEquipos: tildar agrega, destildar quita, y dice de dónde viene cada uno", async () => {
  const cambios: string[][] = [];
  function Casillas() {
    const [elegidos, setElegidos] = useState<string[]>(["e1"]);
    return (
      <CasillasDeEquipos
        equipos={[
          { id: "e1", nombre: "Moto G", modelo: "motorola moto g54", liberado: false, credito: null },
          { id: "e2", nombre: "Galaxy", liberado: false, credito: { id: "c7", codigo: "C-0007", estadoCobro: "ANULADO" } },
        ]}
        elegidos={elegidos}
        creditoId="c1"
        alCambiar={(e) => {
          cambios.push(e);
          setElegidos(e);
        }}
      />
    );
  }
  render(<Casillas />);
  const usuario = userEvent.setup();
  expect(screen.getByRole("checkbox", { name: "Moto G · motorola moto g54" })).toBeChecked();
  await usuario.click(screen.getByRole("checkbox", { name: /Galaxy/ }));
  await usuario.click(screen.getByRole("checkbox", { name: /Moto G/ }));
  expect(cambios).toStrictEqual([["e1", "e2"], ["e2"]]);
  expect(screen.getByText("Estaba en el crédito C-0007, anulado")).toBeInTheDocument();
});

it("TablaDePlan muestra cada cuota con su fecha y su monto", () => {
  render(<TablaDePlan cuotas={[{ numero: 1, vence: "2026-04-05", monto: 150000 }, { numero: 2, vence: "2026-05-05", monto: 149999 }]} clave="SV" alto="bajo" />);
  const filas = screen.getAllByRole("row").map((f) => Array.from(f.children, (c) => c.textContent));
  expect(filas).toStrictEqual([
    ["Cuota", "Vence", "Monto"],
    ["1", "5 abr 2026", "$1,500.00"],
    ["2", "5 may 2026", "$1,499.99"],
  ]);
});

it("FranjaDeCifras: mientras carga está ocupada y esconde los detalles", () => {
  const cifras = [
    { etiqueta: "Por cobrar", valor: "L 1,200.00", detalle: "14 créditos" },
    { etiqueta: "Vencido", valor: "L 300.00", detalle: "3 en mora", tono: "atencion" as const },
  ];
  const { rerender } = render(<FranjaDeCifras cifras={cifras} cargando />);
  const franja = screen.getByLabelText("Resumen");
  expect(franja).toHaveAttribute("aria-busy", "true");
  expect(franja).not.toHaveTextContent("14 créditos");
  expect(franja).not.toHaveTextContent("L 1,200.00");
  rerender(<FranjaDeCifras cifras={cifras} etiqueta="Cartera" />);
  const lista = screen.getByLabelText("Cartera");
  expect(lista).not.toHaveAttribute("aria-busy");
  expect(lista).toHaveTextContent("Por cobrarL 1,200.0014 créditosVencidoL 300.003 en mora");
});
