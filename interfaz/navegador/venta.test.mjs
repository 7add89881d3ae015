// The new sale by keyboard in the browser, against the stand-in's demo shop:
// the focus starts in the client search, where Enter and the arrows do
// nothing of their own (the whole form is never sent, nothing is picked, the
// sale stays open) and a match is picked with a click, which sends the
// keyboard on to the article. A new client made on
// the spot takes the keyboard in its first field, Enter in its fields saves
// it and not the sale, and a sale created leaves it on the new credit's
// screen.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { bancoConServidor, clienteDeApi, escribirEntrada, faltaDist, faltaServidor, hasta } from "./banco.mjs";

const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";

describe("la venta nueva por teclado", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();

  const enfocado = (localizador) => localizador.evaluate((el) => el === document.activeElement);

  // Signed in, the new sale open with the focus in the client search (given
  // once the form has drawn: a busy machine may show the box a moment
  // before); the sales the page sends go to `enviados`.
  async function abrirVenta() {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1180, height: 760 });
    const enviados = [];
    pagina.on("request", (r) => r.method() === "POST" && new URL(r.url()).pathname === "/api/creditos" && enviados.push(r.url()));
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, DUENA, CLAVE);
    await pagina.getByText("Conectado con el servidor").waitFor();
    await pagina.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
    await pagina.getByRole("button", { name: "Nueva venta al crédito" }).first().click();
    const buscador = pagina.getByLabel("Buscar un cliente");
    await buscador.waitFor();
    await pagina.waitForFunction((el) => el === document.activeElement, await buscador.elementHandle());
    return { pagina, problemas, buscador, enviados };
  }

  it("en el buscador, Enter y las flechas no eligen, no mandan ni cierran la venta; un clic elige", async () => {
    const api = await clienteDeApi(banco.servidor.origen, DUENA, CLAVE);
    // A full name that finds one client.
    const { items } = await api("/api/clientes");
    let unico = null;
    for (const c of items) {
      if ((await api(`/api/clientes?q=${encodeURIComponent(c.nombre)}`)).items.length === 1) {
        unico = c;
        break;
      }
    }
    assert.ok(unico, "the demo shop has a client to search");

    const { pagina, problemas, buscador, enviados } = await abrirVenta();
    // All at once: typed key by key, a slow machine may show the matches of
    // a first part of the name, which the full name's search then replaces.
    await buscador.fill(unico.nombre);
    await pagina.waitForFunction(() => document.querySelectorAll(".resultados-cliente .resultado-cliente").length === 1);
    for (const tecla of ["Enter", "ArrowDown", "Enter", "ArrowUp"]) await pagina.keyboard.press(tecla);
    assert.ok(await enfocado(buscador), "the focus stays in the search");
    assert.equal(await buscador.inputValue(), unico.nombre);
    assert.equal(await pagina.locator(".cliente-elegido").count(), 0, "no client was picked");
    assert.equal(await pagina.locator("[aria-invalid=true]").count(), 0, "no field was checked as if the form had been sent");
    // Still on the sale: its match is there to click.
    await pagina.getByRole("group", { name: "Clientes encontrados" }).getByRole("button").click();
    await pagina.locator(".cliente-elegido strong").filter({ hasText: unico.nombre }).waitFor();
    assert.ok(await enfocado(pagina.getByLabel("¿Qué se vendió?")), "the keyboard goes on to the article");
    assert.deepEqual(enviados, []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("escribir más y Tab enseguida: el cliente alcanzado conserva el teclado mientras la lista busca de nuevo, Enter lo elige y el artículo se escribe", async () => {
    // One client of the test's own that the longer text still finds.
    const api = await clienteDeApi(banco.servidor.origen, DUENA, CLAVE);
    await api("/api/clientes", { nombre: "Glenda Teclado Ruiz", telefono: "9999-6161" });
    const { pagina, problemas, enviados } = await abrirVenta();
    const respuestaA = (q) => pagina.waitForResponse((r) => new URL(r.url()).searchParams.get("q") === q);
    const lista = pagina.locator(".resultados-cliente");
    const contestada = pagina.locator(".resultados-cliente:not([aria-busy='true']) .resultado-cliente").first();

    const primera = respuestaA("Glen");
    await pagina.keyboard.type("Glen");
    await primera;
    await contestada.waitFor();
    // The longer text's search waits at the stand-in until released.
    await banco.servidor.control("fallas", "POST", { metodo: "GET", ruta: "/api/clientes", veces: 2, retener: true });
    const segunda = respuestaA("Glenda");
    await pagina.keyboard.type("da");
    await pagina.keyboard.press("Tab");
    // Released only once the stand-in holds it: a release sent before would miss it.
    await hasta(async () => (await banco.servidor.control("pedidos")).some((p) => p.objetivo === "/api/clientes?q=Glenda"), "the search held at the stand-in");
    await pagina.waitForFunction(() => {
      const grupo = document.querySelector(".resultados-cliente");
      return grupo?.getAttribute("aria-busy") === "true" || grupo?.textContent === "Buscando…";
    });
    const conElTeclado = await pagina.evaluate(() => document.activeElement?.closest(".resultado-cliente")?.querySelector("strong")?.textContent ?? null);
    assert.equal(await lista.getAttribute("aria-busy"), "true", "the list is marked busy while it searches");
    assert.match(conElTeclado ?? "", /^Glenda /, "Tab reached a client of the list shown");

    await banco.servidor.control("soltar", "POST");
    await segunda;
    await contestada.waitFor();
    await pagina.keyboard.press("Enter");
    await pagina.keyboard.type("Samsung A15");
    await pagina.locator(".cliente-elegido strong").filter({ hasText: conElTeclado }).waitFor();
    assert.equal(await pagina.getByLabel("¿Qué se vendió?").inputValue(), "Samsung A15");
    await banco.servidor.control("fallas", "DELETE");
    assert.deepEqual(enviados, []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("«+ Cliente nuevo» con Enter deja escribir en su primer campo, y «Crear el crédito» lleva el foco a la ficha nueva", async () => {
    const { pagina, problemas, buscador } = await abrirVenta();

    await buscador.fill("Zoila Teclado");
    await pagina.getByText("Ningún cliente coincide con «Zoila Teclado».").waitFor();
    await pagina.keyboard.press("Tab");
    assert.ok(await enfocado(pagina.getByRole("button", { name: "+ Cliente nuevo" })));
    await pagina.keyboard.press("Enter");
    const nuevo = pagina.getByRole("group", { name: "Cliente nuevo" });
    const nombre = nuevo.getByLabel("Nombre completo");
    await pagina.waitForFunction((el) => el === document.activeElement, await nombre.elementHandle());
    // What is typed next lands in the form, not on the page.
    await pagina.keyboard.type(" Ruiz");
    await pagina.keyboard.press("Tab");
    await pagina.keyboard.type("9999-8888");
    assert.equal(await nombre.inputValue(), "Zoila Teclado Ruiz");
    assert.equal(await nuevo.getByLabel("Teléfono").inputValue(), "9999-8888");
    await nuevo.getByRole("button", { name: "Guardar cliente" }).focus();
    await pagina.keyboard.press("Enter");
    await pagina.locator(".cliente-elegido strong").filter({ hasText: "Zoila Teclado Ruiz" }).waitFor();

    const formulario = pagina.getByRole("region", { name: "Nueva venta al crédito" });
    await formulario.getByLabel("¿Qué se vendió?").fill("Samsung Galaxy A15 128 GB");
    await formulario.getByLabel("Precio").fill("3000");
    const cuotas = formulario.getByRole("region", { name: "El plan" }).getByLabel("Cuotas");
    await cuotas.fill("10");
    await cuotas.press("Enter");
    const ficha = pagina.getByRole("region", { name: /^Crédito C-\d+$/ });
    await ficha.getByRole("heading", { level: 1 }).filter({ hasText: "Zoila Teclado Ruiz" }).waitFor();
    await pagina.waitForFunction(() => document.activeElement?.matches(".pantalla-credito h1") === true);
    // The next Tab goes on inside the new credit's screen.
    await pagina.keyboard.press("Tab");
    assert.ok(await ficha.evaluate((el) => el.contains(document.activeElement)));
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("Enter en el teléfono del cliente nuevo guarda ese cliente y lo elige; la venta ni se manda ni se revisa", async () => {
    const { pagina, problemas, buscador, enviados } = await abrirVenta();
    await buscador.fill("Zoila Enter");
    await pagina.getByText("Ningún cliente coincide con «Zoila Enter».").waitFor();
    await pagina.getByRole("button", { name: "+ Cliente nuevo" }).click();
    const telefono = pagina.getByRole("group", { name: "Cliente nuevo" }).getByLabel("Teléfono");
    await telefono.fill("9999-7777");
    await telefono.press("Enter");
    await pagina.locator(".cliente-elegido strong").filter({ hasText: "Zoila Enter" }).waitFor();
    assert.equal(await pagina.locator("[aria-invalid=true]").count(), 0, "no field was checked as if the sale had been sent");
    assert.deepEqual(enviados, []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
