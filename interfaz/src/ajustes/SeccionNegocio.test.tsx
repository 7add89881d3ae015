import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { leerNegocio } from "../peticiones/sesion/negocio";
import { sesionDePrueba, servidorFalso } from "../pruebas/ajustes";
import { SeccionNegocio } from "./SeccionNegocio";

afterEach(() => vi.unstubAllGlobals());

const GUARDADO = { telefono: "2233-4455", direccion: "Barrio El Centro", documentoFiscal: "0801-1990-12345" };

function abrir(negocio: Record<string, unknown> = GUARDADO) {
  const alGuardado = vi.fn();
  const sesion = sesionDePrueba(negocio);
  render(<SeccionNegocio sesion={sesion} alGuardado={alGuardado} />);
  return { alGuardado, sesion };
}

const guardar = () => screen.getByRole("button", { name: "Guardar cambios" });

it.each([
  ["HN", "RTN"],
  ["SV", "NIT"],
  ["GT", "NIT"],
  ["NI", "RUC"],
  ["CR", "Cédula jurídica"],
  ["MX", "RTN"],
])("el documento fiscal de %s se llama %s", (pais, etiqueta) => {
  abrir({ pais });
  expect(screen.getByLabelText(etiqueta)).toBeInTheDocument();
});

describe("validación", () => {
  it("un nombre de una letra se marca bajo el campo y en el pie, y bloquea el guardado", async () => {
    abrir();
    const nombre = screen.getByLabelText("Nombre del negocio");
    await userEvent.clear(nombre);
    await userEvent.type(nombre, "C");
    expect(nombre).toHaveAccessibleDescription("El negocio necesita un nombre.");
    expect(screen.getByRole("alert")).toHaveTextContent("El negocio necesita un nombre.");
    expect(guardar()).toBeDisabled();
  });

  it.each([
    ["Nombre del negocio", 80],
    ["Teléfono", 30],
    ["Dirección", 200],
    ["RTN", 40],
  ])("%s no deja escribir más de %i caracteres", async (etiqueta, maximo) => {
    abrir();
    const campo = screen.getByLabelText(etiqueta);
    await userEvent.clear(campo);
    await userEvent.click(campo);
    await userEvent.paste("7".repeat(maximo + 3));
    expect(campo).toHaveValue("7".repeat(maximo));
  });

  it("el primer problema, en el orden del formulario, es el que bloquea", async () => {
    abrir({ ...GUARDADO, direccion: "x".repeat(201), nombre: "Celulares Centro" });
    await userEvent.type(screen.getByLabelText("Teléfono"), "0");
    expect(screen.getByRole("alert")).toHaveTextContent("Hasta 200 caracteres.");
    await userEvent.clear(screen.getByLabelText("Nombre del negocio"));
    expect(screen.getByRole("alert")).toHaveTextContent("El negocio necesita un nombre.");
  });
});

describe("cambios", () => {
  it("solo blancos alrededor del teléfono no es un cambio: ni guardar ni descartar", async () => {
    abrir();
    const telefono = screen.getByLabelText("Teléfono");
    await userEvent.type(telefono, "  ");
    await userEvent.type(telefono, "{Home}  ");
    expect(guardar()).toBeDisabled();
    expect(screen.queryByRole("button", { name: "Descartar" })).toBeNull();
  });

  it("manda solo lo que cambió: nombre con un blanco por tramo y la dirección vacía como null", async () => {
    const respuesta = { id: "n1", nombre: "Celulares La Nueva", pais: "HN", telefono: "2233-4455" };
    const servidor = servidorFalso({ "PATCH /api/negocio": () => ({ cuerpo: respuesta }) });
    const { alGuardado } = abrir();
    fireEvent.change(screen.getByLabelText("Nombre del negocio"), { target: { value: "  Celulares   La Nueva " } });
    await userEvent.clear(screen.getByLabelText("Dirección"));
    await userEvent.click(guardar());
    await screen.findByText("Listo, quedó guardado. Los recibos nuevos ya salen con estos datos.");
    expect(servidor.de("PATCH /api/negocio").map((p) => p.cuerpo)).toStrictEqual([
      { nombre: "Celulares La Nueva", direccion: null },
    ]);
    expect(alGuardado).toHaveBeenCalledWith(leerNegocio(respuesta));
    // The form restarts from the answer: nothing left to save.
    expect(screen.getByLabelText("Nombre del negocio")).toHaveValue("Celulares La Nueva");
    expect(guardar()).toBeDisabled();
  });

  it("un rechazo deja lo escrito y muestra el mensaje del servidor; editar lo borra; Descartar vuelve a lo guardado", async () => {
    servidorFalso({
      "PATCH /api/negocio": () => ({ estado: 400, cuerpo: { error: "datos_invalidos", mensaje: "Ese teléfono no sirve." } }),
    });
    abrir();
    const telefono = screen.getByLabelText("Teléfono");
    await userEvent.clear(telefono);
    await userEvent.type(telefono, "9999-0000");
    await userEvent.click(guardar());
    expect(await screen.findByRole("alert")).toHaveTextContent("Ese teléfono no sirve.");
    expect(telefono).toHaveValue("9999-0000");
    await userEvent.type(telefono, "1");
    expect(screen.queryByRole("alert")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Descartar" }));
    expect(telefono).toHaveValue("2233-4455");
  });

  it("sin red: el texto de la falla; mientras guarda, todo queda quieto", async () => {
    let soltar: () => void = () => {};
    vi.stubGlobal(
      "fetch",
      vi.fn(() => new Promise((_, fallar) => (soltar = () => fallar(new TypeError("Failed to fetch"))))),
    );
    abrir();
    await userEvent.type(screen.getByLabelText("Teléfono"), "1");
    const boton = guardar();
    await userEvent.click(boton);
    expect(screen.getByLabelText("Teléfono")).toBeDisabled();
    expect(boton).toHaveTextContent("Guardando…");
    soltar();
    expect(await screen.findByRole("alert")).toHaveTextContent("No hay conexión con el servidor.");
    expect(screen.getByLabelText("Teléfono")).toBeEnabled();
  });
});

describe("moneda", () => {
  it("se puede elegir antes de la primera venta, y se manda solo si cambió", async () => {
    const servidor = servidorFalso({ "PATCH /api/negocio": () => ({ cuerpo: { id: "n1", moneda: "USD" } }) });
    abrir({ monedaCambiable: true });
    const moneda = screen.getByLabelText("Moneda en la que cobrás");
    expect(moneda).toHaveAccessibleDescription(/Se elige antes de la primera venta/);
    await userEvent.selectOptions(moneda, "Dólar estadounidense ($)");
    await userEvent.click(guardar());
    await waitFor(() => expect(servidor.de("PATCH /api/negocio").map((p) => p.cuerpo)).toStrictEqual([{ moneda: "USD" }]));
  });

  it("con créditos cargados queda fija, y una moneda que no está en la lista se muestra tal cual", () => {
    abrir({ moneda: "EUR" });
    const moneda = screen.getByLabelText("Moneda en la que cobrás");
    expect(moneda).toBeDisabled();
    expect(moneda).toHaveAccessibleDescription("Ya hay créditos cargados en esta moneda, así que no se puede cambiar.");
    expect(screen.getByRole("option", { name: "EUR" })).toHaveProperty("selected", true);
  });

  it("país y hora de referencia son solo para leer", () => {
    abrir({ pais: "CR" });
    expect(screen.getByLabelText("País")).toHaveValue("Costa Rica");
    expect(screen.getByLabelText("Hora de referencia")).toHaveValue("Costa Rica");
    expect(screen.getByLabelText("Hora de referencia")).toHaveAttribute("readOnly");
  });
});
