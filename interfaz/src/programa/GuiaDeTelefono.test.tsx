import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, expect, it, vi } from "vitest";
import { instalarPuenteFalso, type PuenteFalso } from "../pruebas/puente-falso";
import { leerSesion } from "../peticiones/sesion/sesion";
import type { EstadoActualizacion } from "./actualizacion/usarActualizacion";
import { VentanaPrograma } from "./VentanaPrograma";

const DUENO = leerSesion({
  usuario: { id: "u1", nombre: "Ana", correo: "ana@tienda.hn", rol: "DUENO" },
  negocio: { id: "n1", nombre: "Centro", correoVerificado: true, puedeDarDeAlta: true },
  permisos: ["equipos.ver", "equipos.alta", "clientes.ver"],
});
const SIN_ACTUALIZACION: EstadoActualizacion = {
  info: null, mostrar: "nada", abierta: false, fase: "reposo", progreso: null, error: null,
  abrir: () => {}, cerrar: () => {}, omitir: () => {}, instalar: () => {},
};
const SAMSUNG = {
  serial: "R58N123ABC", estado: "device", fabricante: "samsung", modelo: "SM-A525M", versionAndroid: "14", situacion: "listo",
  problema: "", queHacer: "", segundosAsi: 40, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
  actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 85, duplicado: false,
};

let falso: PuenteFalso;

beforeAll(async () => {
  await import("../peticiones/escritorio/core");
  await import("../peticiones/escritorio/event");
});
beforeEach(() => {
  vi.useFakeTimers();
  falso = instalarPuenteFalso();
  falso.contestar("peticion_api", () => ({ estado: 200, cuerpo: "[]" }));
  falso.contestar("listar_telefonos", () => [SAMSUNG]);
  falso.contestar("ritmo_vigilante", () => null);
  falso.contestar("estado_asistente", () => new Promise(() => {}));
  vi.stubGlobal("fetch", vi.fn(async () => new Response("", { status: 404 })));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const pasar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const progreso = () => screen.getByText(/^Paso \d+ de \d+$/).textContent;

async function comenzarDesdeLaDeteccion(etiqueta: string) {
  const dialogo = screen.getByRole("dialog", { name: "samsung SM-A525M" });
  expect(within(dialogo).getByText("Teléfono detectado")).toBeVisible();
  expect(within(dialogo).getByText("Android 14 · Serie R58N123ABC")).toBeVisible();
  fireEvent.change(within(dialogo).getByLabelText("¿Cómo querés identificar este equipo?"), { target: { value: etiqueta } });
  fireEvent.click(within(dialogo).getByLabelText("El cliente firmó la autorización de bloqueo"));
  fireEvent.click(within(dialogo).getByRole("button", { name: "Comenzar configuración" }));
  await pasar(0);
}

it("un teléfono del cable abre su guía desde el aviso, que sigue sus cambios y vuelve a Equipos al cancelar", async () => {
  render(
    <VentanaPrograma
      sesion={DUENO}
      alSesion={() => {}}
      alCambiarNegocio={() => Promise.resolve()}
      alSalir={() => Promise.resolve()}
      alInstalando={() => {}}
      actualizacionRequerida={false}
      urlDescarga={null}
      actualizacion={SIN_ACTUALIZACION}
    />,
  );
  await pasar(0);
  await comenzarDesdeLaDeteccion("María López");
  expect(screen.getByRole("region", { name: "Configurar equipo" })).toHaveTextContent("María López · Android 14");
  expect(progreso()).toBe("Paso 1 de 23");
  expect(falso.llamadas("estado_asistente")).toStrictEqual([{ serial: "R58N123ABC" }]);

  fireEvent.click(screen.getByRole("button", { name: "Siguiente" }));
  expect(progreso()).toBe("Paso 2 de 23");
  // The same phone, updated to Android 15: another skin, a new guide.
  await act(async () => falso.emitir("telefonos-cambiaron", [{ ...SAMSUNG, versionAndroid: "15" }]));
  expect(progreso()).toBe("Paso 1 de 24");
  expect(screen.getByRole("region", { name: "Configurar equipo" })).toHaveTextContent("· Android 15");

  fireEvent.click(screen.getByRole("button", { name: "Cancelar configuración" }));
  await pasar(0);
  // Back on Equipos the phone is still on the cable, and offered again.
  expect(screen.getByRole("region", { name: "Equipos" })).toBeInTheDocument();
  expect(screen.getByRole("dialog", { name: "samsung SM-A525M" })).toBeVisible();
});
