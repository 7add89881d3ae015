import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { EtapaDeAlta, Telefono } from "../../peticiones/telefonos";
import { CierreFallido } from "./CierreFallido";
import { CierreListo } from "./CierreListo";
import { CierreRechazado } from "./CierreRechazado";
import { EXPLICACION_DE_ETAPA, PantallaDeProgreso } from "./PantallaDeProgreso";
import { RC, telefonoManual, type EquipoDeAlta } from "./reglas";

const TELEFONO: Telefono = { ...telefonoManual("Xiaomi"), serial: "ey49DEMO", modelo: "24117RN76L", versionAndroid: "16", situacion: "listo" };

describe("el progreso", () => {
  it("antes de la primera etapa dice qué se hace, y pide no desconectar", () => {
    render(<PantallaDeProgreso etiqueta="María" progreso={null} />);
    const region = screen.getByRole("status");
    expect(within(region).getByRole("heading", { name: "Configurando el equipo de María" })).toBeVisible();
    expect(region).toHaveTextContent("Estamos instalando la aplicación en el teléfono y dándole los permisos de administración.");
    expect(within(region).getByText("No desconectes el cable")).toBeVisible();
  });

  it.each(Object.keys(EXPLICACION_DE_ETAPA) as EtapaDeAlta[])("la etapa %s trae su explicación", (etapa) => {
    render(<PantallaDeProgreso etiqueta="María" progreso={{ serial: "S", etapa, texto: "Texto del host.", intento: 1 }} />);
    expect(screen.getByText("Texto del host.")).toBeVisible();
    expect(screen.getByText(EXPLICACION_DE_ETAPA[etapa]!)).toBeVisible();
    const atento = etapa === "esperando-cable";
    expect(screen.getByRole("status").classList.contains("atento")).toBe(atento);
    expect(screen.queryByText("No desconectes el cable") === null).toBe(atento);
  });

  it("una etapa que no conoce muestra solo el texto del host", () => {
    // As a host newer than this interface might send it.
    const etapa = "constructor" as EtapaDeAlta;
    render(<PantallaDeProgreso etiqueta="María" progreso={{ serial: "S", etapa, texto: "Algo nuevo.", intento: 1 }} />);
    expect(screen.getByRole("status").querySelectorAll("p")).toHaveLength(2);
  });
});

describe("listo", () => {
  function abrir(props: Partial<Parameters<typeof CierreListo>[0]> = {}) {
    const acciones = { alReintentarExencion: vi.fn(async () => true), alConfigurarOtro: vi.fn(), alVolver: vi.fn() };
    render(
      <CierreListo etiqueta="María" telefono={TELEFONO} usoCuentaMi={false} cuentaRescate={null} exentoDeAhorro {...acciones} {...props} />,
    );
    return acciones;
  }

  it.each([
    [{}, "Listo. María ya está en tu lista"],
    [{ enCamino: true }, "Listo. El candado de María quedó puesto"],
    [{ sinEnlazar: true, enCamino: true }, "El candado de María quedó puesto, falta enlazarlo"],
  ])("%o → %s", (props, titulo) => {
    abrir(props);
    expect(screen.getByRole("heading", { name: titulo })).toBeVisible();
  });

  it("la ficha del equipo, las notas, los avisos en orden y los botones", () => {
    const alProbarContacto = vi.fn();
    const { alConfigurarOtro, alVolver } = abrir({ cuentaRescate: "enviada", advertencias: ["Uno.", "Dos."], usoCuentaMi: true, alProbarContacto });
    expect(screen.getByText("Xiaomi 24117RN76L · Android 16")).toBeVisible();
    expect(screen.getByRole("img", { name: /^Activo\./ })).toBeVisible();
    expect(screen.getByText(/^La cuenta de rescate ya se le envió\./)).toBeVisible();
    const avisos = screen.getByRole("group", { name: "Para que lo sepas" });
    expect(within(avisos).getAllByRole("listitem").map((li) => li.textContent)).toStrictEqual(["Uno.", "Dos."]);
    expect(screen.getByText(/^Si usaste una cuenta Mi para configurarlo/)).toBeVisible();
    fireEvent.click(screen.getByRole("button", { name: "Probar que contesta" }));
    fireEvent.click(screen.getByRole("button", { name: "Configurar otro equipo" }));
    fireEvent.click(screen.getByRole("button", { name: "Volver a Equipos" }));
    expect([alProbarContacto, alConfigurarOtro, alVolver].map((f) => f.mock.calls.length)).toStrictEqual([1, 1, 1]);
  });

  it("sin cuentas de rescate lo dice; sin nada que decir no hay avisos ni prueba de contacto", () => {
    abrir({ cuentaRescate: "sin-cuentas" });
    expect(screen.getByText(/^Salió sin cuenta de rescate/)).toBeVisible();
    expect(screen.queryByRole("group", { name: "Para que lo sepas" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Probar que contesta" })).toBeNull();
    expect(screen.queryByRole("note", { name: "Hacelo ahora, con el cable puesto" })).toBeNull();
  });

  it.each([
    ["contesta que no", async () => false, "El teléfono volvió a rechazarlo. Esperá unos segundos y probá otra vez: suele fallar cuando el equipo todavía está terminando de acomodarse después del alta."],
    ["falla", async () => Promise.reject(new Error("El teléfono ya no está conectado.")), "El teléfono ya no está conectado."],
    ["falla con el texto del host", async () => Promise.reject("El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo."), "El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo."],
  ])("la exención que %s: su texto y «Probar otra vez»; luego lo logra", async (_caso, primera, texto) => {
    let resolver: (v: boolean) => void = () => {};
    const alReintentarExencion = vi.fn(primera).mockImplementationOnce(primera).mockImplementationOnce(() => new Promise<boolean>((r) => (resolver = r)));
    abrir({ exentoDeAhorro: false, alReintentarExencion });
    const bloque = screen.getByRole("note", { name: "Hacelo ahora, con el cable puesto" });
    await act(async () => fireEvent.click(within(bloque).getByRole("button", { name: "Reintentar ahora" })));
    expect(within(bloque).getByRole("alert")).toHaveTextContent(texto);
    fireEvent.click(within(bloque).getByRole("button", { name: "Probar otra vez" }));
    expect(within(bloque).getByRole("button", { name: "Probando…" })).toBeDisabled();
    expect(within(bloque).queryByRole("alert")).toBeNull();
    await act(async () => resolver(true));
    expect(screen.getByRole("status", { name: "Resuelto" })).toHaveTextContent(/Ya podés desconectar el cable\.$/);
  });
});

describe("rechazado", () => {
  const EQUIPOS: EquipoDeAlta[] = [{ id: "e1", nombre: "Caja 3", nombrePropio: true, modelo: "samsung SM-A145M", liberado: false, credito: null }];
  const YA = { motivo: "equipo_ya_registrado", mensaje: "Este teléfono ya está en tu lista de equipos." };

  function abrir(props: Partial<Parameters<typeof CierreRechazado>[0]> = {}) {
    const alReprovisionar = vi.fn();
    render(
      <CierreRechazado etiqueta="María" rechazo={YA} equipos={EQUIPOS} puedeReprovisionar conectado alReprovisionar={alReprovisionar} alVolver={() => {}} {...props} />,
    );
    return alReprovisionar;
  }

  it("ya registrado, con permiso y el teléfono en el cable: elegir y volver a configurarlo", () => {
    const alReprovisionar = abrir();
    expect(screen.getByRole("heading", { name: "El candado de María quedó puesto, pero no se registró" })).toBeVisible();
    const volver = screen.getByRole("button", { name: "Volver a configurarlo" });
    expect(volver).toBeDisabled();
    expect(screen.getByRole("button", { name: "Volver a Equipos" })).toHaveClass("suave");
    fireEvent.change(screen.getByLabelText("¿Cuál de tus equipos es este teléfono?"), { target: { value: "e1" } });
    fireEvent.click(volver);
    expect(alReprovisionar).toHaveBeenCalledWith("e1");
  });

  it("sin el teléfono en el cable pide conectarlo y no deja seguir", () => {
    abrir({ conectado: false });
    fireEvent.change(screen.getByLabelText("¿Cuál de tus equipos es este teléfono?"), { target: { value: "e1" } });
    expect(screen.getByRole("button", { name: "Volver a configurarlo" })).toBeDisabled();
    expect(screen.getByText(/Volvé a conectar el teléfono por cable para seguir\.$/)).toBeVisible();
  });

  it("sin permiso, la regla; otro motivo, solo el mensaje", () => {
    const { unmount } = render(
      <CierreRechazado etiqueta="M" rechazo={YA} equipos={EQUIPOS} puedeReprovisionar={false} conectado alReprovisionar={() => {}} alVolver={() => {}} />,
    );
    expect(screen.getByText(RC)).toBeVisible();
    expect(screen.getByRole("button", { name: "Volver a Equipos" })).toHaveClass("primario");
    unmount();
    abrir({ rechazo: { motivo: null, mensaje: "No." } });
    expect(screen.queryByLabelText("¿Cuál de tus equipos es este teléfono?")).toBeNull();
    expect(screen.queryByText(RC)).toBeNull();
  });
});

it.each([
  [true, true],
  [false, false],
])("fallido: el estado del teléfono se afirma solo si quedó como estaba (%s)", (comoEstaba, bloque) => {
  const acciones = { alVerDiagnostico: vi.fn(), alReintentar: vi.fn(), alVolver: vi.fn() };
  render(<CierreFallido motivo={"Primero.\n\nSegundo."} quedoComoEstaba={comoEstaba} {...acciones} />);
  expect(screen.getByRole("alert")).toHaveTextContent("No se pudo configurar el equipo");
  expect(screen.getByText(/^Primero\.\s+Segundo\.$/).tagName).toBe("PRE");
  expect(screen.queryByText("Estado actual") !== null).toBe(bloque);
  fireEvent.click(screen.getByRole("button", { name: "Abrir el diagnóstico" }));
  fireEvent.click(screen.getByRole("button", { name: "Reintentar" }));
  expect([acciones.alVerDiagnostico.mock.calls.length, acciones.alReintentar.mock.calls.length]).toStrictEqual([1, 1]);
});
