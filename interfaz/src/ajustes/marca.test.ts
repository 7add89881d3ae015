import { describe, expect, it } from "vitest";
import { marcaPorDefecto, type MarcaDeBloqueo } from "../peticiones/sesion/negocio";
import {
  bloqueoDeMarca,
  coloresDeVista,
  contraste,
  esLogoMostrable,
  formularioAMarca,
  marcaAFormulario,
  mezclarColores,
  normalizarColor,
  problemasDeMarca,
  revisarColores,
  revisarLogo,
  telefonoValido,
  textoContraste,
  type FormularioMarca,
} from "./marca";

const NEGOCIO = "Celulares La Esperanza del Centro Histórico de Tegucigalpa";
const formulario = (cambios: Partial<FormularioMarca> = {}): FormularioMarca => ({
  ...marcaAFormulario(marcaPorDefecto("Celulares Centro")),
  ...cambios,
});
const marca = (cambios: Partial<FormularioMarca> = {}) => formularioAMarca(formulario(cambios), NEGOCIO);
const conColores = (colorPrimario: string, colorFondo: string, colorAcento = "#2450C8"): MarcaDeBloqueo => ({
  ...marcaPorDefecto("x"),
  colorPrimario,
  colorFondo,
  colorAcento,
});

describe("colores", () => {
  it.each([
    ["2e3646", "#2E3646"],
    [" #2e3646 ", "#2E3646"],
    ["#abc", "#AABBCC"],
    ["f0a", "#FF00AA"],
    ["#2E364", null],
    ["#2E36466", null],
    ["##2E3646", null],
    ["#GGGGGG", null],
    ["", null],
  ])("«%s» → %s", (texto, color) => {
    expect(normalizarColor(texto)).toBe(color);
  });

  it.each([
    ["#000000", "#FFFFFF", "21,0:1"],
    ["#12161C", "#F6F7F9", "16,9:1"],
    ["#777777", "#8A8A8A", "1,2:1"],
    ["#767676", "#FFFFFF", "4,5:1"],
    ["#FFFFFF", "#FFFFFF", "1,0:1"],
  ])("contraste de %s sobre %s: %s, cortado y no redondeado", (a, b, texto) => {
    expect(textoContraste(contraste(a, b))).toBe(texto);
    expect(contraste(a, b)).toBeCloseTo(contraste(b, a), 12);
  });

  it("un color que no es color cuenta como negro", () => {
    expect(contraste("rojo", "#FFFFFF")).toBeCloseTo(21, 6);
  });

  it.each([
    ["#000000", "#FFFFFF", 0.8, "#333333"],
    ["#12161C", "#F6F7F9", 0.07, "#E6E7EA"],
    ["#FF0000", "#0000FF", 0.5, "#800080"],
    ["#FFFFFF", "#FFFFFF", 1, "#FFFFFF"],
  ])("mezcla de %s y %s a %s: %s", (a, b, w, esperado) => {
    expect(mezclarColores(a, b, w)).toBe(esperado);
  });

  it.each<[string, MarcaDeBloqueo, { bloquea: boolean; texto: RegExp }[]]>([
    ["los de fábrica", conColores("#12161C", "#F6F7F9"), []],
    ["el ejemplo sin # y en minúsculas", conColores("2e3646", "#ffffff"), []],
    ["cinco cifras", conColores("#2E364", "#FFFFFF"), [{ bloquea: true, texto: /^Escribí los colores como #RRGGBB, por ejemplo #2E3646\.$/ }]],
    ["un fondo que no es color", conColores("#2E3646", "blanco"), [{ bloquea: true, texto: /^Escribí los colores/ }]],
    ["un acento que no es color", conColores("#2E3646", "#FFFFFF", "azul"), [{ bloquea: true, texto: /^Escribí los colores/ }]],
    ["dos grises casi iguales", conColores("#777777", "#8A8A8A"), [{ bloquea: true, texto: /^El color principal casi no se distingue del fondo \(1,2:1\)\. / }]],
    ["un principal que alcanza pero deja el mensaje tenue", conColores("#6A6A6A", "#FFFFFF"), [{ bloquea: false, texto: /^Se puede guardar, pero el texto del mensaje queda tenue sobre el fondo \(3,5:1\)\./ }]],
  ])("%s", (_caso, m, esperados) => {
    const problemas = revisarColores(m);
    expect(problemas).toHaveLength(esperados.length);
    problemas.forEach((p, i) => {
      expect(p.bloquea).toBe(esperados[i]!.bloquea);
      expect(p.texto).toMatch(esperados[i]!.texto);
    });
  });

  it("la vista previa pone los de fábrica en lugar de los que no son color", () => {
    const colores = coloresDeVista(conColores("nada", "#102030", "nada"));
    expect(colores["--vp-titulo"]).toBe("#12161C");
    expect(colores["--vp-acento"]).toBe("#2450C8");
    expect(colores["--vp-fondo"]).toBe("#102030");
    // A dark background: buttons take a mix instead of white.
    expect(colores["--vp-boton"]).toBe(mezclarColores("#12161C", "#102030", 0.12));
  });

  it.each([
    ["#12161C", "#F6F7F9", "#E9EEF9", "#FFFFFF"],
    ["#2E3646", "#FFFFFF", mezclarColores("#2E3646", "#FFFFFF", 0.07), "#FFFFFF"],
  ])("tarjeta y botón de %s sobre %s", (p, f, tarjeta, boton) => {
    const colores = coloresDeVista(conColores(p, f));
    expect(colores["--vp-tarjeta"]).toBe(tarjeta);
    expect(colores["--vp-boton"]).toBe(boton);
  });
});

describe("la marca que se manda", () => {
  it("vacío, el nombre que se ve es el del negocio cortado en 40", () => {
    expect(marca({ nombreVisible: "   " }).nombreVisible).toBe("Celulares La Esperanza del Centro Histór");
  });

  it("recorta, normaliza colores, deja fuera los vacíos y guarda el orden", () => {
    const m = marca({
      nombreVisible: " La Esperanza ",
      colorPrimario: "2e3646",
      colorAcento: " azul ",
      telefonos: [
        { etiqueta: " Cobros ", numero: " 2222-3333 " },
        { etiqueta: " ", numero: " " },
        { etiqueta: "", numero: "9999-8888" },
      ],
      whatsapp: " ",
      mensajeBloqueo: " Pasá por la tienda. ",
      mostrarMonto: true,
    });
    expect(m).toStrictEqual({
      nombreVisible: "La Esperanza",
      colorPrimario: "#2E3646",
      colorAcento: "azul",
      colorFondo: "#F6F7F9",
      telefonos: [{ etiqueta: "Cobros", numero: "2222-3333" }, { numero: "9999-8888" }],
      mensajeBloqueo: "Pasá por la tienda.",
      mostrarMonto: true,
    });
    expect(JSON.stringify(Object.keys(m))).toBe(
      JSON.stringify(["nombreVisible", "colorPrimario", "colorAcento", "colorFondo", "telefonos", "mensajeBloqueo", "mostrarMonto"]),
    );
  });

  it.each([
    ["+504 9999-0000", true],
    ["2222-3333", true],
    ["504 (2222) 3333", true],
    ["(504) 2222 3333", false],
    ["123456", true],
    ["12345", false],
    ["+", false],
    ["-2222-3333", false],
    ["99-AB-00", false],
    ["1".repeat(23), true],
    ["1".repeat(24), false],
    ["+" + "1".repeat(23), true],
  ])("teléfono «%s» válido: %s", (texto, valido) => {
    expect(telefonoValido(texto)).toBe(valido);
  });

  it.each<[string, Partial<FormularioMarca>, string[]]>([
    ["nada", {}, []],
    ["una fila con solo la etiqueta", { telefonos: [{ etiqueta: "Cobros", numero: "" }] }, ["Al teléfono 1 le falta el número."]],
    ["una fila vacía se descarta", { telefonos: [{ etiqueta: "", numero: " " }] }, []],
    [
      "número malo y etiqueta larga en el segundo",
      { telefonos: [{ etiqueta: "", numero: "2222-3333" }, { etiqueta: "x".repeat(25), numero: "22-AB" }] },
      ["Revisá el número del teléfono 2: solo dígitos, espacios o guiones.", "La etiqueta del teléfono 2 va hasta 24 letras."],
    ],
    [
      "cuatro teléfonos",
      { telefonos: Array.from({ length: 4 }, () => ({ etiqueta: "", numero: "2222-3333" })) },
      ["Se muestran hasta 3 teléfonos."],
    ],
    ["WhatsApp malo", { whatsapp: "123" }, ["Revisá el número de WhatsApp."]],
    ["nombre de 41 letras", { nombreVisible: "ñ".repeat(41) }, ["El nombre que se ve va hasta 40 letras."]],
    ["nombre de 40 letras fuera del plano básico", { nombreVisible: "😀".repeat(40) }, []],
    [
      "mensajes largos",
      { mensajeBloqueo: "x".repeat(241), mensajePago: "y".repeat(241) },
      ["El mensaje de la pantalla va hasta 240 letras.", "El mensaje de pago va hasta 240 letras."],
    ],
  ])("%s", (_caso, cambios, esperados) => {
    expect(problemasDeMarca(marca(cambios))).toStrictEqual(esperados);
  });

  it("bloquea primero un problema de color, después los demás", () => {
    expect(bloqueoDeMarca(marca({ colorFondo: "#12161C", whatsapp: "1" }))).toMatch(/^El color principal casi no se distingue/);
    expect(bloqueoDeMarca(marca({ colorPrimario: "#6A6A6A", colorFondo: "#FFFFFF", whatsapp: "1" }))).toBe("Revisá el número de WhatsApp.");
    expect(bloqueoDeMarca(marca({ colorPrimario: "#6A6A6A", colorFondo: "#FFFFFF" }))).toBeNull();
  });
});

describe("el logo, por sus bytes", () => {
  const bytes = (...b: (number | string)[]) =>
    new Uint8Array(b.flatMap((x) => (typeof x === "string" ? [...x].map((c) => c.charCodeAt(0)) : [x])));
  const PNG = bytes(0x89, "PNG", 0x0d, 0x0a, 0x1a, 0x0a, 0, 0);
  it.each<[string, Uint8Array, number, string]>([
    ["un PNG", PNG, 1_000, "image/png"],
    ["un JPEG", bytes(0xff, 0xd8, 0xff, 0xe0), 1_000, "image/jpeg"],
    ["un WebP", bytes("RIFF", 0, 0, 0, 0, "WEBP"), 1_000, "image/webp"],
    ["un PNG de 256 KB justos", PNG, 262_144, "image/png"],
  ])("%s se acepta como %s", (_caso, inicio, tamano, tipo) => {
    expect(revisarLogo(inicio, tamano)).toStrictEqual({ tipo });
  });

  it.each<[string, Uint8Array, number, string]>([
    ["un byte de más", PNG, 262_145, "El logo pesa 257 KB y el máximo es 256 KB. Exportalo más chico o en PNG."],
    ["un GIF", bytes("GIF89a"), 1_000, "El logo tiene que ser una imagen PNG, JPG o WebP."],
    ["un RIFF que no es WebP", bytes("RIFF", 0, 0, 0, 0, "WAVE"), 1_000, "El logo tiene que ser una imagen PNG, JPG o WebP."],
    ["un SVG con nombre de PNG", bytes("<svg xmlns"), 1_000, "El logo tiene que ser una imagen PNG, JPG o WebP."],
    ["un archivo vacío", bytes(), 0, "El logo tiene que ser una imagen PNG, JPG o WebP."],
  ])("%s: %s", (_caso, inicio, tamano, problema) => {
    expect(revisarLogo(inicio, tamano)).toStrictEqual({ problema });
  });

  it.each([
    ["data:image/png;base64,iVBORw0KGgo=", true],
    ["data:image/webp;base64,UklGRg==", true],
    ["data:image/svg+xml;base64,PHN2Zz4=", false],
    ["javascript:alert(1)", false],
    ["https://ejemplo.com/logo.png", false],
    ["data:image/png;base64,<script>", false],
  ])("«%s» se puede mostrar: %s", (datos, si) => {
    expect(esLogoMostrable(datos)).toBe(si);
  });
});
