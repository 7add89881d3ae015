import { describe, expect, it } from "vitest";
import { leerCliente } from "../../peticiones/clientes";
import {
  correoValido,
  cuerpoDeCliente,
  enlaceDeLlamada,
  formularioDeCliente,
  revisarCliente,
  telefonoValido,
  type FormularioDeCliente,
} from "./formulario";

const BASE: FormularioDeCliente = formularioDeCliente();
const con = (cambios: Partial<FormularioDeCliente>): FormularioDeCliente => ({ ...BASE, nombre: "Ana Castillo", ...cambios });
const ref = (nombre: string, telefono: string, relacion = "") => ({ nombre, telefono, relacion });

it.each<[string, boolean]>([
  ["(504) 9999-8888", true],
  ["+504 9999.8888", true],
  ["9999888", true],
  ["999988887777666", true],
  ["9999", false],
  ["9999888877776666", false],
  ["9999-8888 ext 2", false],
  ["9999/8888", false],
  ["  2233-4455  ", true],
])("el teléfono %s vale: %s", (telefono, vale) => {
  expect(telefonoValido(telefono)).toBe(vale);
});

it.each<[string, boolean]>([
  ["ana@tienda.hn", true],
  [" Ana.Castillo@Correo.com ", true],
  ["ana@tienda", false],
  ["ana@tienda.h", false],
  ["ana@@tienda.hn", false],
  ["ana @tienda.hn", false],
  ["@tienda.hn", false],
  ["ana.tienda.hn", false],
])("el correo %s vale: %s", (correo, vale) => {
  expect(correoValido(correo)).toBe(vale);
});

describe("revisarCliente", () => {
  it.each<[string, Partial<FormularioDeCliente>, ReturnType<typeof revisarCliente>]>([
    ["solo el nombre", {}, {}],
    ["nombre de una letra con espacios", { nombre: "  A  " }, { nombre: "Escribí el nombre del cliente." }],
    ["correo a medias", { correo: "ana@tienda" }, { correo: "Ese correo no parece completo." }],
    ["teléfono de cuatro dígitos", { telefono: "9999" }, { telefono: "Revisá el número: le faltan o le sobran dígitos." }],
    ["el otro teléfono con letras", { telefono2: "99-OCHO" }, { telefono2: "Revisá el número: le faltan o le sobran dígitos." }],
    ["una referencia en blanco no cuenta", { referencias: [ref("  ", "", " ")] }, {}],
    [
      "referencias sin nombre, sin teléfono y con un teléfono malo",
      { referencias: [ref("", "9999-8888"), ref("Luis", ""), ref("Rosa", "12"), ref("Pedro", "2233-4455", "Hermano")] },
      {
        referencias: {
          0: "A la referencia le falta el nombre.",
          1: "A la referencia le falta el teléfono.",
          2: "Revisá el teléfono de la referencia.",
        },
        cantidad: "Van hasta 3 referencias.",
      },
    ],
  ])("%s", (_caso, cambios, errores) => {
    expect(revisarCliente(con(cambios))).toStrictEqual(errores);
  });
});

it("el cuerpo: espacios de más fuera, correo en minúsculas, vacíos como null, referencias en blanco afuera", () => {
  const cuerpo = cuerpoDeCliente({
    nombre: "  Ana   María\tCastillo ",
    documento: " 0801-1990-12345 ",
    correo: " Ana@Tienda.HN ",
    telefono: "",
    telefono2: "   ",
    direccion: " Col. Kennedy, frente a la pulpería ",
    notas: "",
    referencias: [ref(" Luis ", " 2233-4455 ", "  "), ref("", "", ""), ref("Rosa", "9999-8888", " Hermana ")],
  });
  expect(cuerpo).toStrictEqual({
    nombre: "Ana María Castillo",
    documento: "0801-1990-12345",
    telefono: null,
    telefono2: null,
    correo: "ana@tienda.hn",
    direccion: "Col. Kennedy, frente a la pulpería",
    referencias: [
      { nombre: "Luis", telefono: "2233-4455", relacion: null },
      { nombre: "Rosa", telefono: "9999-8888", relacion: "Hermana" },
    ],
    notas: null,
  });
});

it("un cliente leído vuelve al formulario como estaba", () => {
  const cliente = leerCliente({
    id: "k1",
    nombre: "José Peña",
    telefono: "(504) 9999-8888",
    correo: "jose@x.hn",
    documento: "   ",
    referencias: [{ nombre: "Luis", telefono: "2233-4455" }, "basura", { nombre: "Rosa", telefono: "1", relacion: "Hermana" }, {}, {}],
  });
  expect(cliente.documento).toBeNull();
  expect(cliente.referencias).toHaveLength(3);
  const form = formularioDeCliente(cliente);
  expect(form).toMatchObject({ nombre: "José Peña", documento: "", telefono: "(504) 9999-8888", correo: "jose@x.hn" });
  expect(form.referencias[1]).toStrictEqual({ nombre: "Rosa", telefono: "1", relacion: "Hermana" });
});

it.each<[string, string]>([
  ["(504) 9999-8888", "tel:50499998888"],
  [" +504 9999 8888", "tel:+50499998888"],
  ["9999-8888", "tel:99998888"],
])("enlace de llamada de %s", (numero, enlace) => {
  expect(enlaceDeLlamada(numero)).toBe(enlace);
});
