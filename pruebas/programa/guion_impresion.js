// Run inside the real window's page by ventana_impresion.mjs (the program's
// test-build script hook), which puts PARAMETROS before it: WebDriver cannot
// drive this road, since the engine does not print for a page under
// automation. It signs in and prints each document as a clerk would, and
// tells the test what it did, one JSON line per step, through the hook.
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
  const imprimir = async (documento, pulsable) => {
    informar({ imprime: documento });
    (await pulsable).click();
  };

  try {
    await escribir("input[autocomplete=username]", PARAMETROS.correo);
    await escribir("input[autocomplete=current-password]", PARAMETROS.clave);
    await pulsar("Entrar");

    // The blank consent form, from the dialog of the phone on the cable.
    await esperar(() => document.querySelector(".dialogo.deteccion"), "el teléfono del cable");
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

    // The same receipt from the credit's payment list; the contract and plan.
    await imprimir("recibo de la lista", esperar(() => document.querySelector(`button[aria-label='Imprimir el recibo ${recibo}']`), recibo));
    await imprimir("contrato", boton("Contrato y plan"));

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
