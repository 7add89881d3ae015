// The credit side's main road in the real window, against the stand-in's
// demo portfolio through the real host: the demo owner finds a client in
// "Clientes", opens a credit in mora from the client's file, records a
// payment and sees its receipt; from "Cobros" opens another late credit
// from today's agenda and pays it on its screen, the amount typed through the
// X server over the suggested one; exports this month's payments, which
// the program saves into the Downloads folder of a home of the test's own;
// then makes a new sale from "Cobros" with the plan the back end simulates;
// and, by keyboard, saves a new client with Enter inside a new sale, then
// leaves that sale and the import with Escape. With keys typed through the
// X server: Enter twice in "+ Cliente nuevo", the second before the save's
// answer or after it, keeps the client saved once and chosen, the keyboard on
// in the sale; a client chosen from the results sends the keyboard on to the
// article; Escape empties a search that has text, from its box or a result,
// and closes "+ Cliente nuevo", keeping the sale, and leaves it from elsewhere; while the
// sale is being created Escape and the header's "Cancelar" wait, and once the
// clerk went elsewhere by the sections the answer opens nothing over what
// they started since, the credit made once.
// Usage: node ventana_cobros.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { abrirCreditoDesdeCobros } from "./credito_desde_cobros.mjs";
import { ESPERA_MS, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);

function xdotool(...args) {
  const r = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(r.status, 0, `xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

// Polls the stand-in's record of what it was asked until `condicion` holds.
async function hasta(condicion, que) {
  for (const fin = Date.now() + ESPERA_MS; !(await condicion()); ) {
    assert.ok(Date.now() < fin, `never: ${que}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";

const escena = await prepararEscena(servidor, telefono);
try {
  const { hogar } = escena;
  const api = await escena.api(DUENA, CLAVE);
  const [credito] = (await api("/api/creditos?estado=EN_MORA")).items;
  assert.ok(credito, "the demo portfolio has a credit in mora");

  // Downloads is the home's own, whatever the machine running the test says.
  delete process.env.XDG_DOWNLOAD_DIR;
  const sesion = await escena.abrir(programa);

  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsarEn = (xpath) => sesion.pulsarEn("xpath", xpath);
  const pulsar = (texto) => pulsarEn(`//button[normalize-space()='${texto}']`);
  const esperarTexto = (texto) =>
    sesion.esperarA(`() => document.body.textContent.includes(${JSON.stringify(texto)})`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", DUENA);
  await escribir("input[autocomplete=current-password]", CLAVE);
  await pulsar("Entrar");
  await sesion.esperarA(() => document.querySelector(".barra-estado")?.textContent.includes("Conectado con el servidor"));
  // The simulated phone on the cable pops its detection dialog; "Ahora no"
  // leaves the window to this test.
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion") !== null, 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => document.querySelector(".velo") === null);

  // Keys typed by the clerk go through the X server, as a person's do. The page
  // notes each key it gets, so a check runs once the keys arrived and what
  // they set off was drawn (two frames and a turn of the loop), never after
  // a fixed wait.
  const [ventanaX] = xdotool("search", "--onlyvisible", "--name", "Morvasta").split("\n").filter(Boolean);
  xdotool("windowfocus", "--sync", ventanaX);
  await sesion.guion(`window.__teclasVistas = []; window.addEventListener("keydown", (e) => window.__teclasVistas.push(e.key), true);`);
  const asentar = () =>
    sesion.pedir("POST", "/execute/async", { script: "const fin = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(fin)));", args: [] });
  const teclear = async (...teclas) => {
    await sesion.guion("window.__teclasVistas = []");
    xdotool("key", "--delay", "150", ...teclas);
    await sesion.esperarA(`() => window.__teclasVistas.length >= ${teclas.length}`);
    await asentar();
  };
  // Text typed key by key, as a clerk types it: done once the page got
  // every one of its keys (a capital's Shift aside).
  const teclearTexto = async (texto) => {
    await sesion.guion("window.__teclasVistas = []");
    xdotool("type", "--delay", "150", texto);
    await sesion.esperarA(`() => window.__teclasVistas.filter((k) => k !== "Shift").join("") === ${JSON.stringify(texto)}`);
    await asentar();
  };

  // A silent phone with an order waiting comes back while its credit is on
  // screen: the card follows the order to the phone's answer with nobody
  // leaving the screen. Which credit holds that phone changes with the day
  // the demo portfolio is seeded on.
  const silencioso = (await api("/api/devices")).find((e) => e.credito !== null && e.stale && e.desiredState !== e.reportedState);
  assert.ok(silencioso, "the demo has a silent phone on a credit with an order waiting");
  const enEspera = await api(`/api/creditos/${silencioso.credito.id}`);
  const chipDelEquipo = (texto) =>
    sesion.esperarA(`() => document.querySelector("section.pantalla-credito section[aria-label='Equipo'] .chip")?.textContent === ${JSON.stringify(texto)}`);
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await abrirCreditoDesdeCobros(sesion, api, enEspera.codigo);
  await esperarTexto(`${enEspera.codigo} · ${enEspera.cliente.nombre}`);
  await chipDelEquipo("Orden en espera");
  const vuelve = await fetch(`${escena.origen}/__prueba/equipos/${silencioso.id}/telefono`, { method: "PUT", body: JSON.stringify({ silencio: false }) });
  assert.ok(vuelve.ok, `the phone back on the air: ${vuelve.status}`);
  await chipDelEquipo("Restringido");
  await capturar("ventana-real-credito-orden-aplicada.png");
  const aplicado = (await api("/api/devices")).find((e) => e.id === silencioso.id);
  assert.deepEqual([aplicado.desiredState, aplicado.reportedState], ["RESTRICTED", "RESTRICTED"]);

  // The client, found by name in "Clientes"; their file; the credit in mora.
  await pulsar("Clientes");
  await escribir("input[type=search]", credito.cliente.nombre);
  await esperarTexto(`para «${credito.cliente.nombre}»`);
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cliente-nombre') and normalize-space()=${JSON.stringify(credito.cliente.nombre)}]`);
  await esperarTexto("Debe en total");
  await capturar("ventana-real-cliente.png");
  await pulsarEn(`//button[contains(@class,'credito-tarjeta') and .//span[normalize-space()='${credito.codigo}']]`);
  await esperarTexto(`${credito.codigo} · ${credito.cliente.nombre}`);
  await pulsar("Registrar pago");
  await esperarTexto("¿Cuánto pagó?");
  await pulsarEn("//button[starts-with(normalize-space(), 'Registrar L')]");
  await esperarTexto("Pago registrado");
  const recibo = await sesion.guion(`return document.querySelector(".marca-bien")?.textContent ?? ""`);
  assert.match(recibo, /^Recibo R-\d{6}$/);
  await capturar("ventana-real-pago.png");
  const pagos = (await api(`/api/creditos/${credito.id}`)).pagos;
  assert.equal(`Recibo ${pagos.at(-1).recibo}`, recibo);
  await pulsar("Listo");

  // From "Cobros": today's agenda, another late credit opened from its row
  // and paid on the credit's own screen.
  const agenda = await api("/api/reportes/agenda");
  const otro = agenda.atrasados.find((c) => c.id !== credito.id && c.estadoCobro === "EN_MORA");
  assert.ok(otro, "today's agenda has another credit in mora");
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await capturar("ventana-real-cobros.png");
  await pulsarEn(`//div[@role='row']//div[contains(@class,'cobro-dato') and starts-with(normalize-space(), '${otro.codigo} · ')]`);
  await esperarTexto(`${otro.codigo} · ${otro.cliente.nombre}`);
  await esperarTexto("Plan de cuotas");
  const antes = (await api(`/api/creditos/${otro.id}`)).pagos.length;
  await pulsar("Registrar pago");
  // The amount the clerk types as the dialog opens replaces the suggested
  // one, and Enter registers it.
  await sesion.esperarA(() => document.activeElement?.labels?.[0]?.textContent.trim() === "¿Cuánto pagó?");
  await teclearTexto("123.45");
  assert.equal(await sesion.guion(`return document.activeElement.value`), "123.45", "the amount typed over the suggestion");
  await teclear("Return");
  await esperarTexto("Pago registrado");
  await pulsar("Listo");
  await sesion.esperarA(`() => document.querySelectorAll("section[aria-label='Pagos'] tbody tr").length === ${antes + 1}`);
  await capturar("ventana-real-credito.png");
  const pagosDelOtro = (await api(`/api/creditos/${otro.id}`)).pagos;
  assert.deepEqual([pagosDelOtro.length, pagosDelOtro.at(-1).monto], [antes + 1, 12345]);

  // This month's payments, saved by the program into Downloads.
  await pulsar("Cobros");
  await pulsar("Reportes");
  await esperarTexto("Por cobrar");
  await pulsar("Exportar");
  const hoy = (await api("/api/reportes/resumen")).hoy;
  const desde = `${hoy.slice(0, 8)}01`;
  const nombre = desde === hoy ? `morvasta-pagos-${hoy}.csv` : `morvasta-pagos-${desde}-a-${hoy}.csv`;
  await esperarTexto(nombre);
  await pulsarEn("//section[@aria-label='Pagos']//button[normalize-space()='Guardar en Descargas']");
  const descargas = join(hogar, "Downloads");
  await esperarTexto(`Listo. Quedó en ${join(descargas, nombre)}.`);
  await capturar("ventana-real-exportar.png");
  assert.deepEqual(readdirSync(descargas), [nombre]);
  const [cabecera, ...filas] = readFileSync(join(descargas, nombre), "utf8").replace(/^\uFEFF/, "").split("\r\n").filter(Boolean);
  assert.equal(cabecera.split(",")[0], "recibo");
  assert.ok(filas.some((f) => f.startsWith(pagos.at(-1).recibo + ",")), "today's payment is in the file");
  for (const fila of filas) {
    const fecha = fila.split(",")[1];
    assert.ok(fecha >= desde && fecha <= hoy, fecha);
  }

  // A new sale from "Cobros": a client found by name, the plan simulated by
  // the back end, then the credit it made, opened on its own screen.
  const [cliente] = (await api("/api/clientes")).items;
  const cuantos = (await api("/api/creditos")).totales.cantidad;
  const campo = (etiqueta) =>
    `//section[@aria-label='Nueva venta al crédito']//*[@id=//section[@aria-label='Nueva venta al crédito']//label[normalize-space()=${JSON.stringify(etiqueta)}]/@for]`;
  const escribirEnCampo = (etiqueta, texto) => sesion.escribirEn("xpath", campo(etiqueta), texto);
  await pulsar("Cobros");
  await esperarTexto("créditos para atender");
  await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
  await esperarTexto("Buscar un cliente");
  // The name goes in as one change, so only one search answers: typed key by
  // key on a busy machine, a search for part of the name can answer first and
  // its buttons go away under the click when the whole name's search starts.
  // It goes in again whenever the field does not hold it: once, on a loaded
  // machine, the field was found empty after it had been set.
  const encontrado = `//div[@aria-label='Clientes encontrados']//button[.//strong[normalize-space()=${JSON.stringify(cliente.nombre)}]]`;
  const buscarEnLaVenta = (texto, aparece) =>
    sesion.esperarA(
      `() => {
         const buscar = (x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
         const campo = buscar(${JSON.stringify(campo("Buscar un cliente"))});
         if (campo !== null && campo.value !== ${JSON.stringify(texto)}) {
           Object.getOwnPropertyDescriptor(Object.getPrototypeOf(campo), "value").set.call(campo, ${JSON.stringify(texto)});
           campo.dispatchEvent(new Event("input", { bubbles: true }));
         }
         return buscar(${JSON.stringify(aparece)}) !== null;
       }`,
    );
  await buscarEnLaVenta(cliente.nombre, encontrado);
  await pulsarEn(encontrado);
  await sesion.esperarA(`() => document.querySelector(".cliente-elegido strong")?.textContent === ${JSON.stringify(cliente.nombre)}`);
  await escribirEnCampo("¿Qué se vendió?", "Samsung Galaxy A15 128 GB");
  await escribirEnCampo("Precio", "3000");
  await escribirEnCampo("Prima", "500");
  await escribirEnCampo("Cuotas", "10");
  await pulsarEn("//div[@role='radiogroup' and @aria-label='Cargo por financiar']//button[normalize-space()='Tasa']");
  await escribirEnCampo("Tasa sobre lo financiado (%)", "10");
  await sesion.esperarA(
    () => document.querySelector("section[aria-label='Vista previa del plan'] p")?.textContent.startsWith("10 cuotas semanales de "),
  );
  await sesion.guion(`document.querySelector("section[aria-label='Vista previa del plan']").scrollIntoView({ block: "center" })`);
  await capturar("ventana-real-nueva-venta.png");
  await pulsar("Crear el crédito");
  await sesion.esperarA(() => document.querySelector("section.pantalla-credito[aria-label^='Crédito '] section[aria-label='Plan de cuotas']") !== null);
  await capturar("ventana-real-credito-nuevo.png");
  const codigo = (await sesion.guion(`return document.querySelector("section.pantalla-credito").getAttribute("aria-label")`)).replace("Crédito ", "");
  assert.equal((await api("/api/creditos")).totales.cantidad, cuantos + 1);
  const [hallado] = (await api(`/api/creditos?q=${encodeURIComponent(codigo)}`)).items;
  const nuevo = await api(`/api/creditos/${hallado.id}`);
  assert.deepEqual(
    [nuevo.cliente.id, nuevo.articulo, nuevo.numeroCuotas, nuevo.financiado, nuevo.cargoFinanciamiento],
    [cliente.id, "Samsung Galaxy A15 128 GB", 10, 250000, 25000],
  );

  // The keyboard in the new sale and the import. Enter in the new client's
  // fields saves that client, not the half-typed sale; Escape, which the way
  // back announces, leaves either screen without a question.
  {
    const ESCAPE = "\uE00C";
    const ENTER = "\uE007";
    const NOMBRE = "Zoila Ventana";
    const ventas = (await api("/api/creditos")).totales.cantidad;
    const volver = (seccion, texto) => `//section[@aria-label='${seccion}']//header//button[normalize-space()='${texto}']`;
    const tooltip = (xpath) =>
      sesion.guion(`return document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.title`, xpath);
    await pulsar("Cobros");
    await esperarTexto("créditos para atender");
    await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
    await esperarTexto("Buscar un cliente");
    assert.equal(await tooltip(volver("Nueva venta al crédito", "Cancelar")), "Escape");
    await escribirEnCampo("Buscar un cliente", NOMBRE);
    await esperarTexto(`Ningún cliente coincide con «${NOMBRE}».`);
    await pulsar("+ Cliente nuevo");
    const enElNuevo = (etiqueta) => `//div[@aria-label='Cliente nuevo']//input[@id=//div[@aria-label='Cliente nuevo']//label[normalize-space()='${etiqueta}']/@for]`;
    await sesion.esperarA(`() => document.activeElement?.value === ${JSON.stringify(NOMBRE)}`);
    await sesion.escribirEn("xpath", enElNuevo("Teléfono"), `9999-5555${ENTER}`);
    await sesion.esperarA(`() => document.querySelector(".cliente-elegido strong")?.textContent === ${JSON.stringify(NOMBRE)}`);
    await capturar("ventana-real-venta-cliente-con-enter.png");
    assert.equal(await sesion.guion(`return document.querySelectorAll("[aria-invalid=true]").length`), 0, "the sale was checked as if sent");
    const { items: hallados } = await api(`/api/clientes?q=${encodeURIComponent(NOMBRE)}`);
    assert.deepEqual(hallados.map((c) => [c.nombre, c.telefono]), [[NOMBRE, "9999-5555"]]);

    await escribirEnCampo("¿Qué se vendió?", `Moto G${ESCAPE}`);
    await esperarTexto("créditos para atender");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    await pulsar("Importar cartera");
    await sesion.esperarA(() => document.querySelector("textarea[aria-label='Contenido del CSV']") !== null);
    assert.equal(await tooltip(volver("Importar cartera", "Volver")), "Escape");
    await sesion.escribirEn("css selector", "textarea[aria-label='Contenido del CSV']", `cliente,articulo${ESCAPE}`);
    await esperarTexto("créditos para atender");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    // What the sale shows, or null once the window left it.
    const laVenta = () =>
      sesion.guion(`
        const venta = document.querySelector("section[aria-label='Nueva venta al crédito']");
        if (venta === null) return null;
        const campo = (etiqueta) => [...venta.querySelectorAll("label")].find((l) => l.textContent.trim() === etiqueta)?.control ?? null;
        const foco = document.activeElement;
        const boton = (texto) => [...venta.querySelectorAll("button")].find((b) => b.textContent.trim() === texto) ?? null;
        return {
          elegido: venta.querySelector(".cliente-elegido strong")?.textContent ?? null,
          busqueda: campo("Buscar un cliente")?.value ?? null,
          encontrados: venta.querySelector("[aria-label='Clientes encontrados']") !== null,
          clienteNuevo: venta.querySelector("[aria-label='Cliente nuevo']") !== null,
          articulo: campo("¿Qué se vendió?")?.value ?? null,
          precio: campo("Precio")?.value ?? null,
          foco: foco?.labels?.[0]?.textContent.trim() ?? foco?.textContent.trim() ?? null,
          creando: boton("Creando…") !== null,
          cancelarApagado: venta.querySelector("header.cabecera-migas button[title='Escape']")?.disabled ?? null,
        };`);
    const partes = (venta, ...claves) => venta && Object.fromEntries(claves.map((c) => [c, venta[c]]));
    const abrirVenta = async () => {
      await pulsar("Cobros");
      await esperarTexto("créditos para atender");
      await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
      await esperarTexto("Buscar un cliente");
    };
    const ninguno = (texto) => `//div[@aria-label='Clientes encontrados']//p[normalize-space()=${JSON.stringify(`Ningún cliente coincide con «${texto}».`)}]`;
    const enviosA = async (ruta) =>
      (await (await fetch(`${escena.origen}/__prueba/pedidos`)).json()).filter((p) => p.metodo === "POST" && p.objetivo === ruta).length;
    // The page's requests of `metodo` to `ruta` (any query) go out through
    // the host and the stand-in at once, and their answers are handed to the
    // page only when the answered function says so: the page waits on them
    // for as long as the test's steps take, and no program timer runs against
    // them meanwhile. The release answers the last held answer's envelope
    // ({ok, valor}).
    const retener = async (ruta, metodo = "POST") => {
      await sesion.guion(
        `const manejador = window.webkit.messageHandlers.morvasta;
         const [ruta, metodo, enviar, leer] = [arguments[0], arguments[1], manejador.postMessage.bind(manejador), JSON.parse];
         let soltar;
         const suelta = new Promise((listo) => (soltar = listo));
         window.__retenida = { enviada: false, soltar, entregadas: [] };
         manejador.postMessage = (texto) => {
           const respuesta = enviar(texto);
           const { op, nombre, args } = leer(texto);
           if (op !== "invocar" || nombre !== "peticion_api" || args.metodo !== metodo || args.ruta.split("?")[0] !== ruta) return respuesta;
           const entregada = respuesta.then((sobre) => suelta.then(() => sobre));
           window.__retenida.entregadas.push(entregada);
           window.__retenida.enviada = true;
           return entregada;
         };`,
        ruta,
        metodo,
      );
      // Released only once the page sent one, and then at once.
      return async () => {
        await sesion.esperarA(() => window.__retenida.enviada);
        return JSON.parse(
          await sesion.pedir("POST", "/execute/async", {
            script: `const fin = arguments[0];
                     delete window.webkit.messageHandlers.morvasta.postMessage;
                     window.__retenida.soltar();
                     Promise.all(window.__retenida.entregadas).then((sobres) => fin(sobres.at(-1)));`,
            args: [],
          }),
        );
      };
    };

    // Enter twice in "+ Cliente nuevo": the second one, wherever it lands
    // against the save's answer, neither drops the saved client (by pressing
    // "Cambiar") nor saves it again; the keyboard goes on in the sale.
    const dobles = [
      ["seguidos", "Zoila Seguida", "9999-7001", () => teclear("Return", "Return")],
      ["el segundo con el cliente ya elegido", "Zoila Elegida", "9999-7002", async () => {
        await teclear("Return");
        await sesion.esperarA(() => document.querySelector(".cliente-elegido strong") !== null);
        await teclear("Return");
      }],
      ["el segundo mientras se guarda", "Zoila Guardando", "9999-7003", async () => {
        const soltar = await retener("/api/clientes");
        await teclear("Return");
        await esperarTexto("Guardando…");
        await teclear("Return");
        await soltar();
      }],
    ];
    for (const [como, nombre, telefono, enter] of dobles) {
      await abrirVenta();
      await buscarEnLaVenta(nombre, ninguno(nombre));
      await pulsar("+ Cliente nuevo");
      await sesion.esperarA(`() => document.activeElement?.value === ${JSON.stringify(nombre)}`);
      await sesion.escribirEn("xpath", enElNuevo("Teléfono"), telefono);
      await enter();
      await sesion.esperarA(() => document.querySelector("[aria-label='Cliente nuevo']") === null);
      await asentar();
      assert.deepEqual(partes(await laVenta(), "elegido", "busqueda", "foco"), { elegido: nombre, busqueda: null, foco: "¿Qué se vendió?" }, `Enter dos veces, ${como}`);
      const { items } = await api(`/api/clientes?q=${encodeURIComponent(nombre)}`);
      assert.deepEqual(items.map((c) => [c.nombre, c.telefono]), [[nombre, telefono]], `Enter dos veces, ${como}: saved once`);
    }
    await capturar("ventana-real-venta-cliente-con-dos-enter.png");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    // A client chosen from the results, by keyboard or by click: the
    // keyboard goes on to the article, so what is typed at once (the space
    // in "Samsung A15", a second Enter) never presses "Cambiar".
    const alBuscador = () =>
      sesion.guion(`document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.focus()`, campo("Buscar un cliente"));
    const elecciones = [
      ["con Tab y Enter, y otro Enter", () => teclear("Tab", "Return", "Return"), ""],
      ["con Tab y Enter, y el artículo enseguida", () => teclear("Tab", "Return"), "Samsung A15"],
      ["con un clic, y el artículo enseguida", () => pulsarEn(encontrado), "Samsung A15"],
    ];
    for (const [como, elegir, articulo] of elecciones) {
      await abrirVenta();
      await buscarEnLaVenta(cliente.nombre, encontrado);
      await alBuscador();
      await elegir();
      if (articulo !== "") await teclearTexto(articulo);
      assert.deepEqual(
        partes(await laVenta(), "elegido", "busqueda", "articulo"),
        { elegido: cliente.nombre, busqueda: null, articulo },
        `a client chosen ${como}`,
      );
      if (articulo !== "") assert.equal((await laVenta()).foco, "¿Qué se vendió?", `a client chosen ${como}`);
    }
    await capturar("ventana-real-venta-cliente-elegido.png");
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    // Typed on with Tab at once: the keyboard reaches a client of the list
    // shown, and the search for the longer text (held at the stand-in) keeps
    // that list, marked busy, and the keyboard on it; the answer still holds
    // that client, so Return chooses it and the article gets what follows.
    {
      const NOMBRE_PROPIO = "Glenda Ventana Ruiz";
      const { token } = await (
        await fetch(`${escena.origen}/api/auth/entrar`, {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
          body: JSON.stringify({ correo: DUENA, clave: CLAVE, tipo: "escritorio" }),
        })
      ).json();
      const alta = await fetch(`${escena.origen}/api/clientes`, {
        method: "POST",
        headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json", "X-Morvasta": "1" },
        body: JSON.stringify({ nombre: NOMBRE_PROPIO, telefono: "9999-6262" }),
      });
      assert.equal(alta.status, 201, "a client of the test's own that the longer text finds");
      const buscadoYa = async (q) =>
        (await (await fetch(`${escena.origen}/__prueba/pedidos`)).json()).some(
          (p) => p.metodo === "GET" && p.objetivo.startsWith("/api/clientes?") && new URL(p.objetivo, escena.origen).searchParams.get("q") === q,
        );
      const contestada = `() => document.querySelector(".resultados-cliente:not([aria-busy='true']) .resultado-cliente") !== null`;
      await abrirVenta();
      await alBuscador();
      await teclearTexto("Glen");
      await hasta(() => buscadoYa("Glen"), "the search for the first part asked");
      await sesion.esperarA(contestada);
      const soltarLaBusqueda = await retener("/api/clientes", "GET");
      await teclear("d", "a", "Tab");
      await sesion.esperarA(() => {
        const grupo = document.querySelector(".resultados-cliente");
        return grupo?.getAttribute("aria-busy") === "true" || grupo?.textContent === "Buscando…";
      });
      const mientras = await sesion.guion(
        `return { ocupada: document.querySelector(".resultados-cliente")?.getAttribute("aria-busy") ?? null,
                  foco: document.activeElement?.closest(".resultado-cliente")?.querySelector("strong")?.textContent ?? null };`,
      );
      await sesion.captura(join("capturas", "ventana-real-venta-buscando-de-nuevo.png"));
      await soltarLaBusqueda();
      assert.equal(mientras.ocupada, "true", "the list shown stays, marked busy, while the longer text is searched");
      assert.match(mientras.foco ?? "", /^Glenda /, "Tab reached a client of the list shown and keeps it");
      await sesion.esperarA(contestada);
      await teclear("Return");
      await teclearTexto("Samsung A15");
      assert.deepEqual(
        partes(await laVenta(), "elegido", "busqueda", "articulo", "foco"),
        { elegido: mientras.foco, busqueda: null, articulo: "Samsung A15", foco: "¿Qué se vendió?" },
        "a client kept through the new answer, chosen with Return",
      );
    }

    // Escape on a found client belongs to the search: it empties it and puts
    // the keyboard back in its box; what the sale holds stays.
    await abrirVenta();
    await escribirEnCampo("¿Qué se vendió?", "Moto E");
    await escribirEnCampo("Precio", "2500");
    await buscarEnLaVenta(cliente.nombre, encontrado);
    await alBuscador();
    await teclear("Tab");
    assert.equal(await sesion.guion(`return document.activeElement?.closest("[aria-label='Clientes encontrados']") !== null`), true, "Tab reaches the found client");
    await teclear("Escape");
    assert.deepEqual(
      partes(await laVenta(), "elegido", "busqueda", "encontrados", "articulo", "precio", "foco"),
      { elegido: null, busqueda: "", encontrados: false, articulo: "Moto E", precio: "2500", foco: "Buscar un cliente" },
      "Escape on a found client",
    );

    // Escape is first the part's that holds it: it empties a search that has
    // text and closes "+ Cliente nuevo", and only elsewhere leaves the sale.
    await abrirVenta();
    await escribirEnCampo("¿Qué se vendió?", "Moto E");
    await buscarEnLaVenta(cliente.nombre, encontrado);
    await sesion.guion(`document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.focus()`, campo("Buscar un cliente"));
    await teclear("Escape");
    const quieta = { articulo: "Moto E", foco: "Buscar un cliente", clienteNuevo: false };
    const mirar = ["articulo", "foco", "clienteNuevo", "busqueda", "encontrados"];
    assert.deepEqual(partes(await laVenta(), ...mirar), { ...quieta, busqueda: "", encontrados: false }, "Escape in a search with results");
    const NADIE = "Nadie Conocido";
    await buscarEnLaVenta(NADIE, ninguno(NADIE));
    await pulsar("+ Cliente nuevo");
    await sesion.esperarA(`() => document.activeElement?.value === ${JSON.stringify(NADIE)}`);
    await teclear("Escape");
    assert.deepEqual(partes(await laVenta(), ...mirar), { ...quieta, busqueda: NADIE, encontrados: true }, "Escape in the new client's form");
    await teclear("Escape");
    assert.deepEqual(partes(await laVenta(), ...mirar), { ...quieta, busqueda: "", encontrados: false }, "Escape in a search with none found");
    await teclear("Escape");
    await esperarTexto("créditos para atender");
    assert.equal(await laVenta(), null, "Escape in the empty search leaves the sale");
    await abrirVenta();
    await escribirEnCampo("¿Qué se vendió?", "Moto G");
    await teclear("Escape");
    await esperarTexto("créditos para atender");
    assert.equal(await laVenta(), null, "Escape in the sale's fields leaves it");
    assert.deepEqual((await api(`/api/clientes?q=${encodeURIComponent(NADIE)}`)).items, []);
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas);

    // While the sale is being created its way back waits; leaving by the
    // sections is still possible, and the answer then opens nothing over what
    // was started since.
    const RETENIDA = "Venta retenida en la ventana";
    const OTRA = "Búsqueda mientras tanto";
    await abrirVenta();
    await buscarEnLaVenta(cliente.nombre, encontrado);
    await pulsarEn(encontrado);
    await sesion.esperarA(`() => document.querySelector(".cliente-elegido strong")?.textContent === ${JSON.stringify(cliente.nombre)}`);
    await escribirEnCampo("¿Qué se vendió?", RETENIDA);
    await escribirEnCampo("Precio", "3000");
    await escribirEnCampo("Cuotas", "10");
    const creados = await enviosA("/api/creditos");
    const soltarLaVenta = await retener("/api/creditos");
    await pulsar("Crear el crédito");
    await esperarTexto("Creando…");
    await teclear("Escape");
    const creando = { articulo: RETENIDA, creando: true, cancelarApagado: true };
    assert.deepEqual(partes(await laVenta(), "articulo", "creando", "cancelarApagado"), creando, "Escape while the sale is being created");
    await pulsarEn(volver("Nueva venta al crédito", "Cancelar"));
    await asentar();
    assert.deepEqual(partes(await laVenta(), "articulo", "creando", "cancelarApagado"), creando, "the header's Cancelar while the sale is being created");
    await capturar("ventana-real-venta-creando.png");
    const buscarCliente = "section[aria-label='Clientes'] input[type=search]";
    await pulsarEn("//*[@role='navigation' and @aria-label='Secciones']//button[normalize-space()='Clientes']");
    await escribir(buscarCliente, OTRA);
    const { ok, valor } = await soltarLaVenta();
    assert.ok(ok && valor.estado === 201 && valor.cuerpo.includes(RETENIDA), "the page got the created credit");
    await asentar();
    await capturar("ventana-real-venta-tras-la-respuesta.png");
    assert.deepEqual(
      [
        await sesion.guion(`return document.querySelector(arguments[0])?.value ?? null`, buscarCliente),
        await sesion.guion(`return document.querySelector("section.pantalla-credito") !== null`),
      ],
      [OTRA, false],
      "the created credit's answer left what was opened since as it was",
    );
    assert.equal(await enviosA("/api/creditos"), creados + 1);
    assert.equal((await api("/api/creditos")).totales.cantidad, ventas + 1);
  }
  console.log("ok");
} finally {
  await escena.cerrar();
}
