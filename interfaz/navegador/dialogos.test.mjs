// The credit action dialogs on their own against the stand-in back end, on
// both roads: a payment of a credit in mora whose phone is locked brings the
// phone's unlock code and a receipt to print; a payment whose answer is lost
// is sent again under its key and recorded once; an unlock in arrears pauses
// the automatic lock only while the business has it on; a collection action
// with a promise goes through the real host.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, before, beforeEach, describe, it } from "node:test";
import { RAIZ, bancoConServidor, clienteDeApi, esperarLaImpresion, faltaDist, faltaServidor } from "./banco.mjs";
import { faltaInvocar, hostConInvocar } from "./host-invocar.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const SEMILLA = join(RAIZ, "navegador", "semilla-cobros.json");
const DUENA = "duena@cobros.example";
const CLAVE = "una-clave";

// Credits in mora whose phone the portfolio locked for their arrears.
async function creditosBloqueados(api) {
  const { items } = await api("/api/creditos?estado=EN_MORA");
  return items.filter((c) => c.equipos.some((e) => e.estado === "restringido" && !e.liberado));
}

describe("los diálogos de cobro contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor(["--semilla", SEMILLA]);
  let api;
  let host;
  before(() => mkdirSync(CARPETA, { recursive: true }));
  beforeEach(async () => {
    api = await clienteDeApi(banco.servidor.origen, DUENA, CLAVE);
  });
  afterEach(() => host?.borrar());

  async function abrir({ escritorio = false, reloj = false } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 760 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    let puente = null;
    if (escritorio) {
      host = hostConInvocar(banco.servidor.origen);
      puente = await instalarPuenteFalso(pagina, { guion: host.guion });
      host.conEmisor(puente.emitir);
    }
    if (reloj) await banco.instalarReloj(pagina);
    await pagina.goto(`${banco.servidor.origen}/banco/`);
    await pagina.waitForSelector("body[data-listo]", { state: "attached" });
    await pagina.evaluate(() => window.__banco.dialogos());
    const montar = (accion, id) =>
      pagina.evaluate(([a, i, c, k]) => window.__dialogos.montarDialogo(a, i, c, k), [accion, id, DUENA, CLAVE]);
    return { pagina, problemas, puente, montar };
  }

  async function pagarYLeerElCodigo(pagina, credito, nombreCaptura) {
    const dialogo = pagina.getByRole("dialog", { name: "Registrar pago" });
    await dialogo.waitFor();
    assert.ok((await dialogo.textContent()).includes(`${credito.codigo} · ${credito.cliente.nombre}`));
    const monto = await pagina.getByLabel("¿Cuánto pagó?").inputValue();
    assert.match(monto, /^[\d,]+\.\d\d$/);
    if (nombreCaptura) await pagina.screenshot({ path: join(CARPETA, `${nombreCaptura}-formulario.png`) });
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    const resultado = pagina.getByRole("dialog", { name: "Pago registrado" });
    await resultado.waitFor();
    // One phone: the back end's one code for the credit, to dictate.
    await pagina.locator(".bloque-codigo-titulo").filter({ hasText: /^Código de desbloqueo$/ }).waitFor();
    await pagina.getByText("El equipo se desbloquea solo en unos segundos si tiene internet. Si no tiene, dictale este código.").waitFor();
    const codigo = await pagina.locator(".codigo-dictar").first().textContent();
    assert.match(codigo, /^\d{4} \d{4}$/);
    await pagina.evaluate(() => document.fonts.ready);
    if (nombreCaptura) await pagina.screenshot({ path: join(CARPETA, `${nombreCaptura}-resultado.png`) });
    return (await resultado.textContent()).match(/Recibo (R-\d+)/)[1];
  }

  async function imprimirElRecibo(pagina, recibo, nombreCaptura) {
    const { documento: html } = await esperarLaImpresion(pagina, () => pagina.getByRole("button", { name: "Imprimir recibo" }).click());
    assert.ok(html.includes("Recibo de pago"));
    assert.ok(html.includes(`<title>Recibo ${recibo}</title>`));
    assert.ok(html.includes("Comprobante de pago. No es factura."));
    if (nombreCaptura) {
      // The printed page as a receipt printer lays it out.
      writeFileSync(join(banco.web.web, `${nombreCaptura}.html`), html);
      const { pagina: impreso } = await banco.chromium.nuevaPagina();
      await impreso.setViewportSize({ width: 280, height: 600 });
      await impreso.emulateMedia({ media: "print" });
      await impreso.goto(`${banco.servidor.origen}/${nombreCaptura}.html`);
      await impreso.evaluate(() => document.fonts.ready);
      await impreso.screenshot({ path: join(CARPETA, `${nombreCaptura}.png`), fullPage: true });
      await impreso.close();
    }
  }

  it("en el navegador: pagar un crédito en mora con el teléfono bloqueado trae su código y el recibo", async () => {
    const [credito] = await creditosBloqueados(api);
    assert.ok(credito, "the seed's portfolio has a locked phone on a credit in mora");
    const antes = await api(`/api/creditos/${credito.id}`);
    const { pagina, problemas, montar } = await abrir();
    await montar("pago", credito.id);
    const recibo = await pagarYLeerElCodigo(pagina, credito, "dialogo-pago");

    const despues = await api(`/api/creditos/${credito.id}`);
    assert.equal(despues.pagos.length, antes.pagos.length + 1);
    assert.notEqual(despues.estadoCobro, "EN_MORA");
    assert.equal(despues.equipos.find((e) => e.estado === "restringido"), undefined);
    await imprimirElRecibo(pagina, recibo, "dialogo-recibo");
    await pagina.getByRole("button", { name: "Listo" }).click();
    assert.deepEqual((await pagina.evaluate(() => window.__dialogos.desenlaces())).map((d) => d.accion), ["pago", "cerrado"]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("en el navegador: un pago cuya respuesta se perdió se repite con su clave y queda uno", async () => {
    const [credito] = await creditosBloqueados(api);
    const antes = (await api(`/api/creditos/${credito.id}`)).pagos.length;
    const ruta = `/api/creditos/${credito.id}/pagos`;
    const { pagina, problemas, montar } = await abrir({ reloj: true });
    // The payment reaches the back end and is done; its answer never reaches the page.
    let hecho;
    const llego = new Promise((listo) => (hecho = listo));
    await pagina.route(`**${ruta}`, async (pedido) => hecho(await pedido.fetch()), { times: 1 });
    await montar("pago", credito.id);
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    assert.equal((await llego).status(), 201);
    await pagina.clock.runFor(15_000);
    await pagina
      .getByRole("alert")
      .filter({ hasText: "El servidor tardó demasiado en contestar. Puede que lo haya hecho igual: revisá antes de volver a intentar." })
      .waitFor();
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    await pagina.getByRole("dialog", { name: "Pago registrado" }).waitFor();

    assert.equal((await api(`/api/creditos/${credito.id}`)).pagos.length, antes + 1);
    const enviados = (await banco.servidor.control("pedidos")).filter((p) => p.metodo === "POST" && p.objetivo === ruta);
    assert.equal(enviados.length, 2);
    assert.equal(enviados[1].cuerpoSha256, enviados[0].cuerpoSha256, "the retry carried the same body and key");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  // A change the owner sends, as the settings and the credit's editing do.
  async function enviar(metodo, ruta, cuerpo) {
    const json = { "Content-Type": "application/json", "X-Morvasta": "1" };
    const origen = banco.servidor.origen;
    const entrada = await fetch(`${origen}/api/auth/entrar`, { method: "POST", headers: json, body: JSON.stringify({ correo: DUENA, clave: CLAVE, tipo: "escritorio" }) });
    const { token } = await entrada.json();
    const r = await fetch(`${origen}${ruta}`, { method: metodo, headers: { ...json, Authorization: `Bearer ${token}` }, body: JSON.stringify(cuerpo) });
    assert.equal(r.status, 200, await r.text());
  }

  // The business's automatic locking switched on or off, as the settings save
  // it (the whole policy, only that switch changed), around `hacer`; then as
  // it was.
  async function conBloqueoDelNegocio(activo, hacer) {
    const { cobranza } = await api("/api/negocio");
    const poner = (a) => enviar("PUT", "/api/negocio/cobranza", { ...cobranza, bloqueoAutomatico: { ...cobranza.bloqueoAutomatico, activo: a } });
    await poner(activo);
    try {
      await hacer();
    } finally {
      await poner(cobranza.bloqueoAutomatico.activo);
    }
  }

  // The day's demo draw leaves some credits out of the automatic locking: the
  // chosen one's own switch on around `hacer`, then as it was.
  async function conBloqueoDelCredito(credito, hacer) {
    const { bloqueoAutomatico } = await api(`/api/creditos/${credito.id}`);
    await enviar("PATCH", `/api/creditos/${credito.id}`, { bloqueoAutomatico: true });
    try {
      await hacer();
    } finally {
      await enviar("PATCH", `/api/creditos/${credito.id}`, { bloqueoAutomatico });
    }
  }

  it("en el navegador: desbloquear en mora con una pausa, y cómo se ven bloquear y anular", async () => {
    const [credito] = await creditosBloqueados(api);
    await conBloqueoDelNegocio(true, () =>
      conBloqueoDelCredito(credito, async () => {
        assert.equal((await api(`/api/creditos/${credito.id}`)).bloqueoAutomatico, true, "the credit locks automatically");
        const { pagina, problemas, montar } = await abrir();
        await montar("bloquear", credito.id);
        await pagina.getByRole("dialog", { name: `Bloquear el equipo de ${credito.cliente.nombre}` }).waitFor();
        await pagina.screenshot({ path: join(CARPETA, "dialogo-bloqueo.png") });
        await pagina.getByRole("button", { name: "Cancelar" }).click();

        await montar("anular", credito.id);
        await pagina.getByRole("dialog", { name: "Anular el crédito" }).waitFor();
        await pagina.getByLabel("Motivo").fill("El cliente devolvió el equipo el mismo día");
        await pagina.screenshot({ path: join(CARPETA, "dialogo-anulacion.png") });
        // A motive written: Cancel closes at once and annuls nothing.
        await pagina.getByRole("button", { name: "Cancelar" }).click();

        await montar("desbloquear", credito.id);
        await pagina.getByRole("dialog", { name: `Desbloquear el equipo de ${credito.cliente.nombre}` }).waitFor();
        await pagina.getByLabel("¿Por qué se desbloquea?").fill("Prometió pagar el viernes");
        const pausa = await pagina.getByLabel("¿Hasta cuándo no se vuelve a bloquear solo?").inputValue();
        await pagina.screenshot({ path: join(CARPETA, "dialogo-desbloqueo.png") });
        await pagina.getByRole("button", { name: "Desbloquear" }).click();
        await pagina.getByRole("dialog").waitFor({ state: "detached" });
        const despues = await api(`/api/creditos/${credito.id}`);
        assert.equal(despues.pausaBloqueoHasta, pausa);
        assert.deepEqual(despues.equipos.map((e) => e.estado), ["activo"]);
        const desenlaces = await pagina.evaluate(() => window.__dialogos.desenlaces());
        assert.deepEqual(desenlaces.map((d) => d.accion), ["cerrado", "cerrado", "desbloquear", "cerrado"]);
        assert.equal(desenlaces[2].commandIds.length, 1);
        assert.deepEqual(problemas, []);
        await pagina.close();
      }),
    );
  });

  // With the business's automatic locking off nothing would lock the phone
  // again, though the credit's own switch is on: no pause is offered,
  // promised or sent.
  it("en el navegador: con el bloqueo automático apagado, desbloquear en mora no ofrece pausa ni la manda", async () => {
    const [credito] = await creditosBloqueados(api);
    await conBloqueoDelCredito(credito, () => conBloqueoDelNegocio(false, async () => {
      const antes = await api(`/api/creditos/${credito.id}`);
      const { pagina, problemas, montar } = await abrir();
      await montar("desbloquear", credito.id);
      const dialogo = pagina.getByRole("dialog", { name: `Desbloquear el equipo de ${credito.cliente.nombre}` });
      await dialogo.waitFor();
      assert.equal(await pagina.getByLabel("¿Hasta cuándo no se vuelve a bloquear solo?").count(), 0);
      assert.ok(!(await dialogo.textContent()).includes("se bloquea solo"));
      await pagina.getByLabel("¿Por qué se desbloquea?").fill("Prometió pagar el viernes");
      await pagina.getByRole("button", { name: "Desbloquear" }).click();
      await dialogo.waitFor({ state: "detached" });
      const despues = await api(`/api/creditos/${credito.id}`);
      assert.equal(despues.pausaBloqueoHasta, antes.pausaBloqueoHasta);
      assert.deepEqual(despues.equipos.map((e) => e.estado), ["activo"]);
      assert.deepEqual(problemas, []);
      await pagina.close();
    }));
  });

  describe("por el host de verdad", { skip: faltaInvocar() ?? false }, () => {
    it("pagar el crédito bloqueado: el código, el recibo, y todo con la ficha del host", async () => {
      const [, credito] = await creditosBloqueados(api);
      const { pagina, problemas, puente, montar } = await abrir({ escritorio: true });
      await montar("pago", credito.id);
      const recibo = await pagarYLeerElCodigo(pagina, credito, null);
      await imprimirElRecibo(pagina, recibo, null);
      const pagos = puente.de("peticion_api").filter((a) => a.ruta === `/api/creditos/${credito.id}/pagos`);
      assert.equal(pagos.length, 1);
      assert.equal(JSON.parse(pagos[0].cuerpo).idempotencia.length, 36);
      const pedidos = await banco.servidor.control("pedidos");
      const alServidor = pedidos.find((p) => p.objetivo === `/api/creditos/${credito.id}/pagos`);
      assert.match(alServidor.cabeceras.authorization, /^Bearer sha256:/);
      assert.equal(alServidor.cabeceras.cookie, undefined);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });

    it("una gestión con promesa queda anotada y pausa el bloqueo hasta su día", async () => {
      const [credito] = await creditosBloqueados(api);
      const antes = await api(`/api/creditos/${credito.id}`);
      const { pagina, problemas, montar } = await abrir({ escritorio: true });
      await montar("gestion", credito.id);
      await pagina.getByRole("dialog", { name: "Registrar gestión" }).waitFor();
      await pagina.getByRole("radio", { name: "WhatsApp" }).click();
      await pagina.getByRole("radio", { name: "Prometió pagar" }).click();
      const dia = await pagina.getByLabel("¿Para qué día?").inputValue();
      await pagina.getByLabel("Nota (opcional)").fill("Cobra el viernes");
      await pagina.screenshot({ path: join(CARPETA, "dialogo-gestion.png") });
      await pagina.getByRole("button", { name: "Guardar gestión" }).click();
      await pagina.getByRole("dialog").waitFor({ state: "detached" });

      const despues = await api(`/api/creditos/${credito.id}`);
      assert.equal(despues.gestiones.length, antes.gestiones.length + 1);
      assert.deepEqual(despues.promesa, { fecha: dia, monto: despues.promesa.monto });
      assert.ok(despues.promesa.monto > 0);
      const [desenlace] = await pagina.evaluate(() => window.__dialogos.desenlaces());
      assert.equal(desenlace.gestion.resultado, "PROMESA");
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  });
});
