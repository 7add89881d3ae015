// Printed documents in a real Chromium: the receipt and the contract laid out
// in print mode at a receipt printer's width and at a letter sheet's, their
// pictures written under build/capturas/ for review; and the hidden frame they
// print from, which runs no script and goes away once.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoDePruebas, faltaDist, servirPropio } from "./banco.mjs";
import { CIERRE, CONTRATO, CONTRATO_LARGO, LOGO, RECIBO, RECIBO_LARGO } from "./documentos.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const MM = 96 / 25.4;
// Printable widths: 80 mm paper less 3 mm margins; a letter sheet less 18 mm margins.
const ANCHOS = { "80mm": Math.round((80 - 6) * MM), carta: Math.round((215.9 - 36) * MM) };
const A4 = Math.round((210 - 36) * MM);

async function abrirBanco(banco, { reloj = false } = {}) {
  const { pagina, problemas } = await banco.chromium.nuevaPagina();
  if (reloj) {
    await pagina.clock.install({ time: new Date("2026-03-05T15:00:00Z") });
    await pagina.clock.pauseAt(new Date("2026-03-05T15:01:00Z"));
  }
  await pagina.goto(`${banco.servidor.origen}/banco/`);
  await pagina.waitForSelector("body[data-listo]", { state: "attached" });
  await pagina.evaluate(async () => {
    await window.__banco.piezas();
  });
  return { pagina, problemas };
}

// The page as the print frame would hold it, served from the program's origin
// so its faces load from /fuentes/ under the same page policy.
async function enModoImpresion(banco, nombre, html, ancho) {
  writeFileSync(join(banco.web.web, `${nombre}.html`), html);
  const { pagina, problemas } = await banco.chromium.nuevaPagina();
  await pagina.setViewportSize({ width: ancho, height: 600 });
  await pagina.emulateMedia({ media: "print" });
  await pagina.goto(`${banco.servidor.origen}/${nombre}.html`);
  await pagina.evaluate(async () => {
    await document.fonts.ready;
    await Promise.all([...document.images].map((i) => i.decode()));
  });
  return { pagina, problemas };
}

function medir(pagina) {
  return pagina.evaluate(() => {
    const cabecera = document.querySelector(".cabecera");
    const logo = document.querySelector(".logo");
    const [primera, segunda] = [...document.querySelector(".dos").children].map((t) => t.getBoundingClientRect());
    const rc = cabecera.getBoundingClientRect();
    const rl = logo.getBoundingClientRect();
    return {
      centrada: getComputedStyle(cabecera).textAlign === "center" && Math.abs(rl.left + rl.width / 2 - (rc.left + rc.width / 2)) < 2,
      enFila: getComputedStyle(cabecera).display === "flex",
      apiladas: segunda.top >= primera.bottom,
      lado: Math.abs(segunda.top - primera.top) < 1 && segunda.left > primera.right,
      logo: logo.naturalWidth > 0,
      caras: [...document.fonts].filter((f) => f.status === "loaded").map((f) => `${f.family} ${f.weight}`).sort(),
      letra: getComputedStyle(document.body).fontFamily.split(",")[0],
      negritas: document.querySelectorAll("b").length,
    };
  });
}

// In the page's tables, each receipt number, date, credit code, method and
// amount with how many lines it takes; and how far the page reaches past its
// width (a table that does not fit).
function medirLineas(pagina) {
  return pagina.evaluate(() => {
    const FIJOS =
      /R-\d+|C-\d+|\d{1,2} (?:ene|feb|mar|abr|may|jun|jul|ago|sep|oct|nov|dic) \d{4}|L\u00a0[\d,]+\.\d{2}|\b(?:Efectivo|Transferencia|Tarjeta|Depósito|Billetera)\b/g;
    const hallados = [];
    for (const tabla of document.querySelectorAll("table")) {
      const textos = document.createTreeWalker(tabla, NodeFilter.SHOW_TEXT);
      for (let nodo = textos.nextNode(); nodo !== null; nodo = textos.nextNode()) {
        for (const m of nodo.data.matchAll(FIJOS)) {
          const rango = document.createRange();
          rango.setStart(nodo, m.index);
          rango.setEnd(nodo, m.index + m[0].length);
          hallados.push({ texto: m[0], lineas: new Set([...rango.getClientRects()].map((r) => Math.round(r.top))).size });
        }
      }
    }
    const raiz = document.documentElement;
    return { hallados, sobra: raiz.scrollWidth - raiz.clientWidth };
  });
}

describe("los documentos impresos en Chromium", { skip: faltaDist() ?? false }, () => {
  // The whole browser: its print dialog is the one a shop's Chromium shows.
  const banco = bancoDePruebas(servirPropio, { completo: true });
  before(() => mkdirSync(CARPETA, { recursive: true }));

  for (const [documento, datos] of [["recibo", RECIBO], ["contrato", CONTRATO]]) {
    it(`${documento}: en papel de recibo apilado y centrado, en carta lado a lado`, async () => {
      const banco_ = await abrirBanco(banco);
      const html = await banco_.pagina.evaluate(([d, q, l]) => window.__piezas[d](q, l), [documento, datos, LOGO]);
      await banco_.pagina.close();
      for (const [papel, ancho] of Object.entries(ANCHOS)) {
        const { pagina, problemas } = await enModoImpresion(banco, `impreso-${documento}-${papel}`, html, ancho);
        const medido = await medir(pagina);
        const angosto = papel === "80mm";
        assert.equal(medido.centrada, angosto, `${papel}: cabecera centrada`);
        assert.equal(medido.enFila, !angosto, `${papel}: cabecera en fila`);
        assert.equal(medido.apiladas, angosto, `${papel}: tablas apiladas`);
        assert.equal(medido.lado, !angosto, `${papel}: tablas lado a lado`);
        assert.equal(medido.logo, true);
        assert.equal(medido.letra, '"IBM Plex Sans"');
        assert.ok(medido.caras.includes("IBM Plex Sans 400") && medido.caras.includes("IBM Plex Sans 600"), medido.caras.join());
        // The client's name carries markup, and it printed as text.
        assert.equal(medido.negritas, 0);
        assert.ok((await pagina.textContent("body")).includes("Ana Lucía <b>Mejía</b> Torres"));
        await pagina.screenshot({ path: join(CARPETA, `impreso-${documento}-${papel}.png`), fullPage: true });
        assert.deepEqual(problemas, []);
        await pagina.close();
      }
    });
  }

  // What each document must hold in its tables, so that the check sees them.
  const LARGOS = {
    recibo: [RECIBO_LARGO, ["31 mar 2027", "C-0012", "Transferencia", "L\u00a02,050.00"]],
    contrato: [CONTRATO_LARGO, ["31 mar 2027", "31 may 2027", "Efectivo", "L\u00a015,800.00"]],
    cierre: [CIERRE, ["R-000380", "31 mar 2027", "C-0380", "Transferencia", "Depósito", "L\u00a0984,567.00"]],
  };
  for (const [documento, papel] of [
    ["recibo", "80mm"],
    ["recibo", "a4"],
    ["recibo", "carta"],
    ["contrato", "80mm"],
    ["contrato", "a4"],
    ["contrato", "carta"],
    ["cierre", "a4"],
    ["cierre", "carta"],
  ]) {
    it(`${documento} en ${papel} con nombres largos: números, fechas, códigos, formas y montos en un renglón; la tabla cabe`, async () => {
      const [datos, esperados] = LARGOS[documento];
      const banco_ = await abrirBanco(banco);
      const html = await banco_.pagina.evaluate(([d, q, l]) => window.__piezas[d](q, l), [documento, datos, LOGO]);
      await banco_.pagina.close();
      const ancho = papel === "a4" ? A4 : ANCHOS[papel];
      const { pagina, problemas } = await enModoImpresion(banco, `largo-${documento}-${papel}`, html, ancho);
      const { hallados, sobra } = await medirLineas(pagina);
      await pagina.screenshot({ path: join(CARPETA, `impreso-largo-${documento}-${papel}.png`), fullPage: true });
      for (const texto of esperados) assert.ok(hallados.some((h) => h.texto === texto), `${texto} in ${JSON.stringify(hallados)}`);
      assert.deepEqual(hallados.filter((h) => h.lineas !== 1), []);
      assert.ok(sobra <= 0, `the page is ${sobra}px wider than the paper`);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }

  it("la autorización en blanco, en carta", async () => {
    const banco_ = await abrirBanco(banco);
    const html = await banco_.pagina.evaluate(() =>
      window.__piezas.autorizacion({ nombre: "Celulares La Esperanza", documentoFiscal: "RTN 0801-2019-004512", telefono: "2772-1040" }),
    );
    await banco_.pagina.close();
    const { pagina, problemas } = await enModoImpresion(banco, "impreso-autorizacion", html, Math.round((215.9 - 32) * MM));
    assert.equal(await pagina.title(), "Autorización de administración del equipo financiado");
    await pagina.screenshot({ path: join(CARPETA, "impreso-autorizacion.png"), fullPage: true });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("el marco de impresión no corre guiones, imprime a los 150 ms y se va una sola vez", async () => {
    const { pagina, problemas } = await abrirBanco(banco, { reloj: true });
    const pagina_ = `<!doctype html><p>Recibo</p><script>parent.__corrio = "guion"</script><img src="/no-existe.png" onerror="parent.__corrio = 'imagen'">`;
    const marco = pagina.locator("iframe");

    async function imprimir() {
      await pagina.evaluate((html) => {
        window.__impreso = 0;
        window.__piezas.imprimir(html);
        const el = document.querySelector("iframe");
        // Watches the frame's print from outside, as the user's dialog would appear.
        el.addEventListener("load", () => el.contentWindow.addEventListener("beforeprint", () => window.__impreso++));
      }, pagina_);
      await pagina.waitForFunction(() => document.querySelector("iframe")?.contentDocument?.readyState === "complete");
    }

    await imprimir();
    assert.equal(await marco.getAttribute("sandbox"), "allow-same-origin allow-modals");
    assert.equal(await marco.getAttribute("aria-hidden"), "true");
    await pagina.clock.runFor(149);
    assert.equal(await pagina.evaluate(() => window.__impreso), 0);
    await pagina.clock.runFor(1);
    await pagina.waitForFunction(() => window.__impreso === 1);
    assert.equal(await pagina.evaluate(() => window.__corrio ?? null), null);
    // Headless Chromium never reports the dialog's end: the frame waits its minute.
    await pagina.clock.runFor(59_000);
    assert.equal(await marco.count(), 1);
    await pagina.clock.runFor(1_000);
    assert.equal(await marco.count(), 0);

    // When the end is reported, half a second later.
    await imprimir();
    await pagina.clock.runFor(150);
    await pagina.waitForFunction(() => window.__impreso === 1);
    await pagina.evaluate(() => document.querySelector("iframe").contentWindow.dispatchEvent(new Event("afterprint")));
    await pagina.clock.runFor(499);
    assert.equal(await marco.count(), 1);
    await pagina.clock.runFor(1);
    assert.equal(await marco.count(), 0);
    assert.equal(await pagina.evaluate(() => window.__corrio ?? null), null);
    // The browser itself says why nothing ran.
    const bloqueados = problemas.filter((p) => p.includes("Blocked script execution in 'about:srcdoc'"));
    assert.ok(bloqueados.length >= 2, problemas.join("\n"));
    assert.deepEqual(problemas.filter((p) => !bloqueados.includes(p)), []);
    await pagina.close();
  });
});
