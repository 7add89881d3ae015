import { describe, expect, it } from "vitest";
import { ErrorApi } from "../peticiones/errores";
import { mensajeDeConexion, mensajeDeGuardado, NO_SE_GUARDO, pistaDeRanura, textoDePropagacion, textoDeVariasCuentas, tituloDeRanura } from "./rescate";

const SIGUE = ". Los que estén apagados o sin internet la aplican en cuanto se conecten, y mientras tanto aparecen como pendientes en la lista de equipos.";

describe("lo que llegó a los equipos", () => {
  it.each([
    [0, 5, "Todavía no hay ningún equipo en la calle al que mandársela. Los que des de alta de ahora en más salen con esta lista."],
    [1, 0, `Se le mandó al equipo que tenés en la calle${SIGUE}`],
    [3, 2, `Se les mandó a los 3 equipos que tenés en la calle${SIGUE} 2 equipos son anteriores a Android 11 y no admiten esta protección: quedan como estaban.`],
    [4, 1, `Se les mandó a los 4 equipos que tenés en la calle${SIGUE} Un equipo es anterior a Android 11 y no admite esta protección: queda como estaba.`],
  ])("%i en la calle, %i sin soporte", (encolados, sinSoporte, texto) => {
    expect(textoDePropagacion({ encolados, sinSoporte })).toBe(texto);
  });
});

it.each([
  [1, "Cuenta principal del negocio", /^La que usás/],
  [2, "Cuenta de respaldo", /^Una cuenta distinta/],
  [3, "Cuenta adicional 1", /^Otra cuenta más/],
  [4, "Cuenta adicional 2", /^Otra cuenta más/],
])("la ranura %i se llama %s", (posicion, titulo, pista) => {
  expect(tituloDeRanura(posicion)).toBe(titulo);
  expect(pistaDeRanura(posicion)).toMatch(pista);
});

it.each([
  [2, "Las dos cuentas están puestas, que es lo que recomendamos. Queda registrado que se aceptó el 3 mar 2026."],
  [3, "Hay 3 cuentas puestas. Queda registrado que se aceptó el 3 mar 2026. Cada cuenta de más es otra puerta que cuidar: cualquiera de ellas abre un equipo restablecido de la flota."],
])("con %i cuentas", (cantidad, texto) => {
  expect(textoDeVariasCuentas(cantidad, "3 mar 2026")).toBe(texto);
});

describe("los mensajes de una falla", () => {
  it.each<[string, unknown, string]>([
    ["la frase del host", "Cancelaste en el navegador.", "Cancelaste en el navegador."],
    ["un registro de error del host", '{"error":"sin_construir","mensaje":"Todavía no."}', "Todavía no."],
    ["un ErrorApi", new ErrorApi({ tipo: "servidor", mensaje: "Se cayó." }), "Se cayó."],
  ])("al conectar, %s", (_caso, falla, texto) => {
    expect(mensajeDeConexion(falla)).toBe(texto);
  });

  it.each<[string, unknown, string]>([
    ["una negativa dice la suya", new ErrorApi({ tipo: "rechazado", mensaje: "Ya está puesta." }), "Ya está puesta."],
    ["sin conexión", new ErrorApi({ tipo: "sin-conexion" }), NO_SE_GUARDO],
    ["un error del servidor", new ErrorApi({ tipo: "servidor", mensaje: "Algo" }), NO_SE_GUARDO],
  ])("al guardar, %s", (_caso, falla, texto) => {
    expect(mensajeDeGuardado(falla)).toBe(texto);
  });
});
