// The set-up guide and its phone drawings in Chromium: every halo lies over
// the element it marks, on windows of every height; the guide opens from the
// window for a phone of each skin (a picture of each goes to
// build/capturas/) and moves on by itself when the cable shows a step done.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { dibujarPantalla } from "../scripts/dibujos/generar.mjs";
import { RAIZ, bancoDePruebas, esperarElAviso, faltaDist, servirPropio } from "./banco.mjs";
import { SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");

// A phone of each skin, with the frame its model gets and the name the
// window gives it.
const TELEFONOS = [
  ["android", "Google", "Pixel 8a", "14", "pixel", "Google Pixel 8a"],
  ["oneui6", "samsung", "SM-A525M", "13", "samsung-galaxy-a-alta", "samsung SM-A525M"],
  ["oneui7", "samsung", "SM-S931B", "15", "samsung-galaxy-s", "samsung SM-S931B"],
  ["hyperos", "Xiaomi", "Redmi 13C", "14", "xiaomi-redmi-c", "Xiaomi Redmi 13C"],
  ["myux", "motorola", "moto g54 5G", "14", "motorola", "motorola moto g54 5G"],
  ["hios", "TECNO", "TECNO SPARK 20", "13", "transsion", "TECNO SPARK 20"],
  ["emui", "HUAWEI", "nova 9", "12", "generico-agujero", "HUAWEI nova 9"],
  ["magicos", "HONOR", "X8b", "14", "generico-agujero", "HONOR X8b"],
  ["alcatel", "TCL", "Alcatel 1V", "13", "generico-gota", "TCL Alcatel 1V"],
  ["myos", "ZTE", "Blade A75", "14", "generico-agujero", "ZTE Blade A75"],
  ["blu", "BLU", "G73", "13", "generico-gota", "BLU G73"],
  ["nokia", "HMD Global", "Nokia XR20", "13", "generico-agujero", "HMD Global Nokia XR20"],
];

const MUESTRA = ["01-ajustes", "05-opciones-desarrollador", "07-permitir-depuracion", "09-cuentas", "oobe-google"];
const PRIMERA_DE = { hyperos: "oobe-bienvenida", oneui6: "oobe-red-movil", oneui7: "oobe-modo-pantalla", emui: "oobe-cuenta-marca", magicos: "oobe-fecha-hora" };

function telefono(fabricante, modelo, versionAndroid) {
  return {
    serial: `S-${modelo.replace(/\W/g, "")}`, estado: "device", fabricante, modelo, versionAndroid, situacion: "listo",
    problema: "", queHacer: "", segundosAsi: 30, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
    actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 80, duplicado: false,
  };
}

const HECHO = { visible: true, estado: "device", autorizado: true, setupTerminado: true, modoArchivos: true, instalarViaUsb: true, depuracionSeguridad: true, cuentas: 0 };
// The first-run assistant done, debugging not yet on: the guide opens on Settings.
const EN_AJUSTES = { visible: false, estado: "", autorizado: false, setupTerminado: true, modoArchivos: null, instalarViaUsb: null, depuracionSeguridad: null, cuentas: null };

const desescapar = (t) => t.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"').replace(/&amp;/g, "&");

const dentro = (a, b, margen) =>
  a.left >= b.left - margen && a.top >= b.top - margen && a.right <= b.right + margen && a.bottom <= b.bottom + margen;

describe("los dibujos del teléfono en Chromium", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  it("cada halo cae sobre lo que marca, en ventanas de 2340, 2400, 2424 y 2460 píxeles", async () => {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.goto(`${banco.servidor.origen}/banco/`);
    await pagina.waitForFunction(() => document.body.dataset.listo === "1");
    let revisados = 0;
    for (const [capa, , , , marco] of TELEFONOS) {
      for (const pantalla of [...MUESTRA, PRIMERA_DE[capa] ?? "oobe-idioma"]) {
        const { svg, objetivos, testigos } = dibujarPantalla(capa, pantalla);
        await pagina.evaluate((p) => window.__banco.mostrarMaqueta(p), { marco, capa, pantalla, ancho: 320, repeticiones: 7 });
        // This screen is in when its texts are, in order.
        const textos = [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => desescapar(m[1]));
        await pagina.waitForFunction(
          ([esperados, halos]) =>
            [...document.querySelectorAll(".pantalla-svg text")].map((t) => t.textContent).join("\n") === esperados &&
            document.querySelectorAll(".halo").length === halos,
          [textos.join("\n"), objetivos.length],
        );
        const medidas = await pagina.evaluate(() => {
          const caja = (e) => e.getBoundingClientRect().toJSON();
          // Each halo in the drawing's own units: where the screen's
          // coordinates put it, whatever the window's proportions.
          const inversa = document.querySelector(".pantalla-svg svg").getScreenCTM().inverse();
          const enDibujo = (e) => {
            const r = e.getBoundingClientRect();
            const a = new DOMPoint(r.left, r.top).matrixTransform(inversa);
            const b = new DOMPoint(r.right, r.bottom).matrixTransform(inversa);
            return { x: a.x, y: a.y, ancho: b.x - a.x, alto: b.y - a.y };
          };
          return {
            enDibujo: [...document.querySelectorAll(".halo")].map(enDibujo),
            ventana: caja(document.querySelector(".telefono-ventana")),
            halos: [...document.querySelectorAll(".halo")].map(caja),
            textos: [...document.querySelectorAll(".pantalla-svg text")].map((t) => ({ texto: t.textContent, caja: caja(t) })),
            dedo: document.querySelector(".halo .dedo")?.textContent ?? null,
          };
        });
        const donde = `${capa}/${pantalla}`;
        assert.equal(medidas.dedo, objetivos.length > 0 ? "7×" : null, donde);
        medidas.halos.forEach((halo, i) => {
          assert.ok(dentro(halo, medidas.ventana, 1), `${donde}: el halo ${i} se sale de la pantalla`);
          const o = objetivos[i];
          const esperado = [o.x * 1080, o.y * 2400, o.ancho * 1080, o.alto * 2400];
          const visto = medidas.enDibujo[i];
          [visto.x, visto.y, visto.ancho, visto.alto].forEach((v, k) =>
            assert.ok(Math.abs(v - esperado[k]) <= (k % 2 === 0 ? 4 : 10), `${donde}: el halo ${i} está en ${JSON.stringify(visto)}, no en ${esperado}`),
          );
          if (testigos[i] === null) return;
          const marcados = medidas.textos.filter((t) => t.texto === testigos[i]);
          assert.ok(marcados.length > 0, `${donde}: no se dibujó «${testigos[i]}»`);
          assert.ok(
            marcados.some((t) => dentro(t.caja, halo, 2)),
            `${donde}: «${testigos[i]}» no queda bajo su halo ${JSON.stringify(halo)}: ${JSON.stringify(marcados.map((t) => t.caja))}`,
          );
          revisados++;
        });
      }
    }
    assert.ok(revisados > TELEFONOS.length * MUESTRA.length, `solo ${revisados} halos revisados`);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  async function abrirGuia(tel, respuesta, nombre) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    const cable = { respuesta };
    const guion = {
      ...hostDeSesion({ guardada: SESION_CENTRO }).guion,
      listar_telefonos: () => [tel],
      estado_asistente: () => cable.respuesta,
    };
    const host = await instalarPuenteFalso(pagina, { guion });
    await pagina.goto(`${banco.servidor.origen}/`);
    // The phone on the cable pops its detection dialog; the guide starts from there.
    const aviso = pagina.getByRole("dialog", { name: nombre, exact: true });
    await aviso.getByLabel("¿Cómo querés identificar este equipo?").fill("María López");
    await aviso.getByLabel("El cliente firmó la autorización de bloqueo").check();
    await aviso.getByRole("button", { name: "Comenzar configuración" }).click();
    await pagina.getByRole("region", { name: "Configurar equipo" }).waitFor();
    return { pagina, problemas, host, cable };
  }

  for (const [capa, fabricante, modelo, version, , nombre] of TELEFONOS) {
    it(`la guía de ${capa} abre en Ajustes y muestra su pantalla`, async () => {
      const { pagina, problemas } = await abrirGuia(telefono(fabricante, modelo, version), EN_AJUSTES, nombre);
      // The first answer places the guide on the first step inside Settings.
      await pagina.locator(".paso-contenido h2").filter({ hasText: /Ajustes|Configuración/ }).waitFor();
      await pagina.getByRole("button", { name: "Siguiente" }).click();
      await pagina.locator(".pantalla-svg svg").waitFor();
      await pagina.locator(".halo").first().waitFor();
      await pagina.evaluate(() => document.fonts.ready);
      await pagina.screenshot({ path: join(CARPETA, `asistente-${capa}.png`) });
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }

  it("la cabecera de la guía deja aire a los dos lados de su barra", async () => {
    const { pagina, problemas } = await abrirGuia(telefono("samsung", "SM-A525M", "13"), EN_AJUSTES, "samsung SM-A525M");
    const [antes, despues] = await pagina.locator(".asistente-cabecera .ruta").evaluate((ruta) => {
      const caja = (nodo) => {
        const rango = document.createRange();
        rango.selectNodeContents(nodo);
        return rango.getBoundingClientRect();
      };
      const [morvasta, barra, configurar] = [...ruta.childNodes].filter((n) => n.textContent.trim() !== "").map(caja);
      return [barra.left - morvasta.right, configurar.left - barra.right];
    });
    assert.ok(antes >= 4 && despues >= 4, `«Morvasta / Configurar equipo» con ${antes} y ${despues} px alrededor de la barra`);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("cuando el cable muestra el paso hecho, lo dice y pasa solo al primero que falta", async () => {
    const { pagina, problemas, host, cable } = await abrirGuia(telefono("samsung", "SM-A525M", "13"), EN_AJUSTES, "samsung SM-A525M");
    const titulo = pagina.locator(".paso-contenido h2");
    await titulo.filter({ hasText: "Agarrá el teléfono y abrí Ajustes" }).waitFor();
    cable.respuesta = { ...HECHO, modoArchivos: false };
    // Said for a moment only, as the guide moves on.
    await esperarElAviso(pagina, "Listo, lo detectamos desde el cable. Pasando al siguiente paso…");
    // Every step the answer shows done is skipped; the automatic blocker is never checked.
    await titulo.filter({ hasText: "Apagá el «Bloqueador automático»" }).waitFor();
    assert.equal(await pagina.getByText(/^Paso \d+ de \d+$/).textContent(), "Paso 20 de 23");
    assert.ok(host.de("estado_asistente").every((a) => a.serial === "S-SMA525M"));
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
