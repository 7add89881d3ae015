// The main screens in the real window at both ends of its size range, against
// the stand-in's demo shop through the real host: the window is set to
// 1024×768 and to 1920×1080 on each screen; at both sizes no text is cut
// sideways, no field one types into is stretched and none sticks out of the
// entry screens' card, measured in the page by the same functions the
// browser tests use. The first screen is "Crear mi negocio", before signing
// in, with the longest currency chosen. A picture of each screen at each
// size goes to capturas/ventana-real-tamano-<pantalla>-<ancho>.png.
// Usage: node ventana_tamanos.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { anchosDeCampos, camposFueraDeSuTarjeta, fallasDeTamano, textosRecortados } from "../../interfaz/navegador/medidas.mjs";
import { DUENA_DEMO, muestraDeLaTienda } from "../../interfaz/navegador/tienda-demo.mjs";
import { entrar, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const TAMANOS = [
  [1024, 768],
  [1920, 1080],
];

const escena = await prepararEscena(servidor, telefono, { tamano: "1920x1080" });
try {
  const { origen } = escena;
  const entrada = await fetch(`${origen}/api/auth/entrar`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
    body: JSON.stringify({ ...DUENA_DEMO, tipo: "escritorio" }),
  });
  const { token } = await entrada.json();
  const api = async (ruta) => (await fetch(`${origen}${ruta}`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const { credito, cliente } = await muestraDeLaTienda(api);

  const sesion = await escena.abrir(programa);
  const escribirEn = (xpath, texto) => sesion.escribirEn("xpath", xpath, texto, { limpiar: true });
  const pulsarEn = (xpath) => sesion.pulsarEn("xpath", xpath);
  const pulsar = (texto) => pulsarEn(`//button[normalize-space()='${texto}' or @aria-label='${texto}']`);
  const seccion = (texto) => pulsarEn(`//*[@role='navigation' and @aria-label='Secciones']//button[normalize-space()='${texto}']`);
  const campo = (etiqueta) => `//*[@id=//label[normalize-space()=${JSON.stringify(etiqueta)}]/@for]`;
  const hay = (xpath) => `() => document.evaluate(${JSON.stringify(xpath)}, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue !== null`;
  mkdirSync("capturas", { recursive: true });

  // Each screen: how to reach it from the one before, and what says it is drawn.
  const pantallas = [
    {
      nombre: "crear-negocio",
      ir: async () => {
        await pulsar("Crear mi negocio");
        // El Salvador's currency, the dollar, has the longest name.
        await pulsarEn(`${campo("País")}/option[normalize-space()='El Salvador']`);
      },
      listo: () => [...document.querySelectorAll(".sesion-fila select")].some((s) => s.selectedOptions[0]?.textContent === "Dólar estadounidense ($)"),
    },
    {
      nombre: "equipos",
      ir: async () => {
        await pulsar("Entrar");
        await entrar(sesion, DUENA_DEMO);
      },
      listo: () => document.querySelectorAll(".tablero .fila:not(.fantasma)").length >= 15,
    },
    {
      nombre: "equipos-liberados",
      ir: () => pulsarEn("//button[@role='tab' and starts-with(normalize-space(), 'Liberados')]"),
      listo: () => document.querySelectorAll(".tablero .fila.liberada").length >= 2,
    },
    {
      nombre: "cobros-hoy",
      ir: () => seccion("Cobros"),
      listo: () => /créditos para atender$/.test(document.querySelector(".cobros-resumen")?.textContent ?? ""),
    },
    {
      nombre: "credito",
      ir: async () => {
        await pulsarEn("//button[@role='tab' and normalize-space()='Todos']");
        await escribirEn("//input[@type='search']", credito.codigo);
        // The unfiltered list, this row among the others, gives way to the
        // search's answer a moment after the typing: a click in between
        // lands where the row was, so the answer comes first.
        await sesion.esperarA(`() => {
          const filas = [...document.querySelectorAll("[role='grid'][aria-label='Créditos'] .fila:not(.fantasma)")];
          return filas.length > 0 && filas.every((f) => f.textContent.includes(${JSON.stringify(`${credito.codigo} · `)}));
        }`);
        await pulsarEn(`//div[@role='row']//div[contains(@class,'cobro-dato') and starts-with(normalize-space(), '${credito.codigo} · ')]`);
      },
      listo: hay(`//section[@aria-label='Pagos']//button[@aria-label='Imprimir el recibo ${credito.pagos.at(-1).recibo}']`),
    },
    {
      nombre: "nueva-venta",
      ir: async () => {
        await seccion("Cobros");
        await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
        await escribirEn(campo("Buscar un cliente"), cliente.nombre);
        const encontrado = `//div[@aria-label='Clientes encontrados']//button[.//strong[normalize-space()=${JSON.stringify(cliente.nombre)}]]`;
        await sesion.esperarA(hay(encontrado));
        await pulsarEn(encontrado);
        await escribirEn(campo("Precio"), "3000");
        await escribirEn(campo("Cuotas"), "10");
        await pulsarEn("//div[@role='radiogroup' and @aria-label='Cargo por financiar']//button[normalize-space()='Tasa']");
        await escribirEn(campo("Tasa sobre lo financiado (%)"), "10");
      },
      listo: () => document.querySelector("section[aria-label='Vista previa del plan'] p")?.textContent.startsWith("10 cuotas semanales de "),
    },
    {
      nombre: "clientes",
      // The sale left half typed goes with the section change.
      ir: () => seccion("Clientes"),
      listo: hay("//button[normalize-space()='Ver más clientes']"),
    },
    {
      nombre: "cliente",
      ir: () => pulsarEn(`//div[@role='row']//div[contains(@class,'cliente-nombre') and normalize-space()=${JSON.stringify(cliente.nombre)}]`),
      listo: () => document.body.textContent.includes("Debe en total"),
    },
    {
      nombre: "reportes",
      ir: async () => {
        await seccion("Cobros");
        await pulsar("Reportes");
      },
      listo: () => document.body.textContent.includes("Antigüedad de lo vencido"),
    },
    {
      nombre: "importar",
      ir: async () => {
        await seccion("Cobros");
        await pulsar("Importar cartera");
      },
      listo: hay("//button[normalize-space()='Copiar el ejemplo']"),
    },
    {
      nombre: "ajustes",
      ir: () => pulsar("Ajustes"),
      listo: hay(campo("Nombre del negocio")),
    },
  ];

  const fallas = [];
  for (const pantalla of pantallas) {
    await pantalla.ir();
    await sesion.esperarA(pantalla.listo);
    for (const [ancho, alto] of TAMANOS) {
      await sesion.pedir("POST", "/window/rect", { x: 0, y: 0, width: ancho, height: alto });
      await sesion.esperarA(`() => innerWidth === ${ancho} && innerHeight === ${alto}`);
      // Laid out and painted at the new size before anything is measured.
      await sesion.pedir("POST", "/execute/async", {
        script: "const fin = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => fin(null)));",
        args: [],
      });
      const cortes = await sesion.guion(`return (${textosRecortados})()`);
      const campos = await sesion.guion(`return (${anchosDeCampos})()`);
      const fuera = await sesion.guion(`return (${camposFueraDeSuTarjeta})()`);
      fallas.push(...fallasDeTamano(`${pantalla.nombre} a ${ancho}×${alto}`, cortes, campos, fuera));
      await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-${pantalla.nombre}-${ancho}.png`));
    }
  }
  assert.deepEqual(fallas, []);
  console.log("ok");
} finally {
  await escena.cerrar();
}
