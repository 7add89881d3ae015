// @vitest-environment jsdom
import { afterEach, expect, it, vi } from "vitest";
import { buscarVersionNueva, direccionDeDescarga, instalarVersionNueva, leerActualizacion } from "./actualizacion";
import { ErrorApi } from "./errores";
import { instalarPuenteFalso } from "../pruebas/puente-falso";

afterEach(() => {
  vi.unstubAllGlobals();
});

it.each([
  [null, null],
  ["2.3.0", null],
  [{ version: "" }, null],
  [{ version: 3 }, null],
  [{ version: "2.3.0" }, { version: "2.3.0", obligatoria: false, novedades: [] }],
  [
    { version: "2.3.0", obligatoria: "true", novedades: [{ version: "2.3.0", notas: "a" }, { version: "2.2.9" }, 5, { version: "2.2.8", fecha: "2026-01-01", notas: "b" }] },
    { version: "2.3.0", obligatoria: false, novedades: [{ version: "2.3.0", fecha: "", notas: "a" }, { version: "2.2.8", fecha: "2026-01-01", notas: "b" }] },
  ],
  [{ version: "2.3.0", obligatoria: true, novedades: "no" }, { version: "2.3.0", obligatoria: true, novedades: [] }],
])("leerActualizacion(%j)", (valor, esperado) => {
  expect(leerActualizacion(valor)).toStrictEqual(esperado);
});

it.each([
  ["https://morvasta.app/descargas/morvasta-2.3.0.msi", "https://morvasta.app/descargas/morvasta-2.3.0.msi"],
  ["https://morvasta.app.malo.example/x", "https://morvasta.app/descargas/"],
  ["https://malo.example/morvasta.app/", "https://morvasta.app/descargas/"],
  ["http://morvasta.app/descargas/", "https://morvasta.app/descargas/"],
  ["https://morvasta.app", "https://morvasta.app/descargas/"],
  [undefined, "https://morvasta.app/descargas/"],
  [null, "https://morvasta.app/descargas/"],
])("direccionDeDescarga(%j)", (url, esperado) => {
  expect(direccionDeDescarga(url)).toBe(esperado);
});

it("una revisión que falla llega como ErrorApi", async () => {
  instalarPuenteFalso().contestar("buscar_actualizacion", () => Promise.reject("sin-conexion"));
  await expect(buscarVersionNueva()).rejects.toMatchObject({ name: "ErrorApi", tipo: "sin-conexion" });
});

it.each([
  ["termina", () => new Promise(() => {}), null],
  ["falla", () => Promise.reject('{"error":"alta_en_curso","mensaje":"Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."}'), "alta_en_curso"],
])("instalar pasa el avance y deja de escuchar cuando %s", async (_caso, respuesta, codigo) => {
  const falso = instalarPuenteFalso();
  let soltarHost: () => void = () => {};
  falso.contestar("instalar_actualizacion", () => new Promise<void>((r) => (soltarHost = r)).then(codigo ? respuesta : () => undefined));
  const alProgreso = vi.fn();
  const fin = instalarVersionNueva(alProgreso).then(
    () => null,
    (e: ErrorApi) => e,
  );
  await vi.waitFor(() => expect(falso.oyentes("actualizacion-progreso")).toBe(1));
  falso.emitir("actualizacion-progreso", { bajado: 10, total: null });
  falso.emitir("actualizacion-progreso", { bajado: 20, total: 40 });
  falso.emitir("actualizacion-progreso", "raro");
  await vi.waitFor(() => expect(falso.llamadas("instalar_actualizacion")).toHaveLength(1));
  soltarHost();
  const e = await fin;
  expect(alProgreso.mock.calls).toStrictEqual([[{ bajado: 10, total: null }], [{ bajado: 20, total: 40 }], [{ bajado: 0, total: null }]]);
  expect(falso.oyentes("actualizacion-progreso")).toBe(0);
  expect(e?.codigo ?? null).toBe(codigo);
  if (e) expect([e.tipo, e.mensaje]).toStrictEqual(["rechazado", "Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."]);
});

it("en el navegador no se busca ni se instala", async () => {
  await expect(buscarVersionNueva()).resolves.toBeNull();
  await expect(instalarVersionNueva(() => {})).rejects.toMatchObject({
    tipo: "rechazado",
    mensaje: "Esto se hace desde el programa de Windows.",
  });
});
