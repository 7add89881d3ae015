// The built interface in a real Chromium: it loads clean under the page policy,
// its fonts come from /fuentes/, reduced motion is honoured, and the width
// breakpoints narrow only their own layouts.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { bancoDePruebas, faltaDist, servir } from "./banco.mjs";

const falta = faltaDist();

describe("la interfaz en Chromium", { skip: falta ?? false }, () => {
  const banco = bancoDePruebas(servir);

  it("carga sin errores en la consola, con la política de la página y nosniff", async () => {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    const respuesta = await pagina.goto(`${banco.servidor.origen}/`, { waitUntil: "networkidle" });
    await pagina.locator(".barra-titulo").getByText("Morvasta", { exact: true }).waitFor();
    assert.match(await pagina.title(), /Morvasta$/);
    // A plain browser has no window buttons to offer.
    assert.equal(await pagina.getByRole("button", { name: "Cerrar", exact: true }).count(), 0);
    const cabeceras = respuesta.headers();
    assert.match(cabeceras["content-security-policy"], /default-src 'self'; script-src 'self';/);
    assert.match(cabeceras["content-security-policy"], /frame-ancestors 'none'/);
    assert.equal(cabeceras["x-content-type-options"], "nosniff");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("las cinco caras cargan desde /fuentes/", async () => {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    const fuentes = [];
    pagina.on("response", (r) => {
      const url = new URL(r.url());
      if (url.pathname.endsWith(".woff2")) fuentes.push([url.pathname, r.status(), r.headers()["content-type"]]);
    });
    await pagina.goto(`${banco.servidor.origen}/`, { waitUntil: "networkidle" });
    const caras = ['400 16px "IBM Plex Sans"', '500 16px "IBM Plex Sans"', '600 16px "IBM Plex Sans"', '400 16px "IBM Plex Mono"', '500 16px "IBM Plex Mono"'];
    const cargadas = await pagina.evaluate(async (lista) => {
      const resultados = await Promise.all(lista.map((c) => document.fonts.load(c)));
      return resultados.map((r, i) => r.length === 1 && document.fonts.check(lista[i]));
    }, caras);
    assert.deepEqual(cargadas, [true, true, true, true, true]);
    assert.deepEqual(
      fuentes.map(([camino]) => camino).sort(),
      [
        "/fuentes/ibm-plex-mono-latin-400-normal.woff2",
        "/fuentes/ibm-plex-mono-latin-500-normal.woff2",
        "/fuentes/ibm-plex-sans-latin-400-normal.woff2",
        "/fuentes/ibm-plex-sans-latin-500-normal.woff2",
        "/fuentes/ibm-plex-sans-latin-600-normal.woff2",
      ],
    );
    for (const [camino, estado, tipo] of fuentes) {
      assert.equal(estado, 200, camino);
      assert.equal(tipo, "font/woff2", camino);
    }
    assert.equal(await pagina.evaluate(() => getComputedStyle(document.body).fontFamily.split(",")[0]), '"IBM Plex Sans"');
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  // Elements with the sheet's own classes, measured as the browser draws them.
  async function medir(pagina) {
    return pagina.evaluate(() => {
      const raiz = document.getElementById("raiz");
      const crear = (padre, clases, etiqueta = "span") => {
        const el = document.createElement(etiqueta);
        el.className = clases;
        padre.append(el);
        return el;
      };
      const rueda = crear(raiz, "rueda");
      const chip = crear(raiz, "chip en-transito");
      const punto = crear(chip, "chip-punto");
      const barra = crear(raiz, "actualizacion-barra", "div");
      barra.style.width = "200px";
      const relleno = crear(barra, "actualizacion-relleno sin-total", "div");
      const campo = crear(raiz, "", "input");
      const halo = crear(raiz, "halo");
      const anillo = crear(raiz, "anillo");
      const e = (el, pseudo) => getComputedStyle(el, pseudo);
      return {
        rueda: [e(rueda).animationName, e(rueda).animationDuration, e(rueda).animationIterationCount],
        // Only small indicators move without end; the tap target's halo and
        // the success rings play once.
        halo: [e(halo, "::after").animationName, e(halo, "::after").animationIterationCount],
        anillo: [e(anillo).animationName, e(anillo).animationIterationCount],
        // A pulsing dot's opacity is only fixed when nothing moves.
        punto: [e(punto).animationName, matchMedia("(prefers-reduced-motion: reduce)").matches ? e(punto).opacity : "-"],
        relleno: [e(relleno).animationName, e(relleno).opacity, e(relleno).width],
        seleccion: [e(document.body).userSelect, e(campo).userSelect],
      };
    });
  }

  for (const [movimiento, esperado] of [
    [
      "reduce",
      {
        rueda: ["girar", "1e-05s", "1"],
        halo: ["expandir", "1"],
        anillo: ["anillar", "1"],
        punto: ["none", "1"],
        relleno: ["none", "0.5", "200px"],
        seleccion: ["none", "text"],
      },
    ],
    [
      "no-preference",
      {
        rueda: ["girar", "0.72s", "infinite"],
        halo: ["expandir", "1"],
        anillo: ["anillar", "1"],
        punto: ["latido", "-"],
        relleno: ["actualizacion-vaiven", "1", "60px"],
        seleccion: ["none", "text"],
      },
    ],
  ]) {
    it(`movimiento ${movimiento}: lo que se mueve y lo que queda quieto`, async () => {
      const { pagina, problemas } = await banco.chromium.nuevaPagina();
      await pagina.emulateMedia({ reducedMotion: movimiento });
      await pagina.goto(`${banco.servidor.origen}/`, { waitUntil: "networkidle" });
      const medido = await medir(pagina);
      assert.deepEqual(medido, esperado);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }

  // Each breakpoint narrows the layouts its width names and nothing else: the
  // form rows go to one column at 700 px, the reference rows and the location
  // view keep theirs.
  for (const [ancho, esperado] of [
    [1100, { filaCampos: 2, referencia: 4, ubicacion: 2 }],
    [899, { filaCampos: 2, referencia: 4, ubicacion: 2 }],
    [700, { filaCampos: 1, referencia: 4, ubicacion: 2 }],
  ]) {
    it(`a ${ancho} px cada grilla tiene sus columnas`, async () => {
      const { pagina, problemas } = await banco.chromium.nuevaPagina();
      await pagina.setViewportSize({ width: ancho, height: 720 });
      await pagina.goto(`${banco.servidor.origen}/`, { waitUntil: "networkidle" });
      const columnas = await pagina.evaluate(() => {
        const raiz = document.getElementById("raiz");
        const contar = (clase, hijos) => {
          const el = document.createElement("div");
          el.className = clase;
          for (let i = 0; i < hijos; ++i) el.append(document.createElement("div"));
          raiz.append(el);
          return getComputedStyle(el).gridTemplateColumns.split(" ").length;
        };
        return { filaCampos: contar("fila-campos", 2), referencia: contar("referencia-campos", 4), ubicacion: contar("ubicacion-cuerpo", 2) };
      });
      assert.deepEqual(columnas, esperado);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }
});
