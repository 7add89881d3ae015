import { fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import type { Credito } from "../../peticiones/creditos/registros";
import type { Telefono } from "../../peticiones/telefonos";
import { CONSENTIMIENTO_INICIAL } from "./consentimiento";
import { DialogoConsentimiento } from "./DialogoConsentimiento";
import { DialogoInicioManual } from "./DialogoInicioManual";
import { DialogoRevisionPrevia } from "./DialogoRevisionPrevia";
import { DialogoVariosTelefonos } from "./DialogoVariosTelefonos";
import { FormularioDeConsentimiento } from "./FormularioDeConsentimiento";
import { problemasAntesDelAlta, telefonoManual } from "./reglas";

const CREDITOS = [
  { id: "c1", codigo: "C-0100", cliente: { nombre: "Ana Ruiz" }, articulo: "Galaxy A15" },
  { id: "c2", codigo: "C-0101", cliente: { nombre: "Beto Paz" }, articulo: "" },
] as unknown as Credito[];

function Formulario({ creditos, alImprimir }: { creditos: readonly Credito[] | null; alImprimir?: () => void }) {
  const [valor, setValor] = useState(CONSENTIMIENTO_INICIAL);
  return <FormularioDeConsentimiento valor={valor} alCambiar={setValor} creditos={creditos} alImprimirClausula={alImprimir} />;
}

describe("el formulario de consentimiento", () => {
  const bloqueo = () => screen.getByLabelText("El cliente firmó la autorización de bloqueo");
  const localizacion = () => screen.getByLabelText("El cliente firmó también la autorización de localización");

  it("quitar la firma de bloqueo quita la de localización, que espera a la primera", () => {
    render(<Formulario creditos={CREDITOS} />);
    expect(localizacion()).toBeDisabled();
    fireEvent.click(bloqueo());
    fireEvent.click(localizacion());
    expect(localizacion()).toBeChecked();
    fireEvent.click(bloqueo());
    expect(localizacion()).not.toBeChecked();
    expect(localizacion()).toBeDisabled();
    fireEvent.click(bloqueo());
    expect(localizacion()).toBeEnabled();
    expect(localizacion()).not.toBeChecked();
  });

  it.each([
    [null, "Buscando las ventas sin equipo…", true, 1],
    [[], "No hay ventas sin equipo", true, 1],
    [CREDITOS, "Sin venta por ahora", false, 3],
  ])("ventas %j: «%s»", (creditos, primera, deshabilitado, opciones) => {
    render(<Formulario creditos={creditos} />);
    const venta = screen.getByLabelText("¿De qué venta es? (opcional)");
    expect(within(venta).getAllByRole("option")[0]).toHaveTextContent(primera);
    expect(within(venta).getAllByRole("option")).toHaveLength(opciones);
    expect((venta as HTMLSelectElement).disabled).toBe(deshabilitado);
  });

  it("cada venta se nombra por su código, su cliente y su artículo", () => {
    render(<Formulario creditos={CREDITOS} />);
    expect(screen.getByRole("option", { name: "C-0100 · Ana Ruiz · Galaxy A15" })).toBeInTheDocument();
    expect(screen.getByRole("option", { name: "C-0101 · Beto Paz" })).toBeInTheDocument();
  });

  it("imprime la cláusula solo cuando se puede", () => {
    const alImprimir = vi.fn();
    const { unmount } = render(<Formulario creditos={[]} alImprimir={alImprimir} />);
    fireEvent.click(screen.getByRole("button", { name: "Imprimir la cláusula para que la firme" }));
    expect(alImprimir).toHaveBeenCalledOnce();
    unmount();
    render(<Formulario creditos={[]} />);
    expect(screen.queryByRole("button", { name: "Imprimir la cláusula para que la firme" })).toBeNull();
  });
});

describe("el consentimiento antes de configurar", () => {
  it("pide la firma para seguir, y Enter acepta solo con ella", () => {
    const alConfirmar = vi.fn();
    render(<DialogoConsentimiento creditos={[]} hoy="2026-03-02" alConfirmar={alConfirmar} alCancelar={() => {}} />);
    const dialogo = screen.getByRole("dialog", { name: "Antes de configurar: lo que firmó el cliente" });
    const confirmar = within(dialogo).getByRole("button", { name: "Configurar el equipo" });
    expect(confirmar).toBeDisabled();
    fireEvent.keyDown(dialogo, { key: "Enter" });
    expect(alConfirmar).not.toHaveBeenCalled();
    fireEvent.click(within(dialogo).getByLabelText("El cliente firmó la autorización de bloqueo"));
    fireEvent.keyDown(dialogo, { key: "Enter" });
    expect(alConfirmar).toHaveBeenCalledWith({ consentimiento: { version: "2026-09-27", firmado: true, localizacion: false, fecha: "2026-03-02" } });
  });
});

describe("el comienzo sin teléfono", () => {
  function abrir(impedimento: string | null = null) {
    const alEmpezar = vi.fn();
    render(
      <DialogoInicioManual creditos={[]} hoy="2026-03-02" impedimentoDelNegocio={impedimento} alEmpezar={alEmpezar} alCerrar={() => {}} />,
    );
    return { alEmpezar, empezar: screen.getByRole("button", { name: "Empezar la guía" }) };
  }
  const llenar = (marca: string, etiqueta: string, firmar: boolean) => {
    fireEvent.click(screen.getByRole("radio", { name: marca }));
    fireEvent.change(screen.getByLabelText("¿Cómo querés identificar este equipo?"), { target: { value: etiqueta } });
    if (firmar) fireEvent.click(screen.getByLabelText("El cliente firmó la autorización de bloqueo"));
  };

  it("la marca «Otra marca (Android)» entrega un fabricante vacío, con la etiqueta recortada", () => {
    const { alEmpezar, empezar } = abrir();
    expect(screen.getByLabelText("¿Cómo querés identificar este equipo?")).toHaveFocus();
    llenar("Otra marca (Android)", "  Caja 4 ", true);
    fireEvent.click(empezar);
    expect(alEmpezar).toHaveBeenCalledWith("", "Caja 4", expect.objectContaining({ consentimiento: expect.objectContaining({ firmado: true }) }));
  });

  it("sin la firma dice que falta, y con un impedimento no arranca nunca", () => {
    const { empezar } = abrir();
    llenar("Samsung", "Caja 4", false);
    expect(empezar).toBeDisabled();
    expect(empezar).toHaveAttribute("title", "Marcá que el cliente firmó la autorización de bloqueo");
  });

  it("con un impedimento lo muestra y «Empezar la guía» queda deshabilitado con todo lleno", () => {
    const { empezar, alEmpezar } = abrir("Falta que el dueño del negocio verifique su correo. Hasta entonces no se pueden dar de alta equipos.");
    expect(screen.getByText("Hoy no se pueden dar de alta equipos")).toBeVisible();
    llenar("Samsung", "Caja 4", true);
    expect(empezar).toBeDisabled();
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Enter" });
    expect(alEmpezar).not.toHaveBeenCalled();
  });
});

describe("la revisión antes de configurar", () => {
  const telefono: Telefono = { ...telefonoManual("samsung"), serial: "R58", modelo: "SM-A155M", situacion: "listo" };

  it.each([
    ["tres problemas, uno grave", { oemDesbloqueado: true, bateria: 5 }, false, "Antes de configurar: hay 3 cosas que revisar", "alertdialog"],
    ["uno", { oemDesbloqueado: false, bateria: 5 }, true, "Antes de configurar este equipo", "dialog"],
    ["batería y sin servidor, que se arreglan después", { oemDesbloqueado: false, bateria: 5 }, false, "Antes de configurar: hay 2 cosas que revisar", "dialog"],
  ])("%s", (_caso, revision, hayServidor, titulo, papel) => {
    render(
      <DialogoRevisionPrevia
        telefono={telefono}
        problemas={problemasAntesDelAlta(revision, hayServidor)}
        revisando={false}
        alRevisarDeNuevo={() => {}}
        alContinuar={() => {}}
        alCancelar={() => {}}
      />,
    );
    expect(screen.getByRole(papel, { name: titulo })).toBeVisible();
  });

  it("dice qué arreglar y qué pasa si se sigue; mientras revisa, espera", () => {
    const props = {
      telefono,
      problemas: problemasAntesDelAlta({ oemDesbloqueado: true, bateria: null }, true),
      alRevisarDeNuevo: vi.fn(),
      alContinuar: vi.fn(),
      alCancelar: vi.fn(),
    };
    const { rerender } = render(<DialogoRevisionPrevia {...props} revisando={false} />);
    expect(screen.getByText(/^samsung SM-A155M\. El candado se va a instalar igual/)).toBeVisible();
    expect(screen.getByText(/^Si lo entregás así:/).closest("p")).toHaveTextContent(
      "Si lo entregás así: El equipo queda sin ninguna protección contra el restablecimiento de fábrica. Y esto NO se arregla a distancia: hace falta el teléfono de vuelta en el mostrador.",
    );
    fireEvent.keyDown(screen.getByRole("alertdialog"), { key: "Enter" });
    expect(props.alContinuar).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Configurar igual" }));
    expect(props.alContinuar).toHaveBeenCalledOnce();
    rerender(<DialogoRevisionPrevia {...props} revisando />);
    expect(screen.getByRole("button", { name: "Revisando…" })).toBeDisabled();
  });
});

it.each([
  ["TECNO", "TECNO KJ5n", "TECNO KJ5n"],
  ["samsung", "Galaxy A52", "samsung Galaxy A52"],
])("varios teléfonos: el elegido %s %s se llama %s", (fabricante, modelo, nombre) => {
  render(
    <DialogoVariosTelefonos
      elegido={{ ...telefonoManual(fabricante), modelo, serial: "ZY22" }}
      cuantos={2}
      alConfirmar={() => {}}
      alCancelar={() => {}}
    />,
  );
  expect(within(screen.getByRole("alertdialog")).getByText(nombre)).toBeVisible();
});

it("varios teléfonos: la cuenta, el elegido, y el foco en «Cancelar»", () => {
  const alConfirmar = vi.fn();
  render(
    <DialogoVariosTelefonos
      elegido={{ ...telefonoManual(""), serial: "ZY22" }}
      cuantos={2}
      alConfirmar={alConfirmar}
      alCancelar={() => {}}
    />,
  );
  const dialogo = screen.getByRole("alertdialog", { name: "Hay más de un teléfono conectado" });
  expect(within(dialogo).getByText(/^Hay 2 teléfonos enchufados y listos al mismo tiempo\./)).toBeVisible();
  expect(within(dialogo).getByText("Equipo sin identificar")).toBeVisible();
  expect(within(dialogo).getByText("Serie ZY22")).toBeVisible();
  expect(within(dialogo).getByRole("button", { name: "Cancelar" })).toHaveFocus();
  fireEvent.click(within(dialogo).getByRole("button", { name: "Sí, configurar este" }));
  expect(alConfirmar).toHaveBeenCalledOnce();
});
