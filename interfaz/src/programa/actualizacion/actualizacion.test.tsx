import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../../pruebas/puente-falso";
import { BandaActualizar } from "./BandaActualizar";
import { BandaVersionNueva } from "./BandaVersionNueva";
import { DialogoActualizacion } from "./DialogoActualizacion";
import { CADA_REVISION_MS, CLAVE_OMITIDA, PRIMERA_REVISION_MS, usarActualizacion } from "./usarActualizacion";

// What the root gate does with the update state.
function Puerta({ actualizar = false }: { actualizar?: boolean }) {
  const estado = usarActualizacion(actualizar);
  return (
    <>
      {estado.mostrar === "banda" && <BandaVersionNueva estado={estado} />}
      {(estado.mostrar === "obligatoria" || estado.abierta) && (
        <DialogoActualizacion estado={estado} url="https://otro.example/morvasta.msi" />
      )}
      <span data-testid="fase">{estado.fase}</span>
    </>
  );
}

const OPCIONAL = {
  version: "2.3.0",
  obligatoria: false,
  novedades: [{ version: "2.3.0", fecha: "2026-12-01", notas: "Recibos con logo." }],
};

let falso: PuenteFalso;
// Loaded once up front, so a host call settles within the fake clock's own steps.
beforeAll(async () => {
  await import("../../peticiones/escritorio/core");
});
beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  localStorage.clear();
  falso = instalarPuenteFalso();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  history.replaceState(null, "", "/");
});

async function pasar(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

describe("revisiones", () => {
  it("la primera a los 5 s, luego cada 6 h, y una al momento cuando el servidor pide versión nueva", async () => {
    // Only the fake clock moves here, so the 5 s edge is exact.
    vi.useFakeTimers();
    falso.contestar("buscar_actualizacion", () => null);
    const { rerender } = render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS - 1);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(0);
    await pasar(1);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(1);
    await pasar(CADA_REVISION_MS - 1);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(1);
    await pasar(1);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(2);
    rerender(<Puerta actualizar />);
    await pasar(0);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(3);
  });

  it("una revisión que falla deja la oferta conocida", async () => {
    let respuesta: () => unknown = () => OPCIONAL;
    falso.contestar("buscar_actualizacion", () => respuesta());
    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    expect(screen.getByRole("status")).toHaveTextContent("Morvasta 2.3.0 ya está lista");
    respuesta = () => Promise.reject("sin-conexion");
    await pasar(CADA_REVISION_MS);
    expect(screen.getByRole("status")).toHaveTextContent("Morvasta 2.3.0 ya está lista");
    respuesta = () => ({ version: "", obligatoria: true });
    await pasar(CADA_REVISION_MS);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("qué se muestra", () => {
  it("la banda: Más tarde omite la versión para siempre; Actualizar abre el diálogo", async () => {
    falso.contestar("buscar_actualizacion", () => OPCIONAL);
    const u = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const { unmount } = render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    expect(screen.getByRole("status")).toHaveTextContent(
      "Recibos con logo. Se instala en un par de minutos y Morvasta se vuelve a abrir sola.",
    );
    await u.click(screen.getByRole("button", { name: "Actualizar" }));
    expect(screen.getByRole("dialog", { name: "Actualizar a Morvasta 2.3.0" })).toBeInTheDocument();
    await u.click(screen.getByRole("button", { name: "Ahora no" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await u.click(screen.getByRole("button", { name: "Más tarde" }));
    expect(localStorage.getItem(CLAVE_OMITIDA)).toBe("2.3.0");
    unmount();

    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    expect(falso.llamadas("buscar_actualizacion")).toHaveLength(2);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("una obligatoria de la versión omitida muestra el diálogo, que no se puede cerrar", async () => {
    localStorage.setItem(CLAVE_OMITIDA, "2.3.0");
    falso.contestar("buscar_actualizacion", () => ({ ...OPCIONAL, obligatoria: true }));
    const u = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    const dialogo = screen.getByRole("dialog", { name: "Hay que actualizar Morvasta" });
    expect(dialogo).toHaveTextContent("Versión 2.3.0");
    expect(dialogo).toHaveTextContent("Esta versión hace falta para seguir trabajando con el servidor.");
    expect(screen.queryByRole("button", { name: "Ahora no" })).toBeNull();
    await u.keyboard("{Escape}");
    await u.pointer({ keys: "[MouseLeft]", target: dialogo.parentElement! });
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(screen.queryByRole("status")).toBeNull();
  });
});

describe("instalar", () => {
  it("muestra el avance, pasa a instalando al llegar al total y no se deja cerrar", async () => {
    falso.contestar("buscar_actualizacion", () => ({ ...OPCIONAL, obligatoria: true }));
    falso.contestar("instalar_actualizacion", () => new Promise(() => {}));
    const u = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    screen.getByRole("dialog").focus();
    await u.keyboard("{Enter}");
    await vi.waitFor(() => expect(falso.oyentes("actualizacion-progreso")).toBe(1));
    const dialogo = screen.getByRole("dialog");
    expect(dialogo).toHaveAttribute("aria-busy", "true");
    expect(dialogo).toHaveTextContent("Preparando la descarga…");
    expect(document.querySelector(".actualizacion-relleno")).toHaveClass("sin-total");

    act(() => falso.emitir("actualizacion-progreso", { bajado: 1_572_864, total: null }));
    expect(dialogo).toHaveTextContent("Descargando, 1,5 MB");
    act(() => falso.emitir("actualizacion-progreso", { bajado: 2_999_999, total: 3_000_000 }));
    expect(dialogo).toHaveTextContent("Descargando, 99 %");
    expect(dialogo).toHaveTextContent("Descargando la versión nueva.");
    expect(document.querySelector(".actualizacion-relleno")).toHaveStyle({ width: "99%" });
    await u.keyboard("{Enter}");
    expect(falso.llamadas("instalar_actualizacion")).toHaveLength(1);

    act(() => falso.emitir("actualizacion-progreso", { bajado: 3_000_000, total: 3_000_000 }));
    expect(screen.getByTestId("fase")).toHaveTextContent("instalando");
    expect(dialogo).toHaveTextContent("Instalando. Morvasta se va a cerrar y se vuelve a abrir sola.");
  });

  it("rechazada por un alta en curso: muestra el mensaje, Volver a intentar y la página de descargas propia", async () => {
    falso.contestar("buscar_actualizacion", () => OPCIONAL);
    falso.contestar("abrir_enlace", () => null);
    falso.contestar("instalar_actualizacion", () =>
      Promise.reject(
        '{"error":"alta_en_curso","mensaje":"Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."}',
      ),
    );
    const u = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS);
    await u.click(screen.getByRole("button", { name: "Actualizar" }));
    await u.click(screen.getByRole("button", { name: "Actualizar ahora" }));

    const dialogo = await screen.findByRole("alertdialog");
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta.",
    );
    expect(screen.getByTestId("fase")).toHaveTextContent("reposo");
    expect(falso.oyentes("actualizacion-progreso")).toBe(0);
    await u.click(screen.getByRole("button", { name: "Descargar desde la página" }));
    await vi.waitFor(() =>
      expect(falso.llamadas("abrir_enlace")).toStrictEqual([{ url: "https://morvasta.app/descargas/" }]),
    );
    await u.click(screen.getByRole("button", { name: "Volver a intentar" }));
    expect(falso.llamadas("instalar_actualizacion")).toHaveLength(2);
    expect(dialogo).toBeInTheDocument();
  });
});

describe("en el navegador", () => {
  beforeEach(() => {
    vi.unstubAllGlobals();
  });

  it("la vista previa obligatoria simula la descarga de 12 MB en 40 pasos", async () => {
    vi.useFakeTimers();
    history.replaceState(null, "", "/?actualizacion=obligatoria");
    render(<Puerta />);
    const dialogo = screen.getByRole("dialog", { name: "Hay que actualizar Morvasta" });
    expect(dialogo.querySelectorAll(".actualizacion-novedades li")).toHaveLength(2);
    fireEvent.click(screen.getByRole("button", { name: "Actualizar ahora" }));
    await pasar(2_000);
    expect(dialogo).toHaveTextContent("Descargando, 50 %");
    await pasar(2_000);
    expect(screen.getByTestId("fase")).toHaveTextContent("instalando");
  });

  it("sin vista previa no hay oferta; en una versión publicada la dirección no la crea", async () => {
    vi.stubEnv("DEV", false);
    vi.stubEnv("MODE", "production");
    history.replaceState(null, "", "/?actualizacion=obligatoria");
    render(<Puerta />);
    await pasar(PRIMERA_REVISION_MS + CADA_REVISION_MS);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

it("BandaActualizar manda a la página propia aunque el 426 diga otra cosa", async () => {
  falso.contestar("abrir_enlace", () => null);
  const u = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
  render(<BandaActualizar url="https://morvasta.app.otro.example/descargas/" />);
  expect(screen.getByRole("alert")).toHaveTextContent("Hay una versión nueva de Morvasta");
  await u.click(screen.getByRole("button", { name: "Descargar la versión nueva" }));
  await vi.waitFor(() =>
    expect(falso.llamadas("abrir_enlace")).toStrictEqual([{ url: "https://morvasta.app/descargas/" }]),
  );
});
