// The main screens at the two ends of the window's size range, 1024×768 and
// 1920×1080, against the stand-in's demo shop: no text is cut sideways and no
// field one types into is stretched across the screen. Pictures of every
// screen at both sizes go under build/capturas/ for people to review.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoConServidor, clienteDeApi, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";
import { anchosDeCampos, fallasDeTamano, textosRecortados } from "./medidas.mjs";
import { DUENA_DEMO, muestraDeLaTienda } from "./tienda-demo.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const TAMANOS = [
  [1024, 768],
  [1920, 1080],
];
// Each screen: how to reach it from the one before, and what says it is drawn.
// `revisar` answers what is wrong with what that screen alone must show, or null.
const PANTALLAS = [
  {
    nombre: "equipos",
    ir: async (p) => p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Equipos" }).click(),
    listo: (p) => p.locator(".tablero .fila:not(.fantasma)").nth(14).waitFor(),
  },
  {
    nombre: "equipos-liberados",
    ir: (p) => p.getByRole("tab", { name: /^Liberados/ }).click(),
    listo: (p) => p.locator(".tablero .fila.liberada").nth(1).waitFor(),
    // Released rows with and without a menu end their note at the same place.
    revisar: async (p) => {
      const bordes = await p.locator(".tablero .fila.liberada .nota-fila").evaluateAll((notas) => notas.map((n) => Math.round(n.getBoundingClientRect().right)));
      return new Set(bordes).size === 1 ? null : `las notas de los liberados terminan en ${bordes}`;
    },
  },
  {
    nombre: "cobros-hoy",
    ir: (p) => p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click(),
    listo: (p) => p.getByText(/créditos para atender$/).waitFor(),
  },
  {
    nombre: "cobros-todos",
    ir: (p) => p.getByRole("tab", { name: "Todos" }).click(),
    listo: (p) => p.getByRole("button", { name: "Ver más créditos" }).waitFor(),
  },
  {
    nombre: "credito",
    ir: async (p, { credito }) => {
      const buscado = p.waitForResponse((r) => new URL(r.url()).searchParams.get("q") === credito.codigo);
      await p.getByRole("searchbox", { name: "Buscar un crédito por cliente, documento, teléfono o código" }).fill(credito.codigo);
      await buscado;
      await p.getByRole("grid", { name: "Créditos" }).locator(".fila:not(.fantasma)").filter({ hasText: `${credito.codigo} · ` }).locator(".cobro-cliente").click();
    },
    listo: (p, { credito }) => p.getByRole("region", { name: "Pagos" }).getByRole("button", { name: `Imprimir el recibo ${credito.pagos.at(-1).recibo}` }).waitFor(),
  },
  {
    nombre: "nueva-venta",
    ir: async (p, { cliente }) => {
      await p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
      await p.getByRole("button", { name: "Nueva venta al crédito" }).first().click();
      await p.getByLabel("Buscar un cliente").fill(cliente.nombre);
      await p.getByRole("group", { name: "Clientes encontrados" }).getByRole("button", { name: new RegExp(cliente.nombre) }).click();
      await p.getByLabel("Precio").fill("3000");
      await p.getByLabel("Cuotas").fill("10");
      await p.getByRole("radiogroup", { name: "Cargo por financiar" }).getByRole("radio", { name: "Tasa" }).click();
      await p.getByLabel("Tasa sobre lo financiado (%)").fill("10");
    },
    listo: (p) => p.getByText(/^10 cuotas semanales de /).waitFor(),
  },
  {
    nombre: "clientes",
    // The sale left half typed goes with the section change.
    ir: (p) => p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Clientes" }).click(),
    listo: (p) => p.getByRole("button", { name: "Ver más clientes" }).waitFor(),
  },
  {
    nombre: "cliente",
    ir: (p, { cliente }) => p.getByRole("grid").locator(".fila:not(.fantasma)").filter({ hasText: cliente.nombre }).first().locator(".cliente-nombre").click(),
    listo: (p) => p.getByText("Debe en total").waitFor(),
  },
  {
    nombre: "reportes",
    ir: async (p) => {
      await p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
      await p.getByRole("button", { name: "Reportes" }).click();
    },
    listo: (p) => p.getByText("Antigüedad de lo vencido").waitFor(),
  },
  {
    nombre: "importar",
    ir: async (p) => {
      await p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
      await p.getByRole("button", { name: "Importar cartera" }).click();
    },
    listo: (p) => p.getByRole("button", { name: "Copiar el ejemplo" }).waitFor(),
  },
  {
    nombre: "ajustes",
    ir: (p) => p.getByRole("button", { name: "Ajustes", exact: true }).click(),
    listo: (p) => p.getByLabel("Nombre del negocio").waitFor(),
  },
];

describe("las pantallas principales de 1024×768 a 1920×1080", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();
  before(() => mkdirSync(CARPETA, { recursive: true }));

  it("ningún texto cortado ni campo estirado, a los dos tamaños", async () => {
    const contexto = await muestraDeLaTienda(await clienteDeApi(banco.servidor.origen, DUENA_DEMO.correo, DUENA_DEMO.clave));
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, DUENA_DEMO.correo, DUENA_DEMO.clave);
    await pagina.getByText("Conectado con el servidor").waitFor();
    const fallas = [];
    for (const pantalla of PANTALLAS) {
      await pantalla.ir(pagina, contexto);
      await pantalla.listo(pagina, contexto);
      for (const [ancho, alto] of TAMANOS) {
        await pagina.setViewportSize({ width: ancho, height: alto });
        // Laid out again at the new size, fonts in.
        await pagina.evaluate(() => Promise.all([document.fonts.ready, new Promise((listo) => requestAnimationFrame(() => requestAnimationFrame(listo)))]));
        const donde = `${pantalla.nombre} a ${ancho}×${alto}`;
        fallas.push(...fallasDeTamano(donde, await pagina.evaluate(textosRecortados), await pagina.evaluate(anchosDeCampos)));
        const propia = await pantalla.revisar?.(pagina);
        if (propia) fallas.push(`${donde}: ${propia}`);
        await pagina.screenshot({ path: join(CARPETA, `tamano-${pantalla.nombre}-${ancho}.png`) });
      }
    }
    assert.deepEqual(fallas, []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
