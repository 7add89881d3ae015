// The browser road in Chromium: what the page's own requests carry to a real
// server. Our small server's log witnesses it now; the stand-in back end's
// request log does the same for a real sign-in once MORVASTA_SERVIDOR names it.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { abrirChromium, faltaDist, faltaServidor, prepararWeb, servirConServidor, servirPropio } from "./banco.mjs";

async function abrirBanco(chromium, origen) {
  const { pagina, problemas } = await chromium.nuevaPagina();
  await pagina.goto(`${origen}/banco/`);
  await pagina.waitForSelector("body[data-listo]", { state: "attached" });
  return { pagina, problemas };
}

describe("el camino del navegador", { skip: faltaDist() ?? false }, () => {
  let web, chromium;
  before(async () => {
    web = await prepararWeb();
    chromium = await abrirChromium();
  });
  after(async () => {
    await chromium?.cerrar();
    web?.borrar();
  });

  it("pedirApi manda X-Morvasta, las galletas de la sesión y Content-Type solo con cuerpo", async () => {
    const servidor = await servirPropio(web.web);
    try {
      const { pagina, problemas } = await abrirBanco(chromium, servidor.origen);
      assert.equal(await pagina.evaluate(() => window.__banco.esEscritorio()), false);
      await pagina.evaluate(() => fetch("/__prueba/galleta"));
      const respuestas = await pagina.evaluate(async () => [
        await window.__banco.pedirApi("/api/prueba/eco?q=a+b"),
        await window.__banco.pedirApi("/api/prueba/eco", "PATCH", { notas: null }),
      ]);
      assert.deepEqual(respuestas, [
        { valor: { metodo: "GET", objetivo: "/api/prueba/eco?q=a+b" } },
        { valor: { metodo: "PATCH", objetivo: "/api/prueba/eco" } },
      ]);
      const [lectura, escritura] = servidor.pedidos;
      assert.equal(servidor.pedidos.length, 2);
      for (const pedido of [lectura, escritura]) {
        assert.equal(pedido.cabeceras["x-morvasta"], "1");
        assert.equal(pedido.cabeceras.cookie, "morvasta_sesion=prueba-123");
        assert.equal(pedido.cabeceras.authorization, undefined);
      }
      assert.equal(lectura.cabeceras["content-type"], undefined);
      assert.equal(lectura.cuerpo, "");
      assert.equal(escritura.cabeceras["content-type"], "application/json");
      assert.equal(escritura.cuerpo, '{"notas":null}');
      assert.deepEqual(problemas, []);
      await pagina.close();
    } finally {
      await servidor.cerrar();
    }
  });

  it("sin servidor del otro lado es sin-conexion y no queda nada colgado", async () => {
    const servidor = await servirPropio(web.web);
    const { pagina } = await abrirBanco(chromium, servidor.origen);
    await servidor.cerrar();
    const r = await pagina.evaluate(() => window.__banco.pedirApi("/api/negocio", "POST", {}));
    assert.equal(r.error.tipo, "sin-conexion");
    assert.equal(r.error.estadoHttp, null);
    await pagina.close();
  });

  describe("contra el servidor de prueba", { skip: faltaServidor() ?? false }, () => {
    let servidor;
    before(async () => {
      servidor = await servirConServidor(web.web);
    });
    after(async () => {
      await servidor?.cerrar();
    });

    it("la interfaz que sirve carga sin errores en la consola", async () => {
      const { pagina, problemas } = await chromium.nuevaPagina();
      await pagina.goto(`${servidor.origen}/`, { waitUntil: "networkidle" });
      await pagina.getByRole("heading", { name: "Morvasta" }).waitFor();
      assert.deepEqual(problemas, []);
      await pagina.close();
    });

    it("entrar y pedir /api/auth/yo: la cabecera y la galleta llegan, y el registro lo atestigua", async () => {
      await fetch(`${servidor.origen}/__prueba/pedidos`, { method: "DELETE" });
      const { pagina, problemas } = await abrirBanco(chromium, servidor.origen);
      const [entrada, yo] = await pagina.evaluate(async () => [
        await window.__banco.pedirApi("/api/auth/entrar", "POST", {
          correo: "duena@demo.example",
          clave: "demo-1234",
          tipo: "web",
        }),
        await window.__banco.pedirApi("/api/auth/yo"),
      ]);
      assert.equal(entrada.error, undefined, JSON.stringify(entrada));
      // The session travels only as the cookie: no token reaches the page.
      assert.equal(entrada.valor.token, undefined);
      assert.equal(yo.valor.usuario.correo, "duena@demo.example");
      assert.equal(yo.valor.token, undefined);

      const registro = await (await fetch(`${servidor.origen}/__prueba/pedidos`)).json();
      const texto = JSON.stringify(registro).toLowerCase();
      assert.match(texto, /\/api\/auth\/yo/);
      assert.match(texto, /"x-morvasta":"1"/);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  });
});
