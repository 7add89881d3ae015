import { describe, expect, it } from "vitest";
import { ErrorApi } from "../peticiones/errores";
import { FORMULARIO_VACIO, datosDeRegistro, erroresDeNegocio, monedaElegida } from "./crear";
import { errorDeClave, errorDeCodigo, esCorreo, formatearCodigo, textoDeEspera, textoDeFalla } from "./validacion";

it.each([
  ["ana@tienda.hn", true],
  ["  ana@tienda.hn  ", true],
  ["ana@tienda.c", false],
  ["ana@tienda.com.c", true],
  ["ana@tienda", false],
  ["@tienda.hn", false],
  ["ana@@tienda.hn", false],
  ["ana @tienda.hn", false],
  ["ana@.hn", false],
  ["a@b.co", true],
  ["", false],
])("esCorreo(%j) = %s", (texto, esperado) => {
  expect(esCorreo(texto)).toBe(esperado);
});

it.each([
  ["1234567", undefined, "Usá al menos 8 caracteres."],
  ["12345678", undefined, null],
  ["1234567😀", undefined, null],
  ["12345678", "12345679", "Las dos contraseñas no coinciden."],
  ["123", "999", "Usá al menos 8 caracteres."],
  ["12345678", "12345678", null],
])("errorDeClave(%j, %j)", (clave, repeticion, esperado) => {
  expect(errorDeClave(clave, repeticion)).toBe(esperado);
});

it.each([
  ["12ab345678 9", "1234 5678"],
  ["123456789012", "1234 5678"],
  ["1234", "1234"],
  ["12345", "1234 5"],
  ["abc", ""],
])("formatearCodigo(%j) = %j", (texto, esperado) => {
  expect(formatearCodigo(texto)).toBe(esperado);
});

it.each([
  ["1234 5678", null],
  ["1234 567", "El código tiene 8 dígitos."],
  ["", "El código tiene 8 dígitos."],
])("errorDeCodigo(%j)", (texto, esperado) => {
  expect(errorDeCodigo(texto)).toBe(esperado);
});

it.each([
  [0.2, "Por seguridad hay que esperar 1 segundos antes de volver a intentar."],
  [-3, "Por seguridad hay que esperar 1 segundos antes de volver a intentar."],
  [59, "Por seguridad hay que esperar 59 segundos antes de volver a intentar."],
  [59.5, "Por seguridad hay que esperar 1 minuto antes de volver a intentar."],
  [61, "Por seguridad hay que esperar 2 minutos antes de volver a intentar."],
  [120, "Por seguridad hay que esperar 2 minutos antes de volver a intentar."],
  [undefined, "Por seguridad hay que esperar 1 minuto antes de volver a intentar."],
  [Number.POSITIVE_INFINITY, "Por seguridad hay que esperar 1 minuto antes de volver a intentar."],
  ["30", "Por seguridad hay que esperar 1 minuto antes de volver a intentar."],
])("textoDeEspera(%s)", (segundos, esperado) => {
  expect(textoDeEspera(segundos)).toBe(esperado);
});

describe("textoDeFalla", () => {
  const espera = new ErrorApi({ tipo: "rechazado", codigo: "espera", mensaje: "Muchos intentos", detalle: { segundos: 61 } });
  it.each([
    ["la espera en palabras", espera, true, "Por seguridad hay que esperar 2 minutos antes de volver a intentar."],
    ["sin la espera, el mensaje", espera, false, "Muchos intentos"],
    ["el mensaje del servidor", new ErrorApi({ tipo: "rechazado", mensaje: "Clave incorrecta." }), true, "Clave incorrecta."],
    ["otra falla: la frase de la pantalla", new Error("x"), true, "No se pudo."],
  ])("%s", (_caso, falla, conEspera, esperado) => {
    expect(textoDeFalla(falla, "No se pudo.", conEspera)).toBe(esperado);
  });
});

describe("formulario de negocio nuevo", () => {
  const BIEN = {
    ...FORMULARIO_VACIO,
    negocio: " Celulares Tito ",
    pais: "CR",
    nombre: " Tito ",
    correo: " Tito@Tienda.CR ",
    clave: "clave-segura",
    aceptaTerminos: true,
  };

  it("completo no tiene errores", () => {
    expect(erroresDeNegocio(BIEN)).toStrictEqual({});
  });

  it.each([
    ["negocio", { negocio: " x " }, "Escribí el nombre de tu negocio."],
    ["negocio", { negocio: "x".repeat(81) }, "Hasta 80 letras."],
    ["pais", { pais: "" }, "Elegí tu país."],
    ["pais", { pais: "AR" }, "Elegí tu país."],
    ["telefono", { telefono: "99-88-77" }, "Revisá el número: le faltan dígitos."],
    ["nombre", { nombre: " T " }, "Escribí tu nombre."],
    ["correo", { correo: "  " }, "Escribí tu correo. Ahí te llega el código para verificarlo."],
    ["correo", { correo: "tito@" }, "Ese correo no parece completo."],
    ["clave", { clave: "corta" }, "Usá al menos 8 caracteres."],
    ["aceptaTerminos", { aceptaTerminos: false }, "Para crear el negocio hace falta aceptar los términos."],
  ] as const)("%s: %j", (campo, cambio, error) => {
    expect(erroresDeNegocio({ ...BIEN, ...cambio })).toStrictEqual({ [campo]: error });
  });

  it("un teléfono de 7 cifras con separadores sirve", () => {
    expect(erroresDeNegocio({ ...BIEN, telefono: "+504 99-88-777" })).toStrictEqual({});
  });

  it.each([
    ["sin país, ninguna", { pais: "" }, ""],
    ["con país y sin elegir, la del país", { pais: "CR" }, "CRC"],
    ["elegida, esa aunque cambie el país", { pais: "HN", moneda: "USD" }, "USD"],
  ])("moneda: %s", (_caso, cambio, esperada) => {
    expect(monedaElegida({ ...BIEN, ...cambio })).toBe(esperada);
  });

  it("los datos del registro van recortados, con el correo en minúsculas y sin teléfono vacío", () => {
    expect(datosDeRegistro({ ...BIEN, telefono: "   " })).toStrictEqual({
      negocio: { nombre: "Celulares Tito", pais: "CR", moneda: "CRC" },
      dueno: { nombre: "Tito", correo: "tito@tienda.cr", clave: "clave-segura" },
      aceptaTerminos: { version: "2026-09-27" },
    });
    expect(datosDeRegistro({ ...BIEN, telefono: " 8888 7777 " }).negocio).toMatchObject({ telefono: "8888 7777" });
  });
});
