// Run inside the real window's page by ventana_impresion.mjs (the program's
// test-build script hook), which puts PARAMETROS before it: WebDriver cannot
// drive this road, since the engine does not print for a page under
// automation. It signs in and prints each document as a clerk would: the
// button gets the focus, and the test types Enter on it through the X
// server. It tells the test what it did and what the page saw of the keys,
// one JSON line per step, through the hook.
(async () => {
  const informar = (datos) => window.webkit.messageHandlers.prueba.postMessage(JSON.stringify(datos));
  const LIMITE_MS = 120_000; // ends a broken run; each step comes in moments
  const esperar = async (buscar, que) => {
    for (const fin = Date.now() + LIMITE_MS; ; ) {
      const hallado = buscar();
      if (hallado) return hallado;
      if (Date.now() > fin) throw new Error(`no apareció: ${que}`);
      await new Promise((listo) => setTimeout(listo, 100));
    }
  };
  const textoDe = (e) => e.textContent.replace(/\s+/g, " ").trim();
  const boton = (texto) =>
    esperar(() => [...document.querySelectorAll("button")].find((b) => textoDe(b) === texto && !b.disabled), texto);
  const pulsar = async (texto) => (await boton(texto)).click();
  const escribir = async (selector, texto) => {
    const campo = await esperar(() => document.querySelector(selector), selector);
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(campo, texto);
    campo.dispatchEvent(new Event("input", { bubbles: true }));
  };

  // The keys the test types and the focus's moves, as the page sees them,
  // in order: each key that reaches the page, with the element that had the
  // focus then, and each element the focus goes to. A key typed while the
  // print frame holds the focus goes to the frame's own document and is not
  // seen here.
  const MARCO = "el marco de impresión";
  const NO_LLEGO = "ninguno: la tecla no llegó a la página";
  let pulsado = null; // the button printed from, named as before its text changed
  const describir = (e) => {
    if (e === null || e === document.body || e === document.documentElement) return "la página";
    if (e === pulsado?.elemento) return pulsado.nombre;
    if (e.tagName === "IFRAME") return MARCO;
    return `${e.tagName.toLowerCase()} «${e.getAttribute("aria-label") ?? textoDe(e)}»`;
  };
  // Each key also notes whether the print frame was still on the page (for
  // the log: the keyboard must not wait for the frame to go).
  let eventos = [];
  const conMarco = () => document.querySelector("iframe[aria-hidden=true]") !== null;
  addEventListener("keydown", (e) => eventos.push({ tecla: e.key, foco: describir(document.activeElement), marco: conMarco() }), true);
  document.addEventListener("focusin", (e) => eventos.push({ a: describir(e.target) }), true);
  const tecla = (nombre) => eventos.find((e) => e.tecla === nombre);
  // Print calls that have returned, each counted once the code that made it
  // (which gives the keyboard back) has run too: the keys after a print are
  // typed from then on, never against the page's own hand-over.
  let devueltas = 0;
  new MutationObserver((cambios) => {
    for (const marco of cambios.flatMap((c) => [...c.addedNodes]).filter((n) => n.tagName === "IFRAME")) {
      marco.addEventListener(
        "load",
        () => {
          const ventana = marco.contentWindow;
          const original = ventana.print.bind(ventana);
          ventana.print = () => {
            try {
              original();
            } finally {
              queueMicrotask(() => devueltas++);
            }
          };
        },
        { once: true },
      );
    }
  }).observe(document.documentElement, { childList: true, subtree: true });
  // Where the focus went from the button (the print frame taking it and the
  // button getting it back do not count).
  const focoFuera = () => eventos.find((e) => e.a !== undefined && e.a !== MARCO && e.a !== pulsado.nombre)?.a;

  // Where a Tab from the focused button goes before any print: where the
  // keyboard must go on from after it. The page may still move the focus by
  // itself just after a screen or dialog opens (its first focus); a Tab that
  // did not start on the button is typed again.
  const tabDesde = async (elemento, nombre) => {
    for (let intento = 1; ; intento++) {
      elemento.focus();
      eventos = [];
      informar({ teclear: "Tab" });
      const tras = () => eventos.slice(eventos.indexOf(tecla("Tab"))).find((e) => e.a !== undefined)?.a;
      const destino = await esperar(() => tecla("Tab") && tras(), `el foco tras Tab desde ${nombre}`);
      if (tecla("Tab").foco === nombre) return destino;
      if (intento === 5) throw new Error(`el foco no se quedó en ${nombre}: ${JSON.stringify(eventos)}`);
    }
  };

  // From a focused button, as a clerk does: Enter prints. Once the PDF is
  // written and the print call has returned, the test types `despues`: a
  // Tab, or an Escape and then a Tab, which reaches the page even when the
  // frame took the Escape.
  const imprimir = async (documento, pulsable, despues = "Tab") => {
    const elemento = await pulsable;
    pulsado = { elemento, nombre: describir(elemento) };
    const { nombre } = pulsado;
    const control = await tabDesde(elemento, nombre);
    elemento.focus();
    eventos = [];
    const hechas = devueltas;
    informar({ imprime: documento, teclear: "Return", despues });
    const enter = (await esperar(() => tecla("Enter"), `Enter en ${nombre}`)).foco;
    await esperar(() => devueltas > hechas, `la vuelta de imprimir ${documento}`);
    informar({ devuelto: documento });
    const informe = { tras: documento, tecla: despues, boton: nombre, enter };
    if (despues === "Tab") {
      const destino = await esperar(focoFuera, `el foco tras imprimir ${documento} y Tab`);
      informar({ ...informe, foco: tecla("Tab")?.foco ?? NO_LLEGO, marco: tecla("Tab")?.marco, destino, control });
      return;
    }
    // An Escape that reached the page takes the credit screen back to Cobros.
    await esperar(() => tecla("Escape") || focoFuera(), `Escape tras imprimir ${documento}`);
    const escape = tecla("Escape");
    if (escape !== undefined) {
      await esperar(
        () => document.querySelector("section.pantalla-credito") === null && document.querySelector("div[role=row] .cobro-dato") !== null,
        "Cobros tras Escape",
      );
      await esperar(() => tecla("Tab"), "el Tab tras Escape");
    }
    informar({ ...informe, foco: escape?.foco ?? NO_LLEGO, marco: escape?.marco, volvio: escape !== undefined });
  };

  try {
    await escribir("input[autocomplete=username]", PARAMETROS.correo);
    await escribir("input[autocomplete=current-password]", PARAMETROS.clave);
    await pulsar("Entrar");

    // The blank consent form, from the dialog of the phone on the cable,
    // once the dialog has taken the keyboard: it does so just after it
    // shows, and would take it back from a button the keys were aimed at.
    await esperar(() => document.querySelector(".dialogo.deteccion")?.contains(document.activeElement), "el teléfono del cable");
    await imprimir("autorizacion", boton("Imprimir la cláusula para que la firme"));
    await pulsar("Ahora no");
    await esperar(() => document.querySelector(".velo") === null, "sin diálogo");

    // A payment on a late credit and its receipt, from its result.
    await pulsar("Cobros");
    const fila = await esperar(
      () => [...document.querySelectorAll("div[role=row] .cobro-dato")].find((d) => textoDe(d).startsWith(`${PARAMETROS.codigo} · `)),
      PARAMETROS.codigo,
    );
    fila.click();
    await esperar(() => document.querySelector(`section.pantalla-credito[aria-label='Crédito ${PARAMETROS.codigo}']`), "el crédito");
    await pulsar("Registrar pago");
    (await esperar(() => [...document.querySelectorAll("button")].find((b) => textoDe(b).startsWith("Registrar L")), "Registrar L…")).click();
    const marca = await esperar(() => document.querySelector(".marca-bien"), "Pago registrado");
    const recibo = textoDe(marca).replace("Recibo ", "");
    const monto = textoDe(document.querySelector(".resumen-movimiento strong"));
    informar({ recibo, monto });
    await imprimir("recibo", boton("Imprimir recibo"));
    await pulsar("Listo");

    // The same receipt from the credit's payment list; the contract and
    // plan, after which Escape leaves the credit for Cobros.
    await imprimir("recibo de la lista", esperar(() => document.querySelector(`button[aria-label='Imprimir el recibo ${recibo}']`), recibo));
    await imprimir("contrato", boton("Contrato y plan"), "Escape");

    // Today's cash closing.
    await pulsar("Cobros");
    await pulsar("Reportes");
    await pulsar("Caja");
    await imprimir("cierre", boton("Imprimir cierre"));
    informar({ fin: true });
  } catch (falla) {
    informar({ falla: String(falla && falla.message ? falla.message : falla) });
  }
})();
