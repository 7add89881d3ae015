// The desktop road against the stand-in back end: the page runs with the
// host's injected object, and its session commands and API requests go
// through the program's real dispatcher (morvasta-invocar) to the server. The
// token lives in the host's configuration file and never reaches the page.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { afterEach, describe, it } from "node:test";
import { avanzarHasta, bancoConServidor, escribirEntrada, faltaDist, faltaServidor, servirConServidor } from "./banco.mjs";
import { faltaInvocar, hostConInvocar } from "./host-invocar.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CLAVE = "demo-1234";
const sha256 = (texto) => createHash("sha256").update(texto).digest("hex");

async function estadoDeYo(origen, token) {
  const r = await fetch(`${origen}/api/auth/yo`, { headers: { Authorization: `Bearer ${token}` } });
  return r.status;
}

describe(
  "el camino del escritorio contra el servidor de prueba",
  { skip: faltaDist() ?? faltaServidor() ?? faltaInvocar() ?? false },
  () => {
    const banco = bancoConServidor();
    let host;
    afterEach(() => host?.borrar());

    async function abrir(origen, { reloj = false } = {}) {
      host = hostConInvocar(origen);
      const { pagina, problemas } = await banco.chromium.nuevaPagina();
      const puente = await instalarPuenteFalso(pagina, { guion: host.guion });
      host.conEmisor(puente.emitir);
      if (reloj) await banco.instalarReloj(pagina);
      await pagina.goto(`${origen}/`);
      await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
      return { pagina, problemas, puente };
    }

    const entrar = (pagina, correo) => escribirEntrada(pagina, correo, CLAVE);

    it("entrar eligiendo negocio, cambiar de negocio y salir, con la ficha solo en el host", async () => {
      const { pagina, problemas, puente } = await abrir(banco.servidor.origen);
      await entrar(pagina, "Ambos@Demo.example");
      await pagina.getByRole("button", { name: "Tecno Crédito Santa Ana Administrador" }).click();
      await pagina.getByText("Conectado con el servidor").waitFor();
      assert.equal(await pagina.title(), "Tecno Crédito Santa Ana · Morvasta");
      assert.deepEqual(
        puente.de("iniciar_sesion").map((a) => a.negocioId),
        [null, "6650a1b2c3d4e5f601000002"],
      );
      const primera = host.configuracion().sesion.token;
      assert.ok(primera);

      // The device list went through the proxy with the saved token, as the program.
      const pedidos = await banco.servidor.control("pedidos");
      const equipos = pedidos.filter((p) => p.objetivo === "/api/devices");
      assert.ok(equipos.length >= 1);
      for (const p of equipos) {
        assert.equal(p.cabeceras.authorization, `Bearer sha256:${sha256(primera)}`);
        assert.equal(p.cabeceras["user-agent"], "Morvasta-Escritorio/2.2.0");
        assert.equal(p.cabeceras.cookie, undefined);
      }

      await pagina.getByRole("button", { name: /Tecno Crédito Santa Ana/ }).dispatchEvent("mousedown", { button: 0 });
      await pagina.getByRole("menuitemradio", { name: "Celulares La Esperanza" }).click();
      await pagina.waitForFunction(() => document.title === "Celulares La Esperanza · Morvasta");
      const segunda = host.configuracion().sesion.token;
      assert.notEqual(segunda, primera);
      assert.equal(await estadoDeYo(banco.servidor.origen, primera), 401);
      assert.equal(await estadoDeYo(banco.servidor.origen, segunda), 200);

      // A seller's settings open on "Mi cuenta", which has its own sign-out below the menu's.
      await pagina.getByRole("button", { name: "Ajustes" }).click();
      await pagina.getByRole("heading", { name: "Mi cuenta" }).waitFor();
      // Its list of open sessions is in before leaving: no request still on its way.
      await pagina.getByRole("list").getByRole("listitem").first().waitFor();
      await pagina.getByRole("button", { name: "Cerrar sesión" }).last().click();
      await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
      assert.equal(await pagina.getByLabel("Correo").inputValue(), "ambos@demo.example");
      assert.equal(host.configuracion().sesion, undefined);
      assert.equal(await estadoDeYo(banco.servidor.origen, segunda), 401);

      for (const texto of host.respuestas) {
        assert.ok(!texto.includes(primera) && !texto.includes(segunda), "a token reached the page");
      }
      assert.deepEqual(problemas, []);
      await pagina.close();
    });

    it("una sesión revocada: el host la olvida y la página vuelve a Entrar con el aviso", async () => {
      const { pagina, problemas } = await abrir(banco.servidor.origen, { reloj: true });
      await entrar(pagina, "duena@demo.example");
      await pagina.getByText("Conectado con el servidor").waitFor();
      assert.ok(host.configuracion().sesion.token);
      await banco.servidor.control("revocar", "POST", { correo: "duena@demo.example" });
      await avanzarHasta(
        pagina,
        20_000,
        pagina.getByRole("status").filter({ hasText: "Tu sesión se cerró. Entrá de nuevo para seguir: los teléfonos siguen como estaban." }),
      );
      assert.equal(await pagina.getByLabel("Correo").inputValue(), "duena@demo.example");
      assert.equal(host.configuracion().sesion, undefined);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });

    it("el servidor exige una versión más nueva: el mensaje y la banda de actualizar", async () => {
      const exigente = await servirConServidor(banco.web.web, ["--version-minima", "9.0.0"]);
      try {
        const { pagina, problemas } = await abrir(exigente.origen);
        await entrar(pagina, "duena@demo.example");
        await pagina
          .locator(".sesion-error")
          .filter({ hasText: "Hay una versión nueva de Morvasta. Descargala para seguir trabajando." })
          .waitFor();
        await pagina.getByRole("alert").filter({ hasText: "Hay una versión nueva de Morvasta" }).first().waitFor();
        assert.ok(await pagina.getByRole("button", { name: "Descargar la versión nueva" }).isVisible());
        assert.equal(host.configuracion().sesion, undefined);
        assert.deepEqual(problemas, []);
        await pagina.close();
      } finally {
        await exigente.cerrar();
      }
    });
  },
);
