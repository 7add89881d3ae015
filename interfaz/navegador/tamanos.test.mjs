// The main screens at the two ends of the window's size range, against the
// stand-in's demo shop: at 1024×768 no text is cut sideways, at 1920×1080 no
// field one types into is stretched across the screen. Pictures of every
// screen at both sizes go under build/capturas/ for people to review.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoConServidor, clienteDeApi, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";
import { anchosDeCampos, textosRecortados } from "./medidas.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";
const TAMANOS = [
  [1024, 768],
  [1920, 1080],
];
// A field for a sentence keeps a width made for reading, a box for pasted
// text a width a page of text would have; one for a short figure (a few
// characters at most) stays short.
const ANCHO_DE_CAMPO = 700;
const ANCHO_DE_AREA = 1000;
const ANCHO_DE_CIFRA = 340;
const CIFRA = 6;
const limiteDe = ({ maximo, area }) => (area ? ANCHO_DE_AREA : maximo !== null && maximo <= CIFRA ? ANCHO_DE_CIFRA : ANCHO_DE_CAMPO);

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

  // A credit in mora with payments, late fees and paid instalments, the one
  // with the largest instalments: every column of its tables has something
  // to show, and as wide as the demo shop has it.
  async function datos() {
    const api = await clienteDeApi(banco.servidor.origen, DUENA, CLAVE);
    let credito = null;
    for (const { id } of (await api("/api/creditos?estado=EN_MORA")).items) {
      const c = await api(`/api/creditos/${id}`);
      const completo = c.pagos.length > 0 && c.cuotas.some((q) => q.recargo > 0) && c.cuotas.some((q) => q.estado === "PAGADA");
      if (completo && (credito === null || c.cuotas[0].monto > credito.cuotas[0].monto)) credito = c;
    }
    assert.ok(credito, "the demo shop has a credit in mora with payments and late fees");
    const [cliente] = (await api(`/api/clientes?q=${encodeURIComponent("Ángel")}`)).items;
    return { credito, cliente };
  }

  it("ningún texto cortado a 1024×768 ni campo estirado a 1920×1080", async () => {
    const contexto = await datos();
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, DUENA, CLAVE);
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
        for (const corte of await pagina.evaluate(textosRecortados)) fallas.push(`${donde}: ${corte}`);
        for (const campo of await pagina.evaluate(anchosDeCampos)) {
          if (campo.ancho > limiteDe(campo)) fallas.push(`${donde}: «${campo.campo}» mide ${campo.ancho} px (hasta ${limiteDe(campo)})`);
        }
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
