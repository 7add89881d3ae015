// The main screens in the real window at both ends of its size range, against
// the stand-in's demo shop through the real host: the window is set to
// 1024×768 and to 1920×1080 on each screen; at both sizes no text is cut
// sideways, no field one types into is stretched and none sticks out of the
// entry screens' card, measured in the page by the same functions the
// browser tests use. The first screen is "Crear mi negocio", before signing
// in, with the longest currency chosen. Some screens are measured for what
// a clerk met there: the focus a refused sale gives the client search, the
// new client's dialog with its three references, the counts of the cash
// card, the focus in the new client's dialog as its references come and
// go. At the larger size, keys typed through the X server (xdotool), as a
// person types them, never take the focus out of an open dialog: Shift+Tab
// from its first stop goes to its last and Tab from its last to its first,
// in the credit's "Registrar pago" and in the new client's dialog, where an
// Enter after that Shift+Tab acts on the dialog and keeps what was typed,
// never on the screen behind. A picture of each screen at each size goes to
// capturas/ventana-real-tamano-<pantalla>-<ancho>.png.
// Usage: node ventana_tamanos.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";

import { anchosDeCampos, anilloCortado, camposFueraDeSuTarjeta, fallasDeTamano, textosRecortados } from "../../interfaz/navegador/medidas.mjs";
import { DUENA_DEMO, muestraDeLaTienda } from "../../interfaz/navegador/tienda-demo.mjs";
import { abrirCreditoDesdeCobros } from "./credito_desde_cobros.mjs";
import { entrar, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const TAMANOS = [
  [1024, 768],
  [1920, 1080],
];
// The keyboard's way through dialogs is tried at one size only.
const ANCHO_DEL_TECLADO = 1920;

// Keys as a person types them reach the page through the X server, named as
// the window names them; the driver's own keys never pass there.
function xdotool(...args) {
  const r = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(r.status, 0, `xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

const escena = await prepararEscena(servidor, telefono, { tamano: "1920x1080" });
try {
  const { origen } = escena;
  const entrada = await fetch(`${origen}/api/auth/entrar`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
    body: JSON.stringify({ ...DUENA_DEMO, tipo: "escritorio" }),
  });
  const { token } = await entrada.json();
  const api = async (ruta) => (await fetch(`${origen}${ruta}`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const { credito, cliente } = await muestraDeLaTienda(api);
  // A payment of the sample credit recorded today at the counter.
  const pagarHoy = async () => {
    const r = await fetch(`${origen}/api/creditos/${credito.id}/pagos`, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Morvasta": "1", Authorization: `Bearer ${token}` },
      body: JSON.stringify({ monto: 100, metodo: "EFECTIVO", idempotencia: crypto.randomUUID() }),
    });
    assert.ok(r.ok, `a payment today: ${r.status} ${await r.text()}`);
  };

  const sesion = await escena.abrir(programa);
  const escribirEn = (xpath, texto) => sesion.escribirEn("xpath", xpath, texto, { limpiar: true });
  const pulsarEn = (xpath) => sesion.pulsarEn("xpath", xpath);
  const pulsar = (texto) => pulsarEn(`//button[normalize-space()='${texto}' or @aria-label='${texto}']`);
  const seccion = (texto) => pulsarEn(`//*[@role='navigation' and @aria-label='Secciones']//button[normalize-space()='${texto}']`);
  const campo = (etiqueta) => `//*[@id=//label[normalize-space()=${JSON.stringify(etiqueta)}]/@for]`;
  const buscar = (xpath) => `document.evaluate(${JSON.stringify(xpath)}, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue`;
  const hay = (xpath) => `() => ${buscar(xpath)} !== null`;
  // Two frames of the page: what the last change set off is laid out and painted.
  const dosCuadros = () =>
    sesion.pedir("POST", "/execute/async", {
      script: "const fin = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => fin(null)));",
      args: [],
    });
  mkdirSync("capturas", { recursive: true });

  // In the page: where the elements do not show from their top to their
  // bottom (the window's edge, a box that clips them or something over
  // them), looked at by what the page has at their top and bottom lines.
  const tapados = (elementos) => {
    const fallas = [];
    for (const [nombre, e] of elementos) {
      const r = e.getBoundingClientRect();
      const x = r.left + Math.min(6, r.width / 2);
      for (const y of [r.top + 1, r.bottom - 1]) {
        const encima = document.elementFromPoint(x, y);
        if (encima === null || !e.contains(encima))
          fallas.push(`${nombre} (${Math.round(r.top)} to ${Math.round(r.bottom)}): at ${Math.round(y)} ${encima === null ? "out of the window" : `under «${encima.className}»`}`);
      }
    }
    return fallas;
  };
  // In the page: the focused field and its labels; a dialog's buttons.
  const campoYEtiquetas = () => [["the field", document.activeElement], ...[...document.activeElement.labels].map((l) => [`its label «${l.textContent}»`, l])];
  const botonesDelDialogo = (...textos) =>
    textos.map((t) => [`«${t}»`, [...document.querySelectorAll("[role=dialog] button")].find((b) => b.textContent.trim() === t)]);
  const tapadosEnLaPagina = (elegir, ...args) => sesion.guion(`return (${tapados})((${elegir})(...arguments))`, ...args);
  // In the page: where each column's cells of a card end, when they do not all end at one place.
  const columnasDesparejas = (tarjeta) => {
    const filas = [...document.querySelector(`section[aria-label='${tarjeta}']`).querySelectorAll("tr")];
    const fallas = [];
    for (const columna of [2, 3]) {
      const bordes = filas.map((f) => Math.round(f.querySelector(`td:nth-child(${columna})`).getBoundingClientRect().right));
      if (new Set(bordes).size !== 1) fallas.push(`column ${columna} of «${tarjeta}» ends at ${bordes.join(", ")}`);
    }
    return fallas;
  };

  // Types `teclas` into the program's window through the X server and waits
  // until the page has had the release of the key with `codigo`: whatever
  // the press did is done by then. A listener ahead of the page's own keeps
  // every key event as the page got it.
  const teclear = async (teclas, codigo) => {
    await sesion.guion(`
      if (window.__teclas === undefined) {
        window.__teclas = [];
        for (const tipo of ["keydown", "keyup"])
          window.addEventListener(tipo, (e) => window.__teclas.push({ tipo, key: e.key, code: e.code, shiftKey: e.shiftKey }), true);
      }
      window.__teclas.length = 0;`);
    const [ventana] = xdotool("search", "--onlyvisible", "--name", "Morvasta").split("\n");
    xdotool("windowfocus", "--sync", ventana);
    xdotool("key", teclas);
    await sesion.esperarA(`() => window.__teclas.some((t) => t.tipo === "keyup" && t.code === ${JSON.stringify(codigo)})`);
    return sesion.guion("return window.__teclas");
  };
  // In the page: where the keyboard stops in the open dialog, in order.
  const paradasDelDialogo = () =>
    [...document.querySelector("[role=dialog]").querySelectorAll("button, [href], input, select, textarea, [tabindex]")].filter(
      (e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0,
    );
  // From the open dialog's stop at `desde` (0 the first, -1 the last), the
  // keys `teclas`: null when the focus is then on its stop at `hacia`, else
  // where it is.
  let tabVisto = false;
  const tabular = async (teclas, desde, hacia) => {
    await sesion.guion(`(${paradasDelDialogo})().at(${desde}).focus()`);
    const eventos = await teclear(teclas, "Tab");
    if (!tabVisto && teclas === "shift+Tab") {
      tabVisto = true;
      console.log(`Shift+Tab typed through X reached the page as ${JSON.stringify(eventos.filter((t) => t.tipo === "keydown"))}`);
    }
    return sesion.guion(`
      const e = document.activeElement;
      // Where the key took the focus, the clerk sees the focus ring.
      if (e === (${paradasDelDialogo})().at(${hacia})) return e.matches(":focus-visible") ? null : "there, but without its focus ring";
      const nombre = (e.getAttribute("aria-label") ?? e.textContent.trim()) || e.labels?.[0]?.textContent || e.tagName;
      return (e.closest("[role=dialog]") === null ? "out of the dialog, to «" : "to «") + nombre + "»";`);
  };
  // Tab and Shift+Tab never leave the open dialog `titulo`: backwards from
  // its first stop to its last, onwards from its last to its first.
  const vueltasDelTeclado = async (titulo) => {
    const propias = [];
    const atras = await tabular("shift+Tab", 0, -1);
    if (atras !== null) propias.push(`Shift+Tab from the first stop of «${titulo}» went ${atras}`);
    const adelante = await tabular("Tab", -1, 0);
    if (adelante !== null) propias.push(`Tab from the last stop of «${titulo}» went ${adelante}`);
    return propias;
  };

  // From the open dialog's first stop, Tab typed through the X server up to
  // its stop `nombre`: there its focus ring shows, whole (no box around it
  // cuts it), in the picture `archivo`. Answers what is wrong.
  const anilloEnLaParada = async (nombre, archivo) => {
    await sesion.guion(`(${paradasDelDialogo})().at(0).focus()`);
    const enfocada = () => sesion.guion(`const e = document.activeElement; return (e.getAttribute("aria-label") ?? e.textContent).trim();`);
    for (let i = 0; i < 20 && (await enfocada()) !== nombre; i++) await teclear("Tab", "Tab");
    if ((await enfocada()) !== nombre) return [`Tab never reached «${nombre}»`];
    await dosCuadros();
    await sesion.capturarEnReposo(join("capturas", archivo));
    const { visible, cortes } = await sesion.guion(`return { visible: document.activeElement.matches(":focus-visible"), cortes: (${anilloCortado})() }`);
    return visible ? cortes : [`«${nombre}» shows no focus ring`];
  };

  const fallas = [];

  // A clerk midway through a new client, the name and three people to call
  // typed, their phones not yet: Shift+Tab from the name keeps the focus in
  // the dialog, on its last stop, and an Enter there presses that button of
  // the dialog, not one of the list behind ("Ver más clientes", "Nueva
  // venta"): its check shows what is missing and keeps all that was typed.
  const tecladoDelClienteNuevo = async () => {
    const escrito = { nombre: "Marta Lidia Orellana", referencias: ["Rosa Orellana", "Julio Paz", "Iris Mejía"] };
    await escribirEn(campo("Nombre completo"), escrito.nombre);
    for (const [i, nombre] of escrito.referencias.entries())
      await sesion.escribirEn("css selector", `[role=dialog] .referencia:nth-child(${i + 1}) input`, nombre, { limpiar: true });
    const propias = [];
    const atras = await tabular("shift+Tab", 0, -1);
    if (atras !== null) propias.push(`Shift+Tab from the name went ${atras}`);
    await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-cliente-nuevo-atras-${ANCHO_DEL_TECLADO}.png`));
    await teclear("Return", "Enter");
    // Done when the dialog's check shows, or when the Enter was not the
    // dialog's: the focus is then elsewhere (with the dialog, if it went).
    await sesion.esperarA(
      () =>
        document.querySelectorAll("[role=dialog] .referencia [role=alert]").length > 0 ||
        document.activeElement.closest("[role=dialog]") === null ||
        document.querySelector("section[aria-label='Nueva venta al crédito']") !== null,
    );
    await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-cliente-nuevo-enter-${ANCHO_DEL_TECLADO}.png`));
    const queda = await sesion.guion(`
      const d = document.querySelector("[role=dialog]");
      return {
        dialogo: d?.querySelector("h2").textContent ?? null,
        nombre: d?.querySelector(".form-cliente input").value ?? null,
        referencias: [...(d?.querySelectorAll(".referencia") ?? [])].map((r) => r.querySelector("input").value),
        avisos: [...(d?.querySelectorAll(".referencia [role=alert]") ?? [])].map((a) => a.textContent),
        nuevaVenta: document.querySelector("section[aria-label='Nueva venta al crédito']") !== null,
      };`);
    const esperado = {
      dialogo: "Cliente nuevo",
      nombre: escrito.nombre,
      referencias: escrito.referencias,
      avisos: escrito.referencias.map(() => "A la referencia le falta el teléfono."),
      nuevaVenta: false,
    };
    if (!isDeepStrictEqual(queda, esperado)) propias.push(`after Shift+Tab and Enter the window holds ${JSON.stringify(queda)}`);
    // The screens after this one start from the dialog: without it, stop here.
    if (queda.dialogo === null) assert.deepEqual([...fallas, ...propias], []);
    const adelante = await tabular("Tab", -1, 0);
    if (adelante !== null) propias.push(`Tab from the last stop went ${adelante}`);
    return propias;
  };

  // Each screen: how to reach it from the one before, what says it is drawn,
  // and, for some, what is measured there at each size (failures as texts).
  const pantallas = [
    {
      nombre: "crear-negocio",
      ir: async () => {
        await pulsar("Crear mi negocio");
        // El Salvador's currency, the dollar, has the longest name.
        await pulsarEn(`${campo("País")}/option[normalize-space()='El Salvador']`);
      },
      listo: () => [...document.querySelectorAll(".sesion-fila select")].some((s) => s.selectedOptions[0]?.textContent === "Dólar estadounidense ($)"),
    },
    {
      nombre: "equipos",
      ir: async () => {
        await pulsar("Entrar");
        await entrar(sesion, DUENA_DEMO);
      },
      listo: () => document.querySelectorAll(".tablero .fila:not(.fantasma)").length >= 15,
    },
    {
      nombre: "equipos-liberados",
      ir: () => pulsarEn("//button[@role='tab' and starts-with(normalize-space(), 'Liberados')]"),
      listo: () => document.querySelectorAll(".tablero .fila.liberada").length >= 2,
    },
    {
      nombre: "cobros-hoy",
      ir: () => seccion("Cobros"),
      listo: () => /créditos para atender$/.test(document.querySelector(".cobros-resumen")?.textContent ?? ""),
    },
    {
      nombre: "credito",
      ir: async () => {
        await abrirCreditoDesdeCobros(sesion, api, credito.codigo);
      },
      listo: hay(`//section[@aria-label='Pagos']//button[@aria-label='Imprimir el recibo ${credito.pagos.at(-1).recibo}']`),
      // The dialogs share their hold on the keyboard: one more of them, on
      // another screen, keeps it as the new client's does.
      medir: async (ancho) => {
        if (ancho !== ANCHO_DEL_TECLADO) return [];
        await pulsar("Registrar pago");
        await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "Registrar pago");
        const propias = await vueltasDelTeclado("Registrar pago");
        for (const [parada, archivo] of [["Efectivo", "efectivo"], ["Agregar una nota", "nota"]])
          propias.push(...(await anilloEnLaParada(parada, `ventana-real-anillo-${archivo}-${ancho}.png`)));
        await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-credito-pago-${ancho}.png`));
        await pulsar("Cancelar");
        await sesion.esperarA(() => document.querySelector("[role=dialog]") === null);
        return propias;
      },
    },
    {
      // "Crear el crédito" refused with no client, from the foot of the
      // form: the focus goes to the client search, which shows whole with
      // its label under the screen's header.
      nombre: "nueva-venta-sin-cliente",
      ir: async () => {
        await seccion("Cobros");
        await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
      },
      listo: hay(campo("Buscar un cliente")),
      medir: async (ancho) => {
        await sesion.guion(`const f = document.querySelector(".venta-columnas"); f.scrollTop = f.scrollHeight;`);
        await pulsar("Crear el crédito");
        await sesion.esperarA(`() => document.activeElement === ${buscar(campo("Buscar un cliente"))}`);
        await dosCuadros();
        return (await tapadosEnLaPagina(campoYEtiquetas)).map((f) => `the client search focused at ${ancho}: ${f}`);
      },
    },
    {
      nombre: "nueva-venta",
      ir: async () => {
        await seccion("Cobros");
        await pulsarEn("//button[substring-after(normalize-space(), '+')='Nueva venta al crédito']");
        await escribirEn(campo("Buscar un cliente"), cliente.nombre);
        const encontrado = `//div[@aria-label='Clientes encontrados']//button[.//strong[normalize-space()=${JSON.stringify(cliente.nombre)}]]`;
        await sesion.esperarA(hay(encontrado));
        await pulsarEn(encontrado);
        await escribirEn(campo("Precio"), "3000");
        await escribirEn(campo("Cuotas"), "10");
        await pulsarEn("//div[@role='radiogroup' and @aria-label='Cargo por financiar']//button[normalize-space()='Tasa']");
        await escribirEn(campo("Tasa sobre lo financiado (%)"), "10");
      },
      listo: () => document.querySelector("section[aria-label='Vista previa del plan'] p")?.textContent.startsWith("10 cuotas semanales de "),
    },
    {
      nombre: "clientes",
      // The sale left half typed goes with the section change.
      ir: () => seccion("Clientes"),
      listo: hay("//button[normalize-space()='Ver más clientes']"),
    },
    {
      // Three people to call make the dialog taller than a small window:
      // its buttons stay in view and the fields scroll. The focus stays in
      // the dialog, in view: the third reference removed gives it to the add
      // button, back by then; added again, to its first field.
      nombre: "cliente-nuevo",
      ir: async () => {
        await pulsarEn("//button[substring-after(normalize-space(), '+')='Nuevo cliente' or normalize-space()='Nuevo cliente']");
        for (let i = 0; i < 3; i++) await pulsar("+ Agregar una referencia");
      },
      listo: () => document.querySelectorAll("[role=dialog] .referencias-lista > li").length === 3,
      medir: async (ancho, alto) => {
        const fallas = await tapadosEnLaPagina(botonesDelDialogo, "Cancelar", "Crear cliente");
        const sinDesplazar = await sesion.guion(`const c = document.querySelector("[role=dialog] .dialogo-cuerpo"); return c.scrollHeight <= c.clientHeight;`);
        if (alto === 768 && sinDesplazar) fallas.push("the fields do not scroll inside the dialog");
        const enfocado = () => sesion.guion(`const e = document.activeElement; return e.closest("[role=dialog]") === null ? e.tagName : (e.getAttribute("aria-label") ?? e.textContent.trim()) || e.labels?.[0]?.textContent;`);
        await pulsar("Quitar la referencia 3");
        await dosCuadros();
        const trasQuitar = await enfocado();
        if (trasQuitar !== "+ Agregar una referencia") fallas.push(`the third reference removed, the focus is on ${trasQuitar}`);
        else fallas.push(...(await tapadosEnLaPagina(() => [["the add button focused", document.activeElement]])));
        await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-cliente-nuevo-agregar-${ancho}.png`));
        await pulsar("+ Agregar una referencia");
        await dosCuadros();
        const trasAgregar = await sesion.guion(`return document.activeElement === document.querySelectorAll("[role=dialog] .referencia")[2]?.querySelector("input")`);
        if (!trasAgregar) fallas.push(`the third reference added, the focus is on ${await enfocado()}`);
        else fallas.push(...(await tapadosEnLaPagina(campoYEtiquetas)));
        if (ancho === ANCHO_DEL_TECLADO) fallas.push(...(await tecladoDelClienteNuevo()));
        return fallas.map((f) => `the new client's dialog at ${ancho}: ${f}`);
      },
    },
    {
      nombre: "cliente",
      ir: async () => {
        await pulsar("Cancelar");
        await pulsarEn(`//div[@role='row']//div[contains(@class,'cliente-nombre') and normalize-space()=${JSON.stringify(cliente.nombre)}]`);
      },
      listo: () => document.body.textContent.includes("Debe en total"),
    },
    {
      nombre: "reportes",
      ir: async () => {
        await seccion("Cobros");
        await pulsar("Reportes");
      },
      listo: () => document.body.textContent.includes("Antigüedad de lo vencido"),
    },
    {
      // Today's payments by method, then the sales' down payments and the
      // annulments: every count in one column, every amount in another.
      // The test records a payment first, so today has one whatever the day
      // and the hour. A midnight between the payment and the report's read
      // leaves the new day empty: it then records another and opens the
      // report again.
      nombre: "caja",
      ir: async () => {
        const tarjeta = "section[aria-label='Por forma de pago']";
        for (;;) {
          await pagarHoy();
          await pulsarEn("//*[@aria-label='Qué reporte ver']//button[normalize-space()='Caja']");
          await sesion.esperarA(
            `() => document.querySelectorAll("${tarjeta} tr").length >= 3 || document.querySelector("${tarjeta} .caja-vacia") !== null`,
          );
          if (await sesion.guion(`return document.querySelector("${tarjeta} .caja-vacia") === null`)) return;
          await seccion("Cobros");
          await pulsar("Reportes");
        }
      },
      listo: () => document.querySelectorAll("section[aria-label='Por forma de pago'] tr").length >= 3,
      medir: async (ancho) =>
        (await sesion.guion(`return (${columnasDesparejas})(...arguments)`, "Por forma de pago")).map((f) => `the cash card at ${ancho}: ${f}`),
    },
    {
      nombre: "importar",
      ir: async () => {
        await seccion("Cobros");
        await pulsar("Importar cartera");
      },
      listo: hay("//button[normalize-space()='Copiar el ejemplo']"),
    },
    {
      nombre: "ajustes",
      ir: () => pulsar("Ajustes"),
      listo: hay(campo("Nombre del negocio")),
    },
  ];

  for (const pantalla of pantallas) {
    await pantalla.ir();
    await sesion.esperarA(pantalla.listo);
    for (const [ancho, alto] of TAMANOS) {
      await sesion.pedir("POST", "/window/rect", { x: 0, y: 0, width: ancho, height: alto });
      await sesion.esperarA(`() => innerWidth === ${ancho} && innerHeight === ${alto}`);
      // Laid out and painted at the new size before anything is measured.
      await dosCuadros();
      const cortes = await sesion.guion(`return (${textosRecortados})()`);
      const campos = await sesion.guion(`return (${anchosDeCampos})()`);
      const fuera = await sesion.guion(`return (${camposFueraDeSuTarjeta})()`);
      fallas.push(...fallasDeTamano(`${pantalla.nombre} a ${ancho}×${alto}`, cortes, campos, fuera));
      if (pantalla.medir) fallas.push(...(await pantalla.medir(ancho, alto)));
      await sesion.capturarEnReposo(join("capturas", `ventana-real-tamano-${pantalla.nombre}-${ancho}.png`));
    }
  }
  assert.deepEqual(fallas, []);
  console.log("ok");
} finally {
  await escena.cerrar();
}
