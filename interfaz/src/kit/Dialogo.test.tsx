import { createEvent, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { Boton } from "./Boton";
import { Dialogo } from "./Dialogo";
import { DOBLE_CLIC_MS } from "./useCierrePorVelo";

interface Opciones {
  ocupado?: boolean;
  alAceptar?: () => void;
  alCerrar?: () => void;
  conCampos?: boolean;
  vacio?: boolean;
}

// A list row opens the dialog, as the device list does.
function Banco({ ocupado = false, alAceptar, alCerrar = () => {}, conCampos = true, vacio = false }: Opciones) {
  const [abierto, setAbierto] = useState(false);
  const [fila, setFila] = useState(true);
  const [paso, setPaso] = useState(1);
  const nota = useRef<HTMLTextAreaElement>(null);
  const cerrar = () => {
    alCerrar();
    setAbierto(false);
  };
  return (
    <>
      <button>Antes</button>
      {fila && <button onClick={() => setAbierto(true)}>Bloquear</button>}
      {abierto && (
        <Dialogo
          titulo={`Paso ${paso}`}
          ocupado={ocupado}
          alCerrar={cerrar}
          alAceptar={alAceptar}
          primerFoco={paso === 3 ? nota : undefined}
          pie={
            vacio ? undefined : (
              <>
                <Boton onClick={cerrar}>Cancelar</Boton>
                <Boton variante="primario" onClick={() => setPaso((p) => p + 1)}>
                  Seguir
                </Boton>
              </>
            )
          }
        >
          {conCampos && !vacio && (
            <>
              <input aria-label="Motivo" />
              <textarea aria-label="Nota" ref={nota} />
              <button hidden>Oculto</button>
              <button disabled>Apagado</button>
            </>
          )}
          {!vacio && (
            <button onClick={() => setFila(false)} tabIndex={-1}>
              Quitar fila
            </button>
          )}
        </Dialogo>
      )}
    </>
  );
}

async function abrir(opciones: Opciones = {}) {
  const u = userEvent.setup();
  render(<Banco {...opciones} />);
  await u.click(screen.getByRole("button", { name: "Bloquear" }));
  return u;
}

describe("atraparFoco", () => {
  it("empieza en la acción principal y Tab y Shift+Tab dan la vuelta sin salir", async () => {
    const u = await abrir();
    const seguir = screen.getByRole("button", { name: "Seguir" });
    expect(seguir).toHaveFocus();
    await u.tab();
    expect(screen.getByLabelText("Motivo")).toHaveFocus();
    await u.tab({ shift: true });
    expect(seguir).toHaveFocus();
    await u.tab({ shift: true });
    expect(screen.getByRole("button", { name: "Cancelar" })).toHaveFocus();
    await u.tab();
    await u.tab();
    expect(screen.getByLabelText("Motivo")).toHaveFocus();
  });

  it.each([
    [false, "Motivo"],
    [true, "Seguir"],
  ])("con el foco afuera, Tab (shift %s) vuelve adentro", async (shift, destino) => {
    const u = await abrir();
    screen.getByRole("button", { name: "Antes" }).focus();
    await u.tab({ shift });
    expect(screen.getByRole(destino === "Motivo" ? "textbox" : "button", { name: destino })).toHaveFocus();
  });

  // How WebKitGTK reports a Shift+Tab typed on the keyboard, and the plain
  // forms: the trap goes by the physical key.
  it.each([
    ["Tab", "Tab"],
    ["Unidentified", "Tab"],
    ["Tab", ""],
  ])("Shift+Tab como key %s, code «%s», desde el primero va al último", (key, code) => {
    render(<Dialogo titulo="Paso" alCerrar={() => {}} pie={<Boton>Seguir</Boton>}><input aria-label="Motivo" /></Dialogo>);
    screen.getByLabelText("Motivo").focus();
    const tecla = createEvent.keyDown(screen.getByLabelText("Motivo"), { key, code, shiftKey: true });
    fireEvent(screen.getByLabelText("Motivo"), tecla);
    expect(tecla.defaultPrevented).toBe(true);
    expect(screen.getByRole("button", { name: "Seguir" })).toHaveFocus();
  });

  it("sin nada enfocable, Tab no mueve el foco", async () => {
    const u = await abrir({ vacio: true });
    const caja = screen.getByRole("dialog");
    expect(caja).toHaveFocus();
    await u.tab();
    expect(caja).toHaveFocus();
  });

  it("al cerrar devuelve el foco a quien abrió", async () => {
    const u = await abrir();
    await u.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("button", { name: "Bloquear" })).toHaveFocus();
  });

  it("si quien abrió ya no está, el foco no se mueve a ninguna parte", async () => {
    const u = await abrir();
    await u.click(screen.getByRole("button", { name: "Quitar fila" }));
    await u.click(screen.getByRole("button", { name: "Cancelar" }));
    expect(screen.queryByRole("button", { name: "Bloquear" })).toBeNull();
    expect(document.body).toHaveFocus();
  });

  it("un título nuevo vuelve a poner el foco, y primerFoco manda", async () => {
    const u = await abrir();
    await u.click(screen.getByRole("button", { name: "Seguir" }));
    expect(screen.getByRole("dialog", { name: "Paso 2" })).toBeInTheDocument();
    screen.getByLabelText("Motivo").focus();
    await u.click(screen.getByRole("button", { name: "Seguir" }));
    expect(screen.getByLabelText("Nota")).toHaveFocus();
    await u.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Bloquear" })).toHaveFocus();
  });
});

describe("Dialogo", () => {
  it.each([
    ["Escape", false, 1],
    ["Escape", true, 0],
    ["velo", false, 1],
    ["velo", true, 0],
  ])("%s con ocupado=%s cierra %i veces", async (como, ocupado, veces) => {
    const alCerrar = vi.fn();
    const u = await abrir({ ocupado, alCerrar });
    expect(screen.getByRole("dialog").getAttribute("aria-busy")).toBe(ocupado ? "true" : null);
    if (como === "Escape") await u.keyboard("{Escape}");
    else await u.pointer({ keys: "[MouseLeft]", target: screen.getByRole("dialog").parentElement! });
    expect(alCerrar).toHaveBeenCalledTimes(veces);
  });

  // A press on the veil at `ms` after the dialog's view changed, on the
  // events' own clock; `detail` is its place in a run of clicks.
  it.each<[string, number, number, number]>([
    ["el segundo clic de un doble clic, aunque llegue tarde,", 0, 2, 5000],
    ["un clic al poco de cambiar la vista", 0, 1, DOBLE_CLIC_MS - 1],
    ["un clic pasado el tiempo de un doble clic", 1, 1, DOBLE_CLIC_MS],
  ])("en el velo, %s cierra %i veces", async (_caso, veces, detail, ms) => {
    const alCerrar = vi.fn();
    const u = await abrir({ alCerrar });
    const reloj = vi.spyOn(performance, "now").mockReturnValue(10_000);
    // "Seguir" gives the dialog its next view, as a payment's result does.
    await u.click(screen.getByRole("button", { name: "Seguir" }));
    reloj.mockRestore();
    const velo = screen.getByRole("dialog", { name: "Paso 2" }).parentElement!;
    const pulsacion = createEvent.mouseDown(velo, { detail, button: 0 });
    Object.defineProperty(pulsacion, "timeStamp", { value: 10_000 + ms });
    fireEvent(velo, pulsacion);
    expect(alCerrar).toHaveBeenCalledTimes(veces);
  });

  it("una pulsación que empieza adentro y termina en el velo no cierra", async () => {
    const alCerrar = vi.fn();
    const u = await abrir({ alCerrar });
    const caja = screen.getByRole("dialog");
    await u.pointer([{ keys: "[MouseLeft>]", target: screen.getByLabelText("Motivo") }, { target: caja.parentElement! }, { keys: "[/MouseLeft]" }]);
    await u.pointer({ keys: "[MouseLeft]", target: caja });
    expect(alCerrar).not.toHaveBeenCalled();
  });

  it.each<[string, string, number, number]>([
    ["en un campo de una línea acepta", "Motivo", 1, 1],
    ["en un área de texto agrega una línea", "Nota", 0, 1],
    ["sobre Cancelar aprieta Cancelar", "Cancelar", 0, 0],
  ])("Enter %s", async (_caso, donde, aceptadas, abiertos) => {
    const alAceptar = vi.fn();
    const u = await abrir({ alAceptar });
    const destino = donde === "Cancelar" ? screen.getByRole("button", { name: donde }) : screen.getByLabelText(donde);
    destino.focus();
    await u.keyboard("{Enter}");
    expect(alAceptar).toHaveBeenCalledTimes(aceptadas);
    expect(screen.queryAllByRole("dialog")).toHaveLength(abiertos);
    if (donde === "Nota") expect(screen.getByLabelText("Nota")).toHaveValue("\n");
  });

  it("Enter no acepta mientras está ocupado", async () => {
    const alAceptar = vi.fn();
    const u = await abrir({ alAceptar, ocupado: true });
    screen.getByLabelText("Motivo").focus();
    await u.keyboard("{Enter}");
    expect(alAceptar).not.toHaveBeenCalled();
  });

  it("es modal, con título, descripción y fuera del orden de tabulación", async () => {
    await abrir();
    const caja = screen.getByRole("dialog", { name: "Paso 1" });
    expect(caja).toHaveAttribute("aria-modal", "true");
    expect(caja).toHaveAttribute("tabindex", "-1");
    expect(caja).toHaveAccessibleDescription();
  });
});
