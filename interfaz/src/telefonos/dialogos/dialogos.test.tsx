import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ErrorApi } from "../../peticiones/errores";
import { equipoDePrueba as equipo } from "../../pruebas/equiposDePrueba";
import { DialogoAutorizacion, descripcionDelRegistro } from "./DialogoAutorizacion";
import { DialogoAviso } from "./DialogoAviso";
import { DialogoBloqueo } from "./DialogoBloqueo";
import { DialogoCodigoSinInternet } from "./DialogoCodigoSinInternet";
import { DialogoCuentaDeRescate } from "./DialogoCuentaDeRescate";
import { DialogoDarDeBaja } from "./DialogoDarDeBaja";
import { DialogoFalloDeOrden } from "./DialogoFalloDeOrden";
import { DialogoNombre } from "./DialogoNombre";
import { DialogoPruebaDeContacto } from "./DialogoPruebaDeContacto";
import { DialogoSoloWindows } from "./DialogoSoloWindows";

const HOY = "2026-03-10";
const credito = (estadoCobro: string, extra: Record<string, unknown> = {}) => ({
  credito: { id: "c1", codigo: "CR-0012", clienteNombre: "Ana", estadoCobro, diasAtraso: 12, vencido: 123450, ...extra },
});

describe("bloquear y desbloquear", () => {
  it("bloquear: la mora del crédito, los textos y el botón", async () => {
    const alConfirmar = vi.fn();
    render(<DialogoBloqueo equipo={equipo({ nombre: "Ana", ...credito("EN_MORA") })} accion="bloquear" enviando={false} hoy={HOY} bloqueoAutomatico clave="HN" alConfirmar={alConfirmar} alCancelar={() => {}} />);
    const dialogo = screen.getByRole("dialog", { name: "Bloquear el equipo de Ana" });
    expect(within(dialogo).getByText("Crédito CR-0012").parentElement).toHaveTextContent("En mora hace 12 días, con L 1,234.50 vencidos.");
    expect(within(dialogo).getByText(/^El teléfono queda restringido en unos segundos/)).toBeVisible();
    await userEvent.click(within(dialogo).getByRole("button", { name: "Bloquear equipo" }));
    expect(alConfirmar).toHaveBeenCalledWith(undefined);
  });

  it.each([
    ["un día de atraso, sin monto vencido", { diasAtraso: 1, vencido: 0 }, "HN", "Atrasado hace 1 día."],
    ["sin perfil de dinero", {}, null, "Atrasado hace 12 días."],
    ["sin días", { diasAtraso: 0 }, "HN", "Atrasado, con L 1,234.50 vencidos."],
  ])("el aviso del crédito atrasado: %s", (_caso, extra, clave, texto) => {
    render(<DialogoBloqueo equipo={equipo(credito("ATRASADO", extra))} accion="bloquear" enviando={false} hoy={HOY} bloqueoAutomatico clave={clave} alConfirmar={() => {}} alCancelar={() => {}} />);
    expect(screen.getByText("Crédito CR-0012").parentElement).toHaveTextContent(texto);
  });

  it("desbloquear en mora: la pausa empieza en hoy + 3, y 31 días adelante no se puede", async () => {
    const alConfirmar = vi.fn();
    render(<DialogoBloqueo equipo={equipo(credito("EN_MORA"))} accion="desbloquear" enviando={false} hoy={HOY} bloqueoAutomatico bloqueoDelCredito clave="HN" alConfirmar={alConfirmar} alCancelar={() => {}} />);
    const fecha = screen.getByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?");
    expect(fecha).toHaveValue("2026-03-13");
    expect(screen.getByText(/El bloqueo automático no lo toca hasta el 13 mar 2026 inclusive/)).toBeVisible();
    fireEvent.change(fecha, { target: { value: "2026-04-10" } });
    expect(screen.getByText("Elegí una fecha de hoy a 30 días.")).toBeVisible();
    expect(fecha).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByRole("button", { name: "Desbloquear equipo" })).toBeDisabled();
    fireEvent.change(fecha, { target: { value: "2026-04-09" } });
    await userEvent.click(screen.getByRole("button", { name: "Desbloquear equipo" }));
    expect(alConfirmar).toHaveBeenCalledWith("2026-04-09");
  });

  // Only a phone that automatic locking would lock again gets the pause:
  // with the business's switch off nothing locks it, and nothing is promised.
  it.each([
    ["sin crédito", {}, true],
    ["al día", credito("AL_DIA"), true],
    ["en mora, con el bloqueo automático del negocio apagado", credito("EN_MORA"), false],
    ["atrasado, con el bloqueo automático del negocio apagado", credito("ATRASADO"), false],
  ])("desbloquear %s: sin pausa", async (_caso, item, bloqueoAutomatico) => {
    const alConfirmar = vi.fn();
    render(<DialogoBloqueo equipo={equipo(item)} accion="desbloquear" enviando={false} hoy={HOY} bloqueoAutomatico={bloqueoAutomatico} clave="HN" alConfirmar={alConfirmar} alCancelar={() => {}} />);
    expect(screen.getByText("Vas a poder seguir viendo dónde está y hacerlo sonar, como hasta ahora.")).toBeVisible();
    expect(screen.queryByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?")).toBeNull();
    await userEvent.keyboard("{Enter}");
    expect(alConfirmar).toHaveBeenCalledWith(undefined);
  });

  it("mientras se manda, ni Escape ni el velo lo cierran", () => {
    const alCancelar = vi.fn();
    const { container } = render(<DialogoBloqueo equipo={equipo()} accion="bloquear" enviando hoy={HOY} bloqueoAutomatico clave="HN" alConfirmar={() => {}} alCancelar={alCancelar} />);
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.mouseDown(container.querySelector(".velo")!);
    expect(alCancelar).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: /Enviando…/ })).toBeDisabled();
  });

  it.each<[string | null, boolean, string[], string[]]>([
    [null, false, ["No se pudo mandar la orden. Puede ser que se haya cortado la conexión con el servidor.", "No se cambió nada.", "Podés reintentar ahora"], []],
    ["El equipo ya fue liberado.", false, ["El equipo ya fue liberado.", "No se cambió nada."], ["Podés reintentar ahora"]],
    ["El servidor tardó demasiado en contestar.", true, ["El servidor tardó demasiado en contestar."], ["No se cambió nada", "Estado actual"]],
  ])("el fallo de la orden con mensaje %s", (mensaje, incierto, estan, faltan) => {
    render(<DialogoFalloDeOrden equipo={equipo({ desiredState: "RESTRICTED" })} accion="desbloquear" mensaje={mensaje} incierto={incierto} alReintentar={() => {}} alCerrar={() => {}} />);
    const dialogo = screen.getByRole("alertdialog", { name: "No se pudo desbloquear el equipo" });
    for (const t of estan) expect(dialogo).toHaveTextContent(t);
    for (const t of faltan) expect(dialogo).not.toHaveTextContent(t);
  });
});

describe("la prueba de contacto", () => {
  it.each([
    [850, "850 ms", "El teléfono está escuchando. Una orden de bloqueo le va a llegar en el momento."],
    [45_000, "45.0 segundos", /^El teléfono contestó, pero tardó de más/],
    [29_999, "30.0 segundos", /^El teléfono está escuchando/],
  ])("contestó en %i ms", (ms, tiempo, texto) => {
    render(<DialogoPruebaDeContacto equipo={equipo()} paso="contesto" ms={ms} alCerrar={() => {}} />);
    expect(screen.getByText(tiempo)).toBeVisible();
    expect(screen.getByText(texto)).toBeVisible();
  });

  it("sin respuesta: alarma y qué significa", () => {
    render(<DialogoPruebaDeContacto equipo={equipo()} paso="sin-respuesta" ms={null} alCerrar={() => {}} />);
    expect(screen.getByRole("alertdialog", { name: "Prueba de contacto" })).toHaveTextContent("Qué significa");
  });
});

describe("el nombre", () => {
  it("vacío avisa que vuelve la serie; sin cambios no se guarda; guarda el texto recortado", async () => {
    const alGuardar = vi.fn();
    render(<DialogoNombre equipo={equipo({ nombre: "Ana", serial: "R58N70ABCDEF" })} enviando={false} error={null} alGuardar={alGuardar} alCerrar={() => {}} />);
    const campo = screen.getByRole("textbox", { name: "Nombre del equipo" });
    expect(campo).toHaveFocus();
    expect(screen.getByRole("button", { name: "Guardar nombre" })).toBeDisabled();
    await userEvent.clear(campo);
    expect(screen.getByText("Si lo dejás vacío").parentElement).toHaveTextContent(
      "El equipo vuelve a aparecer en la lista con su número de serie (R58N70ABCDEF).",
    );
    await userEvent.type(campo, "  Ana Pérez ");
    await userEvent.keyboard("{Enter}");
    expect(alGuardar).toHaveBeenCalledWith("Ana Pérez");
  });

  it("sin nombre propio: otro título y el error del servidor", () => {
    render(<DialogoNombre equipo={equipo({ serial: "R58" })} enviando={false} error="No se pudo guardar el nombre." alGuardar={() => {}} alCerrar={() => {}} />);
    expect(screen.getByRole("dialog", { name: "Ponerle nombre al equipo" })).toBeVisible();
    expect(screen.getByRole("alert")).toHaveTextContent("No se pudo guardarNo se pudo guardar el nombre.");
  });
});

describe("el código sin internet", () => {
  it("«ok» no alcanza, «pagó» sí; llega el código y se dicta dígito por dígito", async () => {
    const alPedir = vi.fn(() => Promise.resolve({ codigo: "12345678", formateado: "1234 5678" }));
    render(<DialogoCodigoSinInternet equipo={equipo({ intentosFallidosOffline: 3, ...credito("AL_DIA") })} hoy={HOY} bloqueoAutomatico alPedir={alPedir} alCerrar={() => {}} />);
    expect(screen.getByRole("dialog", { name: "Código sin internet" })).toHaveTextContent("Crédito CR-0012");
    expect(screen.getByText("Antes de dictar").parentElement).toHaveTextContent("Se escribieron 3 códigos equivocados");
    const pedir = screen.getByRole("button", { name: "Pedir el código" });
    await userEvent.type(screen.getByRole("textbox", { name: "¿Por qué se desbloquea?" }), "ok");
    expect(pedir).toBeDisabled();
    await userEvent.clear(screen.getByRole("textbox"));
    await userEvent.type(screen.getByRole("textbox"), " pagó ");
    expect(pedir).toBeEnabled();
    await userEvent.click(pedir);
    expect(alPedir).toHaveBeenCalledWith("pagó", undefined);
    expect(await screen.findByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toHaveTextContent("1234 5678");
    expect(screen.getByRole("dialog", { name: "Código de desbloqueo" })).toBeVisible();
  });

  it("en mora con el bloqueo automático del negocio apagado no ofrece pausa ni la manda", async () => {
    const alPedir = vi.fn(() => Promise.resolve({ codigo: "12345678", formateado: "1234 5678" }));
    render(<DialogoCodigoSinInternet equipo={equipo(credito("EN_MORA"))} hoy={HOY} bloqueoAutomatico={false} alPedir={alPedir} alCerrar={() => {}} />);
    expect(screen.queryByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?")).toBeNull();
    expect(screen.queryByText(/se bloquea solo/)).toBeNull();
    await userEvent.type(screen.getByRole("textbox"), "prometió el viernes");
    await userEvent.keyboard("{Enter}");
    expect(alPedir).toHaveBeenCalledWith("prometió el viernes", undefined);
  });

  it("en mora pide también la pausa; si falla, el mensaje y el motivo quedan", async () => {
    const alPedir = vi.fn(() => Promise.reject(new ErrorApi({ tipo: "rechazado", mensaje: "El equipo no está bloqueado." })));
    render(<DialogoCodigoSinInternet equipo={equipo(credito("EN_MORA"))} hoy={HOY} bloqueoAutomatico bloqueoDelCredito alPedir={alPedir} alCerrar={() => {}} />);
    await userEvent.type(screen.getByRole("textbox"), "prometió el viernes");
    await userEvent.keyboard("{Enter}");
    expect(alPedir).toHaveBeenCalledWith("prometió el viernes", "2026-03-13");
    expect(await screen.findByRole("alert")).toHaveTextContent("El equipo no está bloqueado.");
    expect(screen.getByRole("textbox")).toHaveValue("prometió el viernes");
  });
});

describe("el aviso al teléfono", () => {
  it("hacen falta título y mensaje; un fallo lo dice y se puede volver a mandar", async () => {
    const alEnviar = vi.fn().mockRejectedValueOnce("sin-conexion").mockResolvedValueOnce(undefined);
    render(<DialogoAviso equipo={equipo()} alEnviar={alEnviar} alCerrar={() => {}} />);
    expect(screen.getByRole("textbox", { name: "Título" })).toHaveFocus();
    await userEvent.type(screen.getByRole("textbox", { name: "Título" }), "Tu cuota");
    expect(screen.getByRole("button", { name: "Mandar el aviso" })).toBeDisabled();
    await userEvent.type(screen.getByRole("textbox", { name: "Mensaje" }), "Vence el viernes{Enter}Gracias");
    expect(screen.getByRole("textbox", { name: "Mensaje" })).toHaveValue("Vence el viernes\nGracias");
    expect(alEnviar).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Mandar el aviso" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("No se pudo mandar el aviso. Revisá la conexión y volvé a intentar.");
    await userEvent.click(screen.getByRole("button", { name: "Mandar el aviso" }));
    expect(await screen.findByRole("dialog", { name: "Aviso enviado" })).toBeVisible();
    expect(alEnviar).toHaveBeenLastCalledWith("Tu cuota", "Vence el viernes\nGracias");
  });
});

describe("la autorización del cliente", () => {
  it.each<[unknown, string]>([
    [null, "Este equipo se dio de alta sin anotar lo que firmó el cliente."],
    [{ firmado: true, localizacion: true, fecha: HOY }, "Anotado hoy: firmó la autorización de bloqueo y la de localización."],
    [{ firmado: true, localizacion: false, fecha: "2026-01-05" }, "Anotado el 5 ene 2026: firmó la autorización de bloqueo, sin la de localización."],
    [{ firmado: false, localizacion: false, fecha: "" }, "Anotado: el cliente no firmó la autorización."],
  ])("el registro %o", (registro, texto) => {
    expect(descripcionDelRegistro(equipo({ consentimiento: registro }).consentimiento, HOY)).toBe(texto);
  });

  it("destildar el bloqueo destilda la localización, y se guarda sin ella", async () => {
    const alGuardar = vi.fn(() => Promise.resolve());
    const alCerrar = vi.fn();
    const alImprimir = vi.fn();
    render(<DialogoAutorizacion equipo={equipo({ consentimiento: { firmado: true, localizacion: true, fecha: HOY } })} hoy={HOY} alImprimir={alImprimir} alGuardar={alGuardar} alCerrar={alCerrar} />);
    const [bloqueo, localizacion] = screen.getAllByRole("checkbox");
    expect(screen.getByRole("button", { name: "Guardar" })).toBeDisabled();
    await userEvent.click(bloqueo!);
    expect(localizacion).not.toBeChecked();
    expect(localizacion).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Imprimir la cláusula para que la firme" }));
    expect(alImprimir).toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(alGuardar).toHaveBeenCalledWith({ firmado: false, localizacion: false });
    expect(alCerrar).toHaveBeenCalled();
    expect(screen.getByText(/Al guardar queda la fecha de hoy \(10 mar 2026\)\./)).toBeVisible();
  });

  it("un fallo deja el diálogo con su texto", async () => {
    render(<DialogoAutorizacion equipo={equipo()} hoy={HOY} alGuardar={() => Promise.reject("x")} alCerrar={() => {}} />);
    await userEvent.click(screen.getAllByRole("checkbox")[0]!);
    await userEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("No se pudo guardar. Revisá la conexión y volvé a intentar.");
    expect(screen.queryByRole("button", { name: /Imprimir/ })).toBeNull();
  });
});

describe("dar de baja", () => {
  it("hace falta la casilla; si falla queda abierto con el mensaje", async () => {
    const alConfirmar = vi.fn(() => Promise.reject(new ErrorApi({ tipo: "rechazado", mensaje: "El equipo todavía contesta." })));
    render(<DialogoDarDeBaja equipo={equipo({ nombre: "Ana" })} alConfirmar={alConfirmar} alCerrar={() => {}} />);
    expect(screen.getByRole("button", { name: "Dar de baja" })).toBeDisabled();
    await userEvent.keyboard("{Enter}");
    expect(alConfirmar).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("checkbox"));
    await userEvent.click(screen.getByRole("button", { name: "Dar de baja" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("El equipo todavía contesta.");
    expect(screen.getByRole("dialog", { name: "Dar de baja Ana" })).toBeVisible();
  });
});

describe("la cuenta de rescate", () => {
  it.each([
    ["enviando", ["Enviando…"]],
    ["enviada", ["Entendido"]],
    ["sin-cuentas", ["Ahora no", "Abrir Ajustes"]],
    ["fallo", ["Cerrar", "Reintentar"]],
  ] as const)("%s", (paso, botones) => {
    render(<DialogoCuentaDeRescate equipo={equipo()} paso={paso} alAbrirAjustes={() => {}} alReintentar={() => {}} alCerrar={() => {}} />);
    const dialogo = screen.getByRole(paso === "fallo" ? "alertdialog" : "dialog", { name: "Cuenta de rescate" });
    expect(within(dialogo).getAllByRole("button").map((b) => b.textContent)).toStrictEqual(botones);
  });
});

it("solo en Windows: Enter descarga y cierra", async () => {
  const alDescargar = vi.fn();
  const alCerrar = vi.fn();
  render(<DialogoSoloWindows que="Dar de alta un equipo" alDescargar={alDescargar} alCerrar={alCerrar} />);
  expect(screen.getByRole("dialog", { name: "Esto se hace desde Morvasta para Windows" })).toHaveTextContent(
    /Dar de alta un equipo necesita el cable USB/,
  );
  await act(async () => fireEvent.keyDown(screen.getByRole("dialog"), { key: "Enter" }));
  expect(alDescargar).toHaveBeenCalled();
  expect(alCerrar).toHaveBeenCalled();
});
