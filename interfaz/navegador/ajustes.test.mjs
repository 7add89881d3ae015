// Settings against the stand-in back end on the browser road: what each role
// may open, the business's data, and the collection policy with its save that
// may run out of time. The server goes back to its seed before each test.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { bancoConServidor, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";

const CLAVE = "demo-1234";

describe("ajustes contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();

  async function entrarEnAjustes(correo, { reloj = false } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    if (reloj) await pagina.clock.install();
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, correo, CLAVE);
    await pagina.getByText("Conectado con el servidor").waitFor();
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    const menu = pagina.getByRole("navigation", { name: "Secciones de Ajustes" });
    await menu.waitFor();
    return { pagina, problemas, menu };
  }

  // What the server holds for the page's own session.
  const negocioDelServidor = (pagina) =>
    pagina.evaluate(async () => (await fetch("/api/negocio", { headers: { "X-Morvasta": "1" } })).json());

  it("cada rol ve las secciones que su permiso le da", async () => {
    const casos = [
      ["duena@demo.example", ["Negocio", "Pantalla de bloqueo", "Cobranza", "Usuarios", "Cuentas de rescate", "Mi cuenta", "Este programa"]],
      ["admin@demo.example", ["Negocio", "Pantalla de bloqueo", "Cobranza", "Usuarios", "Mi cuenta", "Este programa"]],
      ["vendedor@demo.example", ["Mi cuenta", "Este programa"]],
      ["cobrador@demo.example", ["Mi cuenta", "Este programa"]],
    ];
    for (const [correo, secciones] of casos) {
      const { pagina, problemas, menu } = await entrarEnAjustes(correo);
      assert.deepEqual(await menu.getByRole("button").allTextContents(), secciones, correo);
      assert.equal(await menu.locator("[aria-current=page]").textContent(), secciones[0], correo);
      assert.deepEqual(problemas, []);
      await pagina.close();
    }
  });

  it("cambiar el teléfono y el nombre del negocio: el servidor lo guarda y la ventana lo muestra", async () => {
    const { pagina, problemas } = await entrarEnAjustes("duena@demo.example");
    await pagina.getByLabel("Teléfono").fill(" 2233-9999 ");
    await pagina.getByLabel("Nombre del negocio").fill("Celulares   La Esperanza Centro");
    await pagina.getByRole("button", { name: "Guardar cambios" }).click();
    await pagina.getByText("Listo, quedó guardado. Los recibos nuevos ya salen con estos datos.").waitFor();
    const negocio = await negocioDelServidor(pagina);
    assert.equal(negocio.telefono, "2233-9999");
    assert.equal(negocio.nombre, "Celulares La Esperanza Centro");
    await pagina.waitForFunction(() => document.title === "Celulares La Esperanza Centro · Morvasta");
    assert.equal(await pagina.getByLabel("Teléfono").inputValue(), "2233-9999");

    // Escape leaves settings; opened again, the form starts from the saved record.
    await pagina.keyboard.press("Escape");
    await pagina.getByRole("navigation", { name: "Secciones de Ajustes" }).waitFor({ state: "detached" });
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    assert.equal(await pagina.getByLabel("Teléfono").inputValue(), "2233-9999");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la política de cobranza: se guarda en el servidor y al volver a abrir se ve", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example");
    await menu.getByRole("button", { name: "Cobranza" }).click();
    await pagina.getByLabel("Días de gracia").fill("4");
    await pagina.getByRole("radio", { name: "Porcentaje de la cuota" }).click();
    await pagina.getByLabel("Porcentaje de la cuota").fill("5,5");
    await pagina.getByRole("checkbox", { name: /Mandar un aviso al teléfono/ }).check();
    await pagina.getByRole("group", { name: "Cuándo mandar el recordatorio" }).getByRole("button", { name: "3 días antes" }).click();
    await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
    await pagina.getByText("Listo. Los créditos activos ya se recalcularon con estas reglas.").waitFor();
    const { cobranza } = await negocioDelServidor(pagina);
    assert.equal(cobranza.diasGracia, 4);
    assert.deepEqual(cobranza.mora, { tipo: "PORCENTAJE", valor: 550 });
    assert.deepEqual(cobranza.recordatorios, { activo: true, diasAntes: [3, 1, 0] });

    await menu.getByRole("button", { name: "Negocio" }).click();
    await menu.getByRole("button", { name: "Cobranza" }).click();
    assert.equal(await pagina.getByLabel("Porcentaje de la cuota").inputValue(), "5.5");
    assert.equal(await pagina.getByLabel("Días de gracia").inputValue(), "4");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un guardado sin respuesta: si llegó al servidor, revisar lo confirma", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example", { reloj: true });
    await menu.getByRole("button", { name: "Cobranza" }).click();
    // The request reaches the server, which stores it; its answer never comes back.
    let llego;
    const guardado = new Promise((listo) => (llego = listo));
    await pagina.route("**/api/negocio/cobranza", async (ruta) => {
      await ruta.fetch();
      llego();
    });
    await pagina.getByLabel("Días de gracia").fill("6");
    await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
    await guardado;
    await pagina.clock.fastForward(120_000);
    await pagina.getByRole("alert").filter({ hasText: "El servidor tardó demasiado en contestar." }).waitFor();
    await pagina.getByRole("button", { name: "Revisar si se guardó" }).click();
    await pagina.getByText(/^Sí se guardó\./).waitFor();
    assert.equal(await pagina.getByRole("button", { name: "Revisar si se guardó" }).count(), 0);
    assert.equal((await negocioDelServidor(pagina)).cobranza.diasGracia, 6);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un guardado sin respuesta que todavía no llegó: pide esperar, y revisa de nuevo cuando llega", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example", { reloj: true });
    await menu.getByRole("button", { name: "Cobranza" }).click();
    // The request is held on the way; the test lands it on the server later.
    let retenido;
    const enCamino = new Promise((listo) => (retenido = listo));
    await pagina.route("**/api/negocio/cobranza", (ruta) => retenido(ruta.request()));
    await pagina.getByLabel("Días de gracia").fill("6");
    await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
    const pedido = await enCamino;
    await pagina.clock.fastForward(120_000);
    await pagina.getByRole("alert").filter({ hasText: "El servidor tardó demasiado en contestar." }).waitFor();
    await pagina.getByRole("button", { name: "Revisar si se guardó" }).click();
    await pagina.getByRole("alert").filter({ hasText: "Todavía no aparece guardada" }).waitFor();
    assert.equal((await negocioDelServidor(pagina)).cobranza.diasGracia, 2);

    await pagina.unroute("**/api/negocio/cobranza");
    const llegada = await pagina.evaluate(
      async (cuerpo) =>
        (await fetch("/api/negocio/cobranza", { method: "PUT", headers: { "X-Morvasta": "1", "Content-Type": "application/json" }, body: cuerpo })).status,
      pedido.postData(),
    );
    assert.equal(llegada, 200);
    await pagina.getByRole("button", { name: "Revisar si se guardó" }).click();
    await pagina.getByText(/^Sí se guardó\./).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
