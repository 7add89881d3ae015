import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ErrorApi, MENSAJE_TIEMPO_AGOTADO } from "../../peticiones/errores";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { equipoDePrueba as equipo } from "../../pruebas/equiposDePrueba";
import type { ManejadoresDeEquipos } from "./manejadores";
import { TablaDeEquipos } from "./TablaDeEquipos";

const ANA = equipo({ id: "a", nombre: "Ana", manufacturer: "samsung", model: "SM-A155M", serial: "R58N70ABCDEF", consentimiento: { firmado: true, localizacion: true } });
const BETO = equipo({ id: "b", nombre: "Beto", desiredState: "RESTRICTED", reportedState: "RESTRICTED" });
const VIEJO = equipo({ id: "v", nombre: "Viejo Samsung", releasedAt: "2026-03-01T10:00:00Z", credito: { id: "c9", codigo: "CR-9" } });
const OEM = equipo({ id: "o", nombre: "Oem", oemUnlockAllowed: true });

function todos(): ManejadoresDeEquipos {
  return {
    alAgregar: vi.fn(),
    alBloquear: vi.fn(),
    alDesbloquear: vi.fn(),
    alLocalizar: vi.fn(),
    alRenombrar: vi.fn(),
    alLiberar: vi.fn(() => Promise.resolve()),
    alProbarContacto: vi.fn(),
    alPonerMuro: vi.fn(),
    alCodigoSinInternet: vi.fn(),
    alAbrirCredito: vi.fn(),
    alEnviarAviso: vi.fn(),
    alAutorizacion: vi.fn(),
    alDarDeBaja: vi.fn(),
  };
}

interface Opciones {
  equipos?: Equipo[];
  cargando?: boolean;
  hayServidor?: boolean;
  permisos?: string[];
  manejadores?: ManejadoresDeEquipos;
}

function mostrar({ equipos = [ANA, BETO], cargando = false, hayServidor = true, permisos, manejadores = todos() }: Opciones = {}) {
  const props = { equipos, cargando, hayServidor, permisos, manejadores, zonaHoraria: "America/Tegucigalpa" };
  const vista = render(<TablaDeEquipos {...props} />);
  return { ...vista, manejadores, volver: (cambios: Opciones) => vista.rerender(<TablaDeEquipos {...props} {...cambios} />) };
}

const fila = (nombre: string) => screen.getAllByRole("row").find((r) => within(r).queryByText(nombre, { selector: ".nombre" }))!;
const abrirMenu = (nombre: string) =>
  fireEvent.mouseDown(screen.getByRole("button", { name: `Más acciones para el equipo de ${nombre}` }), { button: 0 });

describe("la lista de equipos", () => {
  it("resumen, columnas y una fila por equipo, en el orden del servidor", () => {
    mostrar({ equipos: [BETO, ANA] });
    expect(screen.getByText("2 equipos · 1 activo · 1 restringido · 0 sin señal")).toBeVisible();
    const grilla = screen.getByRole("grid", { name: "Equipos" });
    expect(grilla).toHaveAttribute("aria-rowcount", "3");
    expect(within(grilla).getAllByRole("columnheader").map((c) => c.textContent)).toStrictEqual(["Equipo", "Estado", "Última señal", "Acciones"]);
    expect(screen.getAllByRole("row").slice(1).map((r) => r.getAttribute("aria-rowindex"))).toStrictEqual(["2", "3"]);
    expect(within(fila("Ana")).getByText("Modelo: samsung SM-A155M")).toBeVisible();
    expect(within(fila("Ana")).getByText("Serie: R58N70ABCDEF")).toBeVisible();
    expect(within(fila("Ana")).getByText("IMEI: Sin reportar")).toBeVisible();
    expect(within(fila("Beto")).getByRole("button", { name: "Desbloquear el equipo de Beto" })).toBeVisible();
    expect(fila("Beto")).toHaveClass("fila", "restringido", "marca-restringido");
    expect(fila("Beto")).toHaveAttribute("data-accion", "Desbloquear");
    expect(screen.getByText("2 equipos en pantalla")).toBeInTheDocument();
  });

  // The window reloads the list every 20 s and draws it again, mostly unchanged:
  // dating its rows must reuse formatters, never build one per row and reload.
  it("volver a dibujar la lista con los mismos equipos no arma ningún formateador de fechas", () => {
    const conAlta = equipo({ id: "n", nombre: "Nuevo", createdAt: "2026-03-09T20:00:00Z" });
    const { volver } = mostrar({ equipos: [ANA, BETO, VIEJO, conAlta] });
    expect(fila("Ana").querySelector(".col-senal [title]")).toHaveAttribute("title", new Date(ANA.ultimaSenal!).toLocaleString("es"));
    const armados = vi.spyOn(Intl, "DateTimeFormat");
    const aMano = vi.spyOn(Date.prototype, "toLocaleString");
    try {
      volver({ equipos: [ANA, BETO, VIEJO, conAlta].map((e) => ({ ...e })) });
      expect(within(fila("Nuevo")).getByText("Alta 9 mar 2026")).toBeVisible();
      expect(armados).not.toHaveBeenCalled();
      expect(aMano).not.toHaveBeenCalled();
    } finally {
      armados.mockRestore();
      aMano.mockRestore();
    }
  });

  it("mientras carga la primera vez: ocho filas fantasma y el cuerpo ocupado", () => {
    const { container } = mostrar({ equipos: [], cargando: true });
    expect(screen.getByRole("grid")).toHaveAttribute("aria-busy", "true");
    expect(container.querySelectorAll(".fila.fantasma")).toHaveLength(8);
    expect(screen.getByText("Actualizando…")).toBeVisible();
    expect(screen.getByText("Actualizando la lista de equipos")).toBeInTheDocument();
  });

  it("«Necesitan atención» sale primero cuando alguno la necesita, y al sanar vuelve a Todos", async () => {
    const { volver } = mostrar({ equipos: [ANA, OEM] });
    const pestanas = screen.getAllByRole("tab");
    expect(pestanas.map((p) => p.textContent)).toStrictEqual(["Necesitan atención1", "Todos2", "Activos2", "Restringidos0", "Sin señal0"]);
    await userEvent.click(pestanas[0]!);
    expect(screen.getAllByRole("row")).toHaveLength(2);
    volver({ equipos: [ANA, { ...OEM, desbloqueoOemActivo: false }] });
    expect(screen.queryByRole("tab", { name: /Necesitan atención/ })).toBeNull();
    expect(screen.getByRole("tab", { name: /Todos/ })).toHaveAttribute("aria-selected", "true");
    expect(screen.getAllByRole("row")).toHaveLength(3);
    // A device that needs attention again brings the tab back, not the choice.
    volver({ equipos: [ANA, OEM] });
    expect(screen.getByRole("tab", { name: /Todos/ })).toHaveAttribute("aria-selected", "true");
  });

  it.each([
    ["sin liberados", [ANA, BETO], "2"],
    ["con uno liberado", [ANA, BETO, VIEJO], "2"],
    ["con dos liberados", [ANA, VIEJO, { ...VIEJO, id: "v2", nombre: "Otro viejo" }], "1"],
  ])("«Todos» cuenta los administrados %s y solo tiene sus clases, su rótulo y su cuenta", (_caso, equipos, cuenta) => {
    mostrar({ equipos });
    const pestana = screen.getByRole("tab", { name: /Todos/ });
    expect(pestana.className).toBe("filtro todos elegido");
    expect(pestana.querySelector(".filtro-punto")).toBeNull();
    expect([...pestana.childNodes].map((n) => [n.nodeName, n.textContent])).toStrictEqual([
      ["#text", "Todos"],
      ["SPAN", cuenta],
    ]);
    expect(pestana.querySelector("span")).toHaveClass("filtro-conteo");
    expect(pestana).not.toHaveAttribute("title");
    expect(pestana).toHaveAccessibleDescription("");
  });

  it("las flechas eligen la pestaña siguiente y la anterior, dando la vuelta", async () => {
    mostrar({ equipos: [ANA, BETO] });
    screen.getByRole("tab", { name: /Todos/ }).focus();
    await userEvent.keyboard("{ArrowLeft}");
    expect(screen.getByRole("tab", { name: /Sin señal/ })).toHaveFocus();
    expect(screen.getByRole("tab", { name: /Sin señal/ })).toHaveAttribute("tabindex", "0");
    expect(screen.getByText("Todos los equipos reportaron hace poco.")).toBeVisible();
    await userEvent.keyboard("{ArrowRight}");
    expect(screen.getByRole("tab", { name: /Todos/ })).toHaveAttribute("aria-selected", "true");
  });

  it("una búsqueda que solo encuentra un liberado lo dice y lleva a los liberados", async () => {
    mostrar({ equipos: [ANA, VIEJO] });
    await userEvent.type(screen.getByRole("searchbox", { name: "Buscar un equipo por nombre, modelo, serie o IMEI" }), "viejo");
    expect(screen.getByText("Ningún equipo coincide con «viejo»")).toBeVisible();
    expect(screen.getByText("Hay 1 equipo ya liberado que coincide, y los liberados no salen acá.")).toBeVisible();
    await userEvent.click(screen.getByRole("button", { name: "Ver el liberado" }));
    expect(screen.getByRole("tab", { name: /Liberados/ })).toHaveAttribute("aria-selected", "true");
    const liberado = fila("Viejo Samsung");
    expect(within(liberado).getByText("Ya no se administra")).toBeVisible();
    expect(within(liberado).getByText("Liberado 1 mar 2026")).toBeVisible();
    expect(within(liberado).queryByRole("button", { name: /Bloquear/ })).toBeNull();
    abrirMenu("Viejo Samsung");
    expect(screen.getAllByRole("menuitem").map((m) => m.textContent)).toStrictEqual(["Ver el crédito CR-9"]);
  });

  it("«Borrar la búsqueda» vacía el texto y vuelve a la caja", async () => {
    mostrar();
    const caja = screen.getByRole("searchbox");
    await userEvent.type(caja, "zzz");
    await userEvent.click(screen.getByText("Borrar la búsqueda", { selector: ".lista-vacia button" }));
    expect(caja).toHaveValue("");
    expect(caja).toHaveFocus();
  });

  it("Enter sobre una fila aprieta Bloquear, no Localizar", async () => {
    const { manejadores } = mostrar({ equipos: [ANA] });
    fila("Ana").focus();
    await userEvent.keyboard("{Enter}");
    expect(manejadores.alBloquear).toHaveBeenCalledWith(ANA);
    expect(manejadores.alLocalizar).not.toHaveBeenCalled();
  });

  it("«/» va a la búsqueda, salvo con un menú abierto o escribiendo", async () => {
    mostrar();
    await userEvent.keyboard("/");
    expect(screen.getByRole("searchbox")).toHaveFocus();
    await userEvent.keyboard("a/");
    expect(screen.getByRole("searchbox")).toHaveValue("a/");
    await userEvent.keyboard("{Escape}{Escape}");
    expect(screen.getByRole("searchbox")).not.toHaveFocus();
    abrirMenu("Ana");
    fireEvent.keyDown(document.activeElement!, { key: "/" });
    expect(screen.getByRole("searchbox")).not.toHaveFocus();
  });

  it("sin servidor: lápiz, Localizar, candado y menú apagados, y el lápiz dice por qué", () => {
    mostrar({ equipos: [ANA], hayServidor: false });
    const f = fila("Ana");
    expect(within(f).getByRole("button", { name: "Cambiar el nombre del equipo de Ana" })).toHaveAttribute(
      "title",
      "Sin conexión con el servidor: el nombre se guarda allá",
    );
    for (const nombre of ["Cambiar el nombre del equipo de Ana", "Ver dónde está el equipo de Ana", "Bloquear el equipo de Ana", "Más acciones para el equipo de Ana"]) {
      expect(within(f).getByRole("button", { name: nombre })).toBeDisabled();
    }
    expect(f).not.toHaveAttribute("data-accion");
  });

  it("sin lista ni servidor, el vacío lo dice sin asustar", () => {
    mostrar({ equipos: [], hayServidor: false });
    expect(screen.getByText("No se pudo traer la lista de equipos")).toBeVisible();
    expect(screen.getByText("No se pudo traer la lista")).toBeVisible();
  });

  it("un rol sin permisos de equipos no ve ningún control", () => {
    mostrar({ equipos: [ANA, BETO], permisos: ["equipos.ver", "clientes.ver"] });
    expect(screen.queryByRole("button", { name: "Agregar equipo" })).toBeNull();
    expect(screen.queryByRole("button", { name: /Bloquear|Desbloquear|Localizar|Cambiar el nombre|Más acciones/ })).toBeNull();
    expect(screen.queryByRole("button", { name: /Ver dónde está/ })).toBeNull();
  });

  it("la localización sin autorizar lo dice en Localizar, que igual se puede usar", async () => {
    const { manejadores } = mostrar({ equipos: [BETO] });
    const localizar = screen.getByRole("button", { name: "Ver dónde está el equipo de Beto" });
    expect(localizar.title).toMatch(/^El cliente no autorizó la localización/);
    await userEvent.click(localizar);
    expect(manejadores.alLocalizar).toHaveBeenCalledWith(BETO);
  });
});

describe("liberar desde la lista", () => {
  async function pedirLiberar(e: Equipo, alLiberar: ManejadoresDeEquipos["alLiberar"]) {
    mostrar({ equipos: [e], manejadores: { ...todos(), alLiberar } });
    abrirMenu(e.nombre);
    await userEvent.click(screen.getByRole("menuitem", { name: "Liberar equipo" }));
    return screen.getByRole("dialog", { name: `Liberar el equipo de ${e.nombre}` });
  }

  it("la palabra habilita el botón; confirmado, va en camino", async () => {
    const alLiberar = vi.fn(() => Promise.resolve());
    const dialogo = await pedirLiberar(equipo({ id: "n", nombre: "Señora Núñez" }), alLiberar);
    const boton = within(dialogo).getByRole("button", { name: "Liberar equipo" });
    expect(within(dialogo).getByRole("textbox")).toHaveFocus();
    expect(boton).toBeDisabled();
    await userEvent.type(within(dialogo).getByRole("textbox"), "senora nunez");
    expect(boton).toBeEnabled();
    await userEvent.keyboard("{Enter}");
    expect(alLiberar).toHaveBeenCalledTimes(1);
    await screen.findByRole("dialog", { name: "La liberación va en camino" });
  });

  it("si falla: el error con «No se cambió nada», y reintentar vuelve con la palabra escrita", async () => {
    const alLiberar = vi.fn(() => Promise.reject(new ErrorApi({ tipo: "sin-conexion" })));
    const dialogo = await pedirLiberar(equipo({ id: "s", serial: "R58N70ABCDEF" }), alLiberar);
    expect(within(dialogo).getByText("ABCDEF")).toHaveClass("cola-serie");
    await userEvent.type(within(dialogo).getByRole("textbox"), "abcdef");
    await userEvent.click(within(dialogo).getByRole("button", { name: "Liberar equipo" }));
    const error = await screen.findByRole("alertdialog", { name: "No se pudo liberar el equipo" });
    expect(within(error).getByText(/No se cambió nada/)).toBeVisible();
    await userEvent.click(within(error).getByRole("button", { name: "Reintentar" }));
    expect(screen.getByRole("textbox")).toHaveValue("abcdef");
  });

  it("una respuesta que no llegó a tiempo no promete que no se hizo nada", async () => {
    const tarde = new ErrorApi({ tipo: "servidor", codigo: "tiempo_agotado", mensaje: MENSAJE_TIEMPO_AGOTADO });
    const dialogo = await pedirLiberar(equipo({ id: "t", nombre: "Tarde" }), () => Promise.reject(tarde));
    await userEvent.type(within(dialogo).getByRole("textbox"), "tarde");
    await act(async () => within(dialogo).getByRole("button", { name: "Liberar equipo" }).click());
    const error = await screen.findByRole("alertdialog");
    expect(within(error).getByText(MENSAJE_TIEMPO_AGOTADO)).toBeVisible();
    expect(within(error).queryByText(/No se cambió nada/)).toBeNull();
  });
});
