// The desktop road in Chromium: the page gets a fake of the host's injected
// object, whose commands answer by script or reach a real server.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { abrirChromium, faltaDist, prepararWeb, servirPropio } from "./banco.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const VERSION = { version: "2.2.0", build: "prueba", instalacion: "mor_0123456789ab", so: "Linux" };

async function hasta(condicion, que) {
  for (let i = 0; i < 400; i++) {
    if (await condicion()) return;
    await new Promise((r) => setTimeout(r, 25));
  }
  assert.fail(`no pasó: ${que}`);
}

describe("el camino del escritorio", { skip: faltaDist() ?? false }, () => {
  let web, servidor, chromium;
  before(async () => {
    web = await prepararWeb();
    servidor = await servirPropio(web.web);
    chromium = await abrirChromium();
  });
  after(async () => {
    await chromium?.cerrar();
    await servidor?.cerrar();
    web?.borrar();
  });

  it("muestra la versión del host, manda las operaciones de ventana y oye al host", async () => {
    const { pagina, problemas } = await chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, { guion: { version_del_programa: () => VERSION } });
    await pagina.goto(`${servidor.origen}/`);
    await pagina.getByText("2.2.0").waitFor();

    await pagina.getByRole("button", { name: "Minimizar" }).click();
    await pagina.getByRole("button", { name: "Cerrar" }).click();
    await pagina.getByRole("heading", { name: "Morvasta" }).dispatchEvent("mousedown", { button: 0 });
    await hasta(() => host.ventana.length === 3, "tres operaciones de ventana");
    assert.deepEqual(host.ventana, ["minimizar", "cerrar", "arrastrar"]);

    await host.emitir("sesion-vencida", null);
    await pagina.getByRole("alert").filter({ hasText: "Sesión vencida" }).waitFor();
    assert.deepEqual(host.de("version_del_programa"), [{}]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("una versión obligatoria: a los 5 s el diálogo, que no se cierra, y el avance del host", async () => {
    const { pagina } = await chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, {
      guion: {
        version_del_programa: () => VERSION,
        buscar_actualizacion: () => ({
          version: "2.3.0",
          obligatoria: true,
          novedades: [{ version: "2.3.0", fecha: "2026-12-01", notas: "Arreglos en el cobro." }],
        }),
        instalar_actualizacion: () => new Promise(() => {}),
      },
    });
    await pagina.clock.install();
    await pagina.goto(`${servidor.origen}/`);
    await pagina.getByText("2.2.0").waitFor();
    assert.deepEqual(host.de("buscar_actualizacion"), []);
    await pagina.clock.fastForward(5_000);
    const dialogo = pagina.getByRole("dialog", { name: "Hay que actualizar Morvasta" });
    await dialogo.waitFor();

    await pagina.keyboard.press("Escape");
    await pagina.mouse.click(5, 5);
    assert.ok(await dialogo.isVisible());
    await pagina.getByRole("button", { name: "Actualizar ahora" }).click();
    await hasta(() => host.de("instalar_actualizacion").length === 1, "instalar_actualizacion");
    await host.emitir("actualizacion-progreso", { bajado: 2_999_999, total: 3_000_000 });
    await pagina.getByText("Descargando, 99 %").waitFor();
    assert.equal(await dialogo.getAttribute("aria-busy"), "true");
    await pagina.close();
  });

  it("un error sin atrapar y una promesa rechazada van al diario del host", async () => {
    const { pagina } = await chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, { guion: { diario_registrar: () => null } });
    await pagina.goto(`${servidor.origen}/banco/`);
    await pagina.waitForSelector("body[data-listo]", { state: "attached" });
    await pagina.evaluate(() => window.__banco.fallarMasTarde("falla de prueba"));
    await hasta(() => host.de("diario_registrar").length === 2, "dos entradas en el diario");
    const porEvento = Object.fromEntries(host.de("diario_registrar").map((a) => [a.evento, a]));
    const error = porEvento["ventana.error"];
    assert.equal(error.nivel, "error");
    assert.equal(error.datos.mensaje, "Uncaught Error: falla de prueba");
    assert.match(error.datos.archivo, /\/banco\/assets\/index-[\w-]+\.js$/);
    assert.ok(error.datos.linea > 0 && error.datos.columna > 0);
    assert.match(error.datos.pila, /^Error: falla de prueba\n/);
    assert.deepEqual(porEvento["ventana.promesa_sin_atrapar"].datos.motivo, "rechazo: falla de prueba");
    assert.match(porEvento["ventana.promesa_sin_atrapar"].datos.pila, /^TypeError: rechazo: falla de prueba/);
    await pagina.close();
  });

  it("pedirApi pasa por peticion_api y la respuesta del servidor vuelve a la página", async () => {
    const { pagina } = await chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, { reenviarA: servidor.origen, token: "ficha-de-prueba" });
    await pagina.goto(`${servidor.origen}/banco/`);
    await pagina.waitForSelector("body[data-listo]", { state: "attached" });
    assert.equal(await pagina.evaluate(() => window.__banco.esEscritorio()), true);
    const antes = servidor.pedidos.length;
    const respuesta = await pagina.evaluate(() => window.__banco.pedirApi("/api/prueba/eco?x=1", "POST", { a: "ñ" }));
    assert.deepEqual(respuesta, { valor: { metodo: "POST", objetivo: "/api/prueba/eco?x=1" } });
    assert.deepEqual(host.de("peticion_api"), [{ ruta: "/api/prueba/eco?x=1", metodo: "POST", cuerpo: '{"a":"ñ"}' }]);
    const [pedido] = servidor.pedidos.slice(antes);
    assert.equal(pedido.cuerpo, '{"a":"ñ"}');
    assert.equal(pedido.cabeceras.authorization, "Bearer ficha-de-prueba");
    await pagina.close();
  });
});
