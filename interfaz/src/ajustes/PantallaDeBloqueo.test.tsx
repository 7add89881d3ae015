import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PantallaDeBloqueo } from "./PantallaDeBloqueo";
import { sesionDePrueba, servidorFalso } from "../pruebas/ajustes";

afterEach(() => vi.unstubAllGlobals());

const NEGOCIO = { nombre: "Celulares Centro", hoy: "2026-03-10" };

function abrir(negocio: Record<string, unknown> = {}) {
  const alGuardado = vi.fn();
  render(<PantallaDeBloqueo sesion={sesionDePrueba({ ...NEGOCIO, ...negocio })} alGuardado={alGuardado} />);
  return { alGuardado };
}

const vista = () => screen.getByRole("figure", { name: "Vista previa de la pantalla de bloqueo del teléfono" });
const enVista = (texto: string | RegExp) => within(vista()).queryByText(texto);
const guardar = () => screen.getByRole("button", { name: "Guardar cambios" });
const escribir = (etiqueta: string, texto: string) => fireEvent.change(screen.getByLabelText(etiqueta), { target: { value: texto } });

describe("la vista previa sigue al formulario", () => {
  it("nombre, mensaje, contacto y montos de ejemplo", async () => {
    abrir();
    escribir("Nombre que se ve", "La Esperanza");
    expect(enVista("La Esperanza")).toHaveClass("vp-nombre");
    expect(enVista("Comunicate con el negocio donde adquiriste el equipo.")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "+ Agregar un teléfono" }));
    escribir("Teléfono 1", "2222-3333");
    escribir("Etiqueta (opcional)", "Cobros");
    escribir("WhatsApp (opcional)", "9999-8888");
    expect(enVista("Para reactivarlo, comunicate con La Esperanza.")).toBeInTheDocument();
    expect(enVista("2222-3333")).toBeInTheDocument();
    expect(enVista("Cobros")).toBeInTheDocument();
    expect(enVista("WhatsApp 9999-8888")).toBeInTheDocument();

    expect(enVista("Pagos")).toBeNull();
    await userEvent.click(screen.getByRole("checkbox", { name: /Mostrar cuánto debe/ }));
    expect(enVista(/Para ponerte al día: L\s1,250\.00/)).toBeInTheDocument();
    expect(enVista(/Pendiente desde el 26 feb 2026/)).toBeInTheDocument();
    expect(enVista(/Próxima cuota: L\s500\.00 el 12 mar 2026/)).toBeInTheDocument();
    expect(within(vista()).getByText(/Los montos y las fechas son de ejemplo/)).toBeInTheDocument();

    escribir("Mensaje de la pantalla", "  Pasá por la tienda.  ");
    expect(enVista("Pasá por la tienda.")).toHaveClass("vp-cuerpo");
  });

  it("sin nombre que se ve, el del negocio; con los colores, las variables de la vista", () => {
    abrir();
    escribir("Nombre que se ve", " ");
    expect(enVista("Celulares Centro")).toHaveClass("vp-nombre");
    escribir("Principal", "2e3646");
    expect(vista().style.getPropertyValue("--vp-titulo")).toBe("#2E3646");
    expect(vista().style.getPropertyValue("--vp-escala")).toBe("0.64");
  });

  it("una fecha de hoy que no sirve usa la de muestra", async () => {
    abrir({ hoy: "mañana" });
    // "mañana" is no date and the country's today is used instead: any real date works.
    await userEvent.click(screen.getByRole("checkbox", { name: /Mostrar cuánto debe/ }));
    expect(enVista(/Pendiente desde el \d{1,2} [a-z]{3} \d{4}/)).toBeInTheDocument();
  });
});

describe("colores", () => {
  it("dos grises casi iguales bloquean con el contraste cortado; volver a fábrica lo arregla", async () => {
    abrir();
    escribir("Principal", "#777777");
    escribir("Fondo", "#8a8a8a");
    const avisos = screen.getAllByRole("alert");
    expect(avisos[0]).toHaveTextContent("El color principal casi no se distingue del fondo (1,2:1).");
    expect(guardar()).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Volver a los colores de fábrica" }));
    expect(screen.getByLabelText("Principal")).toHaveValue("#12161C");
    expect(screen.queryByRole("button", { name: "Volver a los colores de fábrica" })).toBeNull();
    expect(guardar()).toBeDisabled();
  });

  it("la paleta escribe en mayúsculas y muestra negro para un texto que no es color", () => {
    abrir();
    const paleta = screen.getByLabelText("Acento: elegir de la paleta");
    fireEvent.input(paleta, { target: { value: "#aabbcc" } });
    expect(screen.getByLabelText("Acento")).toHaveValue("#AABBCC");
    escribir("Acento", "azul");
    expect(paleta).toHaveValue("#000000");
    expect(screen.getAllByRole("alert").map((a) => a.textContent)).toStrictEqual([
      "Escribí los colores como #RRGGBB, por ejemplo #2E3646.",
      "Escribí los colores como #RRGGBB, por ejemplo #2E3646.",
    ]);
  });
});

describe("teléfonos", () => {
  it("hasta tres filas; una fila con solo etiqueta bloquea; una vacía no cuenta", async () => {
    abrir();
    const agregar = () => userEvent.click(screen.getByRole("button", { name: "+ Agregar un teléfono" }));
    await agregar();
    await agregar();
    await agregar();
    expect(screen.queryByRole("button", { name: "+ Agregar un teléfono" })).toBeNull();
    expect(guardar()).toBeDisabled();
    fireEvent.change(screen.getAllByLabelText("Etiqueta (opcional)")[0]!, { target: { value: "Cobros" } });
    expect(screen.getByRole("alert")).toHaveTextContent("Al teléfono 1 le falta el número.");
    await userEvent.click(screen.getByRole("button", { name: "Quitar el teléfono 1" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getAllByLabelText(/^Teléfono \d$/)).toHaveLength(2);
  });
});

describe("guardar", () => {
  it("manda la marca tal cual la ve el teléfono y empieza de nuevo desde la respuesta", async () => {
    const servidor = servidorFalso({
      "PUT /api/negocio/marca": (cuerpo) => ({ cuerpo: { id: "n1", nombre: "Celulares Centro", marca: cuerpo } }),
    });
    const { alGuardado } = abrir();
    escribir("Nombre que se ve", " ");
    escribir("Fondo", "fff");
    await userEvent.click(screen.getByRole("button", { name: "+ Agregar un teléfono" }));
    escribir("Teléfono 1", " 2222-3333 ");
    await userEvent.click(guardar());
    await screen.findByText("Listo. Los teléfonos la reciben en su próximo contacto; los apagados, cuando vuelvan a tener señal.");
    expect(servidor.de("PUT /api/negocio/marca").map((p) => p.cuerpo)).toStrictEqual([
      {
        nombreVisible: "Celulares Centro",
        colorPrimario: "#12161C",
        colorAcento: "#2450C8",
        colorFondo: "#FFFFFF",
        telefonos: [{ numero: "2222-3333" }],
        mostrarMonto: false,
      },
    ]);
    expect(alGuardado).toHaveBeenCalledOnce();
    expect(screen.getByLabelText("Fondo")).toHaveValue("#FFFFFF");
    expect(guardar()).toBeDisabled();
  });

  it("un rechazo deja lo escrito con el mensaje; Descartar vuelve a lo guardado", async () => {
    servidorFalso({ "PUT /api/negocio/marca": () => ({ estado: 500 }) });
    abrir();
    escribir("WhatsApp (opcional)", "9999-8888");
    await userEvent.click(guardar());
    expect(await screen.findByRole("alert")).toHaveTextContent("El servidor tuvo un problema.");
    await userEvent.click(screen.getByRole("button", { name: "Descartar" }));
    expect(screen.getByLabelText("WhatsApp (opcional)")).toHaveValue("");
  });
});

describe("el logo", () => {
  const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);
  const archivo = (bytes: Uint8Array<ArrayBuffer>, nombre: string, tipo: string) => new File([bytes], nombre, { type: tipo });
  const elegir = (f: File) => userEvent.upload(screen.getByLabelText("Archivo del logo"), f, { applyAccept: false });
  const NEGOCIO_RELEIDO = { id: "n1", nombre: "Celulares Centro", tieneLogo: true };

  it("sube por sus bytes aunque el archivo diga otra cosa, lo muestra y relee el negocio", async () => {
    const servidor = servidorFalso({
      "PUT /api/negocio/logo": () => ({ estado: 204 }),
      "GET /api/negocio": () => ({ cuerpo: NEGOCIO_RELEIDO }),
    });
    const { alGuardado } = abrir();
    await elegir(archivo(PNG, "logo.jpg", "image/jpeg"));
    await screen.findByText("Logo guardado. Los teléfonos lo reciben en su próximo contacto.");
    expect(servidor.de("PUT /api/negocio/logo")[0]!.cuerpo).toStrictEqual({ tipo: "image/png", datos: "iVBORw0KGgoBAgM=" });
    expect(within(vista()).getByRole("presentation", { hidden: true })).toHaveAttribute("src", "data:image/png;base64,iVBORw0KGgoBAgM=");
    expect(screen.getByRole("button", { name: "Cambiar el logo" })).toBeEnabled();
    await waitFor(() => expect(alGuardado).toHaveBeenCalledOnce());
    expect(alGuardado.mock.calls[0]![0].tieneLogo).toBe(true);
  });

  it.each([
    ["un GIF con nombre de PNG", archivo(new Uint8Array([0x47, 0x49, 0x46, 0x38]), "logo.png", "image/png"), "El logo tiene que ser una imagen PNG, JPG o WebP."],
    [
      "un PNG de 256 KB y un byte",
      archivo(new Uint8Array(262_145).map((_, i) => PNG[i] ?? 0), "logo.png", "image/png"),
      "El logo pesa 257 KB y el máximo es 256 KB. Exportalo más chico o en PNG.",
    ],
  ])("%s no se manda", async (_caso, f, texto) => {
    const servidor = servidorFalso({});
    abrir();
    await elegir(f);
    expect(await screen.findByRole("alert")).toHaveTextContent(texto);
    expect(servidor.pedidos).toHaveLength(0);
  });

  it("una subida rechazada lo dice con el mensaje del servidor", async () => {
    servidorFalso({
      "PUT /api/negocio/logo": () => ({ estado: 400, cuerpo: { error: "datos_invalidos", mensaje: "El logo tiene que ser una imagen PNG, JPG o WebP." } }),
    });
    abrir();
    await elegir(archivo(PNG, "logo.png", "image/png"));
    expect(await screen.findByRole("alert")).toHaveTextContent("El logo tiene que ser una imagen PNG, JPG o WebP.");
    expect(screen.getByRole("button", { name: "Subir un logo" })).toBeEnabled();
  });

  it("al abrir lee el logo guardado; Quitar lo borra y vuelve al nombre", async () => {
    servidorFalso({
      "GET /api/negocio/logo": () => ({ cuerpo: { datos: "data:image/png;base64,iVBORw0KGgo=" } }),
      "DELETE /api/negocio/logo": () => ({ estado: 204 }),
      "GET /api/negocio": () => ({ cuerpo: { ...NEGOCIO_RELEIDO, tieneLogo: false } }),
    });
    abrir({ tieneLogo: true });
    await screen.findByRole("button", { name: "Cambiar el logo" });
    expect(enVista("Celulares Centro")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Quitar" }));
    await screen.findByText("Logo quitado. En su lugar se ve el nombre del negocio.");
    expect(screen.getByRole("button", { name: "Subir un logo" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Quitar" })).toBeNull();
    expect(enVista("Celulares Centro")).toHaveClass("vp-nombre");
  });

  it.each([
    ["el servidor no contesta", () => ({ estado: 500 })],
    ["contesta algo que no es una imagen", () => ({ cuerpo: { datos: "data:image/svg+xml;base64,PHN2Zz4=" } })],
  ])("si %s: está guardado pero no se puede mostrar, y se puede quitar", async (_caso, contestar) => {
    servidorFalso({ "GET /api/negocio/logo": contestar });
    abrir({ tieneLogo: true });
    expect(await screen.findByRole("status", { name: "" })).toBeInTheDocument();
    await screen.findByText("Tu logo está guardado, pero ahora no se pudo mostrar acá. Los teléfonos lo tienen igual.");
    expect(screen.getByRole("button", { name: "Subir un logo" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Quitar" })).toBeInTheDocument();
  });

  it("sin logo en el negocio no lo pide", () => {
    const servidor = servidorFalso({});
    abrir({ tieneLogo: false });
    expect(servidor.pedidos).toHaveLength(0);
    expect(screen.queryByRole("button", { name: "Quitar" })).toBeNull();
  });
});
