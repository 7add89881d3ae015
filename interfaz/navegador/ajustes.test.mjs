// Settings against the stand-in back end on the browser road: what each role
// may open, the business's data, and the collection policy with its save that
// may run out of time. The server goes back to its seed before each test.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { deflateSync } from "node:zlib";
import { RAIZ, bancoConServidor, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";

const CAPTURAS = join(RAIZ, "..", "build", "capturas");

// A real PNG drawn here: a rounded badge of two colours, 160 × 64 pixels.
function pngDePrueba() {
  const ancho = 160;
  const alto = 64;
  const crc = (datos) => {
    let c = ~0;
    for (const b of datos) {
      c ^= b;
      for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
    }
    return ~c >>> 0;
  };
  const trozo = (tipo, datos) => {
    const cuerpo = Buffer.concat([Buffer.from(tipo, "ascii"), datos]);
    const largo = Buffer.alloc(4);
    largo.writeUInt32BE(datos.length);
    const suma = Buffer.alloc(4);
    suma.writeUInt32BE(crc(cuerpo));
    return Buffer.concat([largo, cuerpo, suma]);
  };
  const cabecera = Buffer.alloc(13);
  cabecera.writeUInt32BE(ancho, 0);
  cabecera.writeUInt32BE(alto, 4);
  cabecera.set([8, 6, 0, 0, 0], 8);
  const filas = [];
  for (let y = 0; y < alto; y++) {
    filas.push(0);
    for (let x = 0; x < ancho; x++) {
      const dentro = Math.hypot(Math.max(0, Math.abs(x - 80) - 48), Math.max(0, Math.abs(y - 32) - 0)) < 30;
      const izquierda = x < 80;
      filas.push(...(dentro ? (izquierda ? [200, 40, 60, 255] : [30, 40, 60, 255]) : [0, 0, 0, 0]));
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    trozo("IHDR", cabecera),
    trozo("IDAT", deflateSync(Buffer.from(filas))),
    trozo("IEND", Buffer.alloc(0)),
  ]);
}

const CLAVE = "demo-1234";

describe("ajustes contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();
  before(() => mkdirSync(CAPTURAS, { recursive: true }));

  async function capturar(pagina, nombre, elemento) {
    // Fonts in, and a dialog's entrance finished: the picture shows the screen at rest.
    await pagina.evaluate(async () => {
      await document.fonts.ready;
      await Promise.all(document.getAnimations().map((a) => a.finished.catch(() => {})));
    });
    await (elemento ?? pagina).screenshot({ path: join(CAPTURAS, `${nombre}.png`) });
  }

  async function entrarEnAjustes(correo, { reloj = false } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    if (reloj) await banco.instalarReloj(pagina);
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

  // Saves a new grace period whose request `alPedir` handles on the way; its
  // answer never reaches the page, which gives up after its 120 s (page clock).
  async function guardarSinRespuesta(alPedir) {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example", { reloj: true });
    await menu.getByRole("button", { name: "Cobranza" }).click();
    let pedido;
    const enCamino = new Promise((listo) => (pedido = listo));
    await pagina.route("**/api/negocio/cobranza", async (ruta) => {
      await alPedir(ruta);
      pedido(ruta.request());
    });
    await pagina.getByLabel("Días de gracia").fill("6");
    await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
    const enviado = await enCamino;
    await pagina.clock.fastForward(120_000);
    await pagina.getByRole("alert").filter({ hasText: "El servidor tardó demasiado en contestar." }).waitFor();
    return { pagina, problemas, enviado };
  }

  it("un guardado sin respuesta: si llegó al servidor, revisar lo confirma", async () => {
    // The request reaches the server, which stores it.
    const { pagina, problemas } = await guardarSinRespuesta((ruta) => ruta.fetch());
    await pagina.getByRole("button", { name: "Revisar si se guardó" }).click();
    await pagina.getByText(/^Sí se guardó\./).waitFor();
    assert.equal(await pagina.getByRole("button", { name: "Revisar si se guardó" }).count(), 0);
    assert.equal((await negocioDelServidor(pagina)).cobranza.diasGracia, 6);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un guardado sin respuesta que no llegó: revisar dice que no se guardó, y se puede guardar de nuevo", async () => {
    // The request is held on the way and never reaches the server.
    const { pagina, problemas } = await guardarSinRespuesta(() => {});
    await pagina.getByRole("button", { name: "Revisar si se guardó" }).click();
    await pagina.getByRole("alert").filter({ hasText: /^No se guardó: la política sigue como estaba\. Volvé a intentar\.$/ }).waitFor();
    assert.equal(await pagina.getByRole("button", { name: "Revisar si se guardó" }).count(), 0);
    assert.equal((await negocioDelServidor(pagina)).cobranza.diasGracia, 2);

    await pagina.unroute("**/api/negocio/cobranza");
    await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
    await pagina.getByText(/^Listo\. Los créditos activos ya se recalcularon/).waitFor();
    assert.equal((await negocioDelServidor(pagina)).cobranza.diasGracia, 6);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la pantalla de bloqueo: marca, teléfonos y logo, con la vista previa y sus capturas", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example");
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await menu.getByRole("button", { name: "Pantalla de bloqueo" }).click();
    const vista = pagina.getByRole("figure", { name: "Vista previa de la pantalla de bloqueo del teléfono" });
    await vista.waitFor();

    await pagina.getByLabel("Nombre que se ve").fill("La Esperanza");
    await pagina.getByLabel("Principal", { exact: true }).fill("2e3646");
    await pagina.getByLabel("Acento", { exact: true }).fill("#d9822b");
    await pagina.getByRole("button", { name: "+ Agregar un teléfono" }).click();
    await pagina.getByLabel("Teléfono 1", { exact: true }).fill("2233-4455");
    await pagina.getByLabel("Etiqueta (opcional)").fill("Cobros");
    await pagina.getByLabel("WhatsApp (opcional)").fill("+504 9999-0000");
    await pagina.getByLabel("Dónde y cómo pagar").fill("Pagá en la tienda o por depósito a la cuenta 123-456.");
    await pagina.getByRole("checkbox", { name: /Mostrar cuánto debe/ }).check();
    assert.equal(await vista.locator(".vp-nombre").textContent(), "La Esperanza");
    assert.ok(await vista.getByText("Para reactivarlo, comunicate con La Esperanza.").isVisible());

    // The upload: a real PNG chosen through the file chooser, checked by its bytes.
    const png = pngDePrueba();
    const [selector] = await Promise.all([
      pagina.waitForEvent("filechooser"),
      pagina.getByRole("button", { name: "Subir un logo" }).click(),
    ]);
    await selector.setFiles({ name: "logo.png", mimeType: "image/png", buffer: png });
    await pagina.getByText("Logo guardado. Los teléfonos lo reciben en su próximo contacto.").waitFor();
    const logo = vista.locator("img.vp-logo");
    await logo.waitFor();
    assert.equal(await logo.evaluate((img) => img.complete && img.naturalWidth), 160);
    assert.equal(await pagina.getByRole("button", { name: "Cambiar el logo" }).count(), 1);

    await pagina.getByRole("button", { name: "Guardar cambios" }).click();
    await pagina.getByText("Listo. Los teléfonos la reciben en su próximo contacto; los apagados, cuando vuelvan a tener señal.").waitFor();
    const negocio = await negocioDelServidor(pagina);
    assert.equal(negocio.tieneLogo, true);
    assert.deepEqual(negocio.marca.telefonos, [{ etiqueta: "Cobros", numero: "2233-4455" }]);
    assert.equal(negocio.marca.colorPrimario, "#2E3646");
    assert.equal(negocio.marca.colorAcento, "#D9822B");
    const guardado = await pagina.evaluate(async () => (await fetch("/api/negocio/logo", { headers: { "X-Morvasta": "1" } })).json());
    assert.equal(guardado.datos, `data:image/png;base64,${png.toString("base64")}`);

    await capturar(pagina, "ajustes-marca");
    await pagina.setViewportSize({ width: 1100, height: 1100 });
    await capturar(pagina, "ajustes-marca-vista", vista);
    await pagina.setViewportSize({ width: 1000, height: 720 });
    await capturar(pagina, "ajustes-marca-1000");

    // Reopened, the section reads the logo back from the server.
    await menu.getByRole("button", { name: "Negocio" }).click();
    await menu.getByRole("button", { name: "Pantalla de bloqueo" }).click();
    await vista.locator("img.vp-logo").waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("capturas de negocio, cobranza y este programa", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example");
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await pagina.getByLabel("Nombre del negocio").fill("C");
    await capturar(pagina, "ajustes-negocio-error");
    // Another section with typed edits goes at once; the edits go with it.
    await menu.getByRole("button", { name: "Cobranza" }).click();
    await pagina.getByRole("radio", { name: "Porcentaje de la cuota" }).click();
    await pagina.getByLabel("Porcentaje de la cuota").fill("5,5");
    await capturar(pagina, "ajustes-cobranza");
    await menu.getByRole("button", { name: "Este programa" }).click();
    await pagina.getByText("Esta versión").waitFor();
    await capturar(pagina, "ajustes-programa");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("mi cuenta: cerrar otra sesión y cambiar la clave, que después sirve para entrar", async () => {
    const otra = await entrarEnAjustes("admin@demo.example");
    const { pagina, problemas, menu } = await entrarEnAjustes("admin@demo.example");
    await menu.getByRole("button", { name: "Mi cuenta" }).click();
    const sesiones = pagina.getByRole("list");
    await sesiones.getByRole("listitem").nth(1).waitFor();
    assert.deepEqual(await sesiones.locator(".sesion-nombre").allTextContents(), ["Navegadoresta", "Navegador"]);
    await sesiones.getByRole("button", { name: "Cerrar" }).click();
    // "Cerrando…" takes the button's place while the request runs: the row
    // itself going away is what tells that the server closed it.
    await sesiones.getByRole("listitem").nth(1).waitFor({ state: "detached" });
    assert.equal(await sesiones.getByRole("listitem").count(), 1);
    const yo = (p) => p.evaluate(async () => (await fetch("/api/auth/yo", { headers: { "X-Morvasta": "1" } })).status);
    assert.equal(await yo(otra.pagina), 401);
    await otra.pagina.close();

    await pagina.getByLabel("Clave actual").fill(CLAVE);
    await pagina.getByLabel("Clave nueva", { exact: true }).fill("otra-clave-9");
    await pagina.getByLabel("Repetí la clave nueva").fill("otra-clave-9");
    await pagina.keyboard.press("Enter");
    await pagina.getByText("Listo. Tu clave cambió y se cerraron tus otras sesiones; esta sigue abierta.").waitFor();
    assert.equal(await yo(pagina), 200);
    await pagina.getByRole("button", { name: "Cerrar sesión" }).last().click();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    await escribirEntrada(pagina, "admin@demo.example", "otra-clave-9");
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.deepEqual(problemas, []);
    assert.deepEqual(otra.problemas, []);
    await pagina.close();
  });
  it("usuarios: la dueña agrega un cobrador, que entra con la clave que le dio y ve solo lo suyo", async () => {
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example");
    await menu.getByRole("button", { name: "Usuarios" }).click();
    await pagina.getByText(/^\d+ personas activas$/).waitFor();
    await pagina.getByRole("button", { name: "Agregar una persona" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Agregar una persona" });
    await dialogo.getByLabel("Nombre").fill("Carla Cobros");
    await dialogo.getByLabel("Correo").fill("Carla.Cobros@Demo.example");
    await dialogo.getByLabel("Rol").selectOption("COBRADOR");
    await dialogo.getByRole("button", { name: "Agregar" }).click();
    const listo = pagina.getByRole("dialog", { name: "Listo, ya puede entrar" });
    const clave = await listo.locator(".clave-visible").textContent();
    assert.match(clave, /^[a-hj-km-np-z2-9]{10}$/);
    await listo.getByText("carla.cobros@demo.example").waitFor();
    await capturar(pagina, "ajustes-usuarios-creado");
    await listo.getByRole("button", { name: "Entendido" }).click();
    const fila = pagina.locator(".usuario").filter({ hasText: "carla.cobros@demo.example" });
    assert.match(await fila.locator(".usuario-ingreso").textContent(), /^Todavía no entró$/);
    assert.equal(await fila.getByRole("combobox", { name: "Rol de Carla Cobros" }).inputValue(), "COBRADOR");
    await capturar(pagina, "ajustes-usuarios");

    await pagina.getByRole("button", { name: "Cerrar sesión" }).first().click();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    await escribirEntrada(pagina, "carla.cobros@demo.example", clave);
    await pagina.getByText("Conectado con el servidor").waitFor();
    const yo = await pagina.evaluate(async () => (await fetch("/api/auth/yo", { headers: { "X-Morvasta": "1" } })).json());
    assert.deepEqual([yo.usuario.correo, yo.usuario.rol], ["carla.cobros@demo.example", "COBRADOR"]);
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    const suyo = pagina.getByRole("navigation", { name: "Secciones de Ajustes" });
    await suyo.waitFor();
    assert.deepEqual(await suyo.getByRole("button").allTextContents(), ["Mi cuenta", "Este programa"]);
    await pagina.getByText("Cobrador en Celulares La Esperanza").waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
  it("cobranza: cambiar los días de «por vencer» recalcula el estado de los créditos que ya existen", async () => {
    // The stand-in's clock held still: a credit due today turns late at the
    // businesses' midnight, which would fall between the reads compared.
    const { ahoraMs } = await banco.servidor.control("fecha");
    await banco.servidor.control("fecha", "PUT", { ahoraMs, quieto: true });
    const { pagina, problemas, menu } = await entrarEnAjustes("duena@demo.example");
    // Every credit of the business as the server holds it, page by page.
    const creditos = () =>
      pagina.evaluate(async () => {
        const todos = [];
        let cursor = "";
        do {
          const r = await (await fetch(`/api/creditos${cursor && `?cursor=${cursor}`}`, { headers: { "X-Morvasta": "1" } })).json();
          todos.push(...r.items);
          cursor = r.siguiente ?? "";
        } while (cursor);
        return todos;
      });
    const { hoy } = await negocioDelServidor(pagina);
    const dias = (fecha) => Math.round((Date.parse(fecha) - Date.parse(hoy)) / 86_400_000);
    const antes = await creditos();
    // One up to date whose next instalment is 4 to 10 days away.
    const elegido = antes.find((c) => c.estadoCobro === "AL_DIA" && c.proximoVence && dias(c.proximoVence) >= 4 && dias(c.proximoVence) <= 10);
    assert.ok(elegido, "the demo portfolio has an up-to-date credit due within 4 to 10 days");

    await menu.getByRole("button", { name: "Cobranza" }).click();
    for (const [valor, estado] of [
      ["10", "POR_VENCER"],
      ["0", "AL_DIA"],
    ]) {
      await pagina.getByLabel("Marcar «por vencer» con").fill(valor);
      await pagina.getByRole("button", { name: "Guardar y recalcular" }).click();
      await pagina.getByText("Listo. Los créditos activos ya se recalcularon con estas reglas.").waitFor();
      const ahora = await creditos();
      assert.equal(ahora.find((c) => c.id === elegido.id).estadoCobro, estado, `por vencer con ${valor} días`);
      // Only the "por vencer" mark moves: no credit in arrears changes, and with 0 days only what is due today is marked.
      assert.deepEqual(
        ahora.filter((c) => ["ATRASADO", "EN_MORA"].includes(c.estadoCobro)).map((c) => c.id).sort(),
        antes.filter((c) => ["ATRASADO", "EN_MORA"].includes(c.estadoCobro)).map((c) => c.id).sort(),
      );
      for (const c of ahora.filter((x) => x.estadoCobro === "POR_VENCER")) assert.ok(dias(c.proximoVence) <= Number(valor), c.codigo);
    }
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
