// The list pieces in a real Chromium, where rows have real geometry: moving
// between rows scrolls the list and its shade follows, and a row's menu opens
// below its button or, near the window's foot, above it, inside the window.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoDePruebas, faltaDist, servirPropio } from "./banco.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");

const ALTO_ITEM = 32;

async function abrirPiezas(banco, filas, alto) {
  const { pagina, problemas } = await banco.chromium.nuevaPagina();
  await pagina.setViewportSize({ width: 1100, height: 720 });
  await pagina.goto(`${banco.servidor.origen}/banco/`);
  await pagina.waitForSelector("body[data-listo]", { state: "attached" });
  await pagina.evaluate(async () => {
    await window.__banco.piezas();
  });
  await pagina.evaluate(([n, h]) => window.__piezas.montarTabla(n, h), [filas, alto]);
  await pagina.getByRole("grid", { name: "Créditos" }).waitFor();
  return { pagina, problemas };
}

const filaActiva = (pagina) =>
  pagina.evaluate(() => document.activeElement?.closest("[role=row]")?.getAttribute("aria-rowindex") ?? null);
const hechos = (pagina) => pagina.evaluate(() => window.__piezas.hechos());
const hayMas = (pagina) => pagina.locator(".tabla").evaluate((e) => e.classList.contains("hay-mas"));

describe("las piezas de las listas en Chromium", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  it("la tabla: clic abre, las teclas mueven de fila y desplazan, la sombra sigue al desplazamiento", async () => {
    const { pagina, problemas } = await abrirPiezas(banco, 30, 420);
    const grilla = pagina.getByRole("grid", { name: "Créditos" });
    assert.equal(await grilla.getAttribute("aria-rowcount"), "31");
    assert.equal(await hayMas(pagina), true);

    await grilla.getByRole("row").nth(1).click({ position: { x: 120, y: 20 } });
    assert.deepEqual(await hechos(pagina), ["abrir c1"]);
    assert.equal(await filaActiva(pagina), "2");

    for (const [tecla, fila] of [["ArrowDown", "3"], ["PageDown", "9"], ["ArrowUp", "8"], ["End", "31"]]) {
      await pagina.keyboard.press(tecla);
      assert.equal(await filaActiva(pagina), fila, tecla);
    }
    // The last row came into view, so nothing lies below any more.
    await pagina.waitForFunction(() => !document.querySelector(".tabla").classList.contains("hay-mas"));
    const visible = await pagina.evaluate(() => {
      const caja = document.querySelector(".tabla-cuerpo").getBoundingClientRect();
      const fila = document.activeElement.getBoundingClientRect();
      return fila.top >= caja.top && fila.bottom <= caja.bottom + 1;
    });
    assert.equal(visible, true);
    assert.equal(await pagina.locator('[role=row][tabindex="0"]').count(), 1);

    await pagina.keyboard.press("Home");
    await pagina.waitForFunction(() => document.querySelector(".tabla").classList.contains("hay-mas"));
    await pagina.keyboard.press("Enter");
    assert.deepEqual(await hechos(pagina), ["abrir c1", "abrir c1"]);

    // Enter on a button in the row is that button's, and opens nothing.
    await pagina.getByRole("button", { name: "Cobrar" }).first().focus();
    await pagina.keyboard.press("Enter");
    assert.deepEqual(await hechos(pagina), ["abrir c1", "abrir c1", "cobrar c1"]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("el menú de la fila se abre abajo del botón, o arriba cerca del pie de la ventana, siempre adentro", async () => {
    const { pagina, problemas } = await abrirPiezas(banco, 30, 720);
    const medir = (boton) =>
      pagina.evaluate(async (b) => {
        const elemento = document.querySelector("[role=menu]");
        // Measured where it rests, once its entry has played.
        await Promise.all(elemento.getAnimations().map((a) => a.finished));
        const menu = elemento.getBoundingClientRect();
        return { menu: { top: menu.top, bottom: menu.bottom, right: menu.right, alto: menu.height }, boton: b, alto: innerHeight };
      }, boton);

    async function abrirMenu(indice) {
      const boton = pagina.getByRole("button", { name: `Más acciones de Cliente ${indice}`, exact: true });
      await boton.scrollIntoViewIfNeeded();
      const caja = await boton.boundingBox();
      await pagina.mouse.move(caja.x + caja.width / 2, caja.y + caja.height / 2);
      await pagina.mouse.down();
      await pagina.mouse.up();
      await pagina.getByRole("menu", { name: `Más acciones de Cliente ${indice}`, exact: true }).waitFor();
      return { top: caja.y, bottom: caja.y + caja.height, right: caja.x + caja.width };
    }

    const arriba = await abrirMenu(1);
    const abajo = await medir(arriba);
    // Four items of 32 px and 8 px of padding: what the placement counts on.
    assert.ok(Math.abs(abajo.menu.alto - (4 * ALTO_ITEM + 8)) <= 1, `alto ${abajo.menu.alto}`);
    assert.ok(Math.abs(abajo.menu.top - (arriba.bottom + 4)) <= 1, JSON.stringify(abajo));
    assert.ok(Math.abs(abajo.menu.right - arriba.right) <= 1, JSON.stringify(abajo));
    // The disabled item is skipped by the arrows and says why.
    assert.equal(await pagina.evaluate(() => document.activeElement.textContent), "Anotar gestión");
    await pagina.keyboard.press("ArrowDown");
    await pagina.keyboard.press("ArrowDown");
    assert.equal(await pagina.evaluate(() => document.activeElement.textContent), "Imprimir contrato");
    assert.equal(
      await pagina.getByRole("menuitem", { name: "Liberar el equipo" }).getAttribute("title"),
      "Liberar un equipo lo hace un administrador.",
    );
    await pagina.keyboard.press("Escape");
    await pagina.getByRole("menu").waitFor({ state: "detached" });
    assert.equal(await pagina.evaluate(() => document.activeElement.getAttribute("aria-label")), "Más acciones de Cliente 1");

    // A row near the window's foot: the menu would pass the edge, so it opens above.
    const ultimaVisible = await pagina.evaluate(() => {
      const botones = [...document.querySelectorAll(".boton-menu")];
      const dentro = botones.filter((b) => b.getBoundingClientRect().bottom < innerHeight - 8);
      return Number(dentro.at(-1).getAttribute("aria-label").split(" ").at(-1));
    });
    const cerca = await abrirMenu(ultimaVisible);
    const medido = await medir(cerca);
    assert.ok(cerca.bottom + 4 * ALTO_ITEM + 8 > medido.alto - 12, "el botón tiene que estar cerca del pie");
    assert.ok(Math.abs(medido.menu.bottom - (cerca.top - 4)) <= 1, JSON.stringify(medido));
    assert.ok(medido.menu.top >= 0 && medido.menu.bottom <= medido.alto, JSON.stringify(medido));
    await pagina.screenshot({ path: join(CARPETA, "piezas-tabla-menu.png") });

    // Choosing an item runs it and never opens the row.
    await pagina.getByRole("menuitem", { name: "Anotar gestión" }).click();
    await pagina.getByRole("menu").waitFor({ state: "detached" });
    assert.deepEqual(await hechos(pagina), [`gestion c${ultimaVisible}`]);

    // Any scroll closes an open menu.
    await abrirMenu(2);
    await pagina.locator(".tabla-cuerpo").evaluate((e) => e.scrollBy(0, 40));
    await pagina.getByRole("menu").waitFor({ state: "detached" });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
