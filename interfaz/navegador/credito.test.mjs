// The credit screen against the stand-in's engine, in the browser: a credit
// opened from "Cobros"; a waiver whose maximum moved (a payment took some
// late fees meanwhile) refused and then taken at "Usar <máximo>" under the
// same key; notes cleared sending exactly {"notas":null}; a restructure while
// a payment moves the balance, kept open with the new balance; a settlement
// that charges and one that charges nothing; a payment that unlocks two
// phones, one code each; a new sale from "Cobros" with its simulated plan;
// a half-typed sale with a sale date out of range, left on Escape without a
// question;
// a client whose document another client holds, refused naming the holder;
// a payment, a discount, a settlement, a restructure and a new sale whose
// answer was cut, retried with other data under the same key: recorded once;
// an import left on Escape; an import whose quote never closes, reported on
// its line; a payment made with "Hoy" just after the business's midnight, of
// the new day.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, avanzarHasta, bancoConServidor, escribirEntrada, esperarElAviso, faltaDist, faltaServidor, hasta } from "./banco.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const SEMILLA = join(RAIZ, "navegador", "semilla-cobros.json");
const DUENA = "duena@cobros.example";
const CLAVE = "una-clave";

// The back end as a second cashier would use it, with a desktop session.
async function cajero(origen) {
  const r = await fetch(`${origen}/api/auth/entrar`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Morvasta": "1" },
    body: JSON.stringify({ correo: DUENA, clave: CLAVE, tipo: "escritorio" }),
  });
  const { token } = await r.json();
  return async (ruta, metodo = "GET", cuerpo) => {
    const respuesta = await fetch(`${origen}${ruta}`, {
      method: metodo,
      headers: { Authorization: `Bearer ${token}`, "X-Morvasta": "1", "Content-Type": "application/json" },
      body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
    });
    const texto = await respuesta.text();
    if (!respuesta.ok) throw new Error(`${metodo} ${ruta}: ${respuesta.status} ${texto}`);
    return texto === "" ? null : JSON.parse(texto);
  };
}

describe("la pantalla del crédito contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor(["--semilla", SEMILLA]);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  // A page signed in as the owner, in "Cobros"; `alPedir` sees every request it sends;
  // `reloj`, an instant, starts the page's own clock there.
  async function entrarEnCobros(alto, alPedir, reloj = null) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1280, height: alto });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    if (reloj !== null) await pagina.clock.install({ time: reloj });
    pagina.on("request", alPedir);
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, DUENA, CLAVE);
    await pagina.getByText("Conectado con el servidor").waitFor();
    await pagina.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
    return { pagina, problemas };
  }

  async function abrirCredito(credito, reloj = null) {
    const enviados = [];
    const { pagina, problemas } = await entrarEnCobros(
      860,
      (r) => {
        if (r.method() !== "GET" && r.url().includes("/api/creditos/")) enviados.push({ metodo: r.method(), ruta: new URL(r.url()).pathname, cuerpo: r.postData() });
      },
      reloj,
    );
    await pagina.getByRole("tab", { name: "Todos" }).click();
    // The unfiltered rows give way to the search's answer a moment after typing: a click
    // on one of them in between is lost with the row, so the answer comes first.
    const buscado = pagina.waitForResponse((r) => new URL(r.url()).searchParams.get("q") === credito.codigo);
    await pagina.getByRole("searchbox", { name: "Buscar un crédito por cliente, documento, teléfono o código" }).fill(credito.codigo);
    await buscado;
    const fila = pagina.getByRole("grid", { name: "Créditos" }).locator(".fila:not(.fantasma)").filter({ hasText: `${credito.codigo} · ` });
    await fila.locator(".cobro-cliente").click();
    const pantalla = pagina.getByRole("region", { name: `Crédito ${credito.codigo}` });
    await pantalla.getByRole("region", { name: "Plan de cuotas" }).waitFor();
    return { pagina, problemas, pantalla, enviados };
  }

  // "Nueva venta al crédito" from Cobros, its form empty; the sales the page
  // sends are kept in `creados`.
  async function abrirNuevaVenta() {
    const creados = [];
    const { pagina, problemas } = await entrarEnCobros(900, (r) => {
      if (r.method() === "POST" && new URL(r.url()).pathname === "/api/creditos") creados.push(JSON.parse(r.postData()));
    });
    await pagina.getByRole("button", { name: "Nueva venta al crédito" }).first().click();
    const formulario = pagina.getByRole("region", { name: "Nueva venta al crédito" });
    await formulario.getByLabel("¿Qué se vendió?").waitFor();
    return { pagina, problemas, formulario, creados };
  }

  // The new sale with the client chosen, the article and the price written.
  async function nuevaVenta(cliente) {
    const venta = await abrirNuevaVenta();
    const { formulario } = venta;
    await formulario.getByLabel("Buscar un cliente").fill(cliente.nombre);
    await formulario.getByRole("group", { name: "Clientes encontrados" }).getByRole("button", { name: new RegExp(cliente.nombre) }).first().click();
    await formulario.getByLabel("¿Qué se vendió?").fill("Samsung Galaxy A15 128 GB");
    await formulario.getByLabel("Precio").fill("3000");
    return venta;
  }

  // A sale of ten instalments to the portfolio's first client, with the
  // number of credits that client had before it.
  async function ventaEnDiezCuotas() {
    const api = await cajero(banco.servidor.origen);
    const { items: clientes } = await api("/api/clientes");
    const cliente = clientes[0];
    const antes = (await api(`/api/creditos?clienteId=${cliente.id}`)).totales.cantidad;
    const venta = await nuevaVenta(cliente);
    await venta.formulario.getByRole("region", { name: "El plan" }).getByLabel("Cuotas").fill("10");
    return { ...venta, api, cliente, antes };
  }

  const mas = async (pagina, item) => {
    await pagina.getByRole("button", { name: "Más acciones del crédito" }).click();
    await pagina.getByRole("menuitem", { name: item }).click();
  };

  it("perdonar recargos: el máximo cambió, el servidor lo dice, y «Usar» entra con la misma clave", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=EN_MORA");
    let credito = null;
    for (const c of items) {
      const d = await api(`/api/creditos/${c.id}`);
      // A payment goes first to the oldest owed instalment's late fee: one cent of it moves the maximum.
      const vieja = d.cuotas.find((q) => q.saldo > 0);
      if (d.totales.recargosPendientes > 1 && vieja && vieja.recargo - vieja.recargoPagado - vieja.recargoCondonado > 0) {
        credito = d;
        break;
      }
    }
    assert.ok(credito, "the demo portfolio has a credit with late fees pending");
    const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-pantalla.png") });
    await mas(pagina, "Perdonar recargos");
    const dialogo = pagina.getByRole("dialog", { name: "Perdonar recargos" });
    await dialogo.waitFor();
    await dialogo.getByLabel("Motivo").fill("pagó con atraso por un feriado");
    // Another cashier takes a payment that covers part of the fees first.
    await api(`/api/creditos/${credito.id}/pagos`, "POST", { monto: 1, metodo: "EFECTIVO", idempotencia: "otro-cajero-1" });
    await dialogo.getByRole("button", { name: "Perdonar" }).click();
    const usar = dialogo.getByRole("button", { name: /^Usar / });
    await usar.waitFor();
    await usar.click();
    await dialogo.getByRole("button", { name: "Perdonar" }).click();
    await pagina.getByRole("dialog", { name: "Recargos perdonados" }).waitFor();
    const ajustes = enviados.filter((e) => e.ruta.endsWith("/ajustes")).map((e) => JSON.parse(e.cuerpo));
    assert.equal(ajustes.length, 2);
    assert.equal(ajustes[0].monto, credito.totales.recargosPendientes);
    assert.equal(ajustes[1].monto, credito.totales.recargosPendientes - 1);
    assert.equal(ajustes[1].idempotencia, ajustes[0].idempotencia);
    const despues = await api(`/api/creditos/${credito.id}`);
    assert.equal(despues.totales.recargosPendientes, 0);
    await pagina.getByRole("button", { name: "Listo" }).click();
    await pantalla.getByRole("region", { name: "Ajustes" }).getByText(/^Recargos perdonados: /).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("editar: vaciar las notas manda exactamente {\"notas\":null}", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items[0];
    await api(`/api/creditos/${credito.id}`, "PATCH", { notas: "Paga los viernes" });
    const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
    await pantalla.getByText("Nota: Paga los viernes").waitFor();
    await mas(pagina, "Editar el crédito");
    const dialogo = pagina.getByRole("dialog", { name: "Editar el crédito" });
    await dialogo.getByLabel("Notas (opcional)").fill("");
    await dialogo.getByRole("button", { name: "Guardar cambios" }).click();
    await esperarElAviso(pagina, "Cambios guardados.");
    const cambios = enviados.filter((e) => e.metodo === "PATCH");
    assert.deepEqual(cambios.map((e) => e.cuerpo), ['{"notas":null}']);
    assert.equal((await api(`/api/creditos/${credito.id}`)).notas, null);
    await pantalla.getByText("Nota: Paga los viernes").waitFor({ state: "detached" });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("reestructurar mientras otro pago mueve el saldo: el diálogo sigue abierto con el saldo nuevo", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items.find((c) => c.saldo > 10000);
    const { pagina, problemas } = await abrirCredito(credito);
    await mas(pagina, "Reestructurar");
    const dialogo = pagina.getByRole("dialog", { name: "Reestructurar el crédito" });
    await dialogo.getByLabel("Cuotas").fill("6");
    await dialogo.getByLabel("Motivo").fill("perdió el trabajo");
    await dialogo.getByText(/^6 cuotas semanales de /).waitFor();
    await api(`/api/creditos/${credito.id}/pagos`, "POST", { monto: 5000, metodo: "EFECTIVO", idempotencia: "otro-cajero-2" });
    await dialogo.getByRole("button", { name: "Reestructurar" }).click();
    await dialogo.getByText("El saldo cambió mientras armabas el plan. Revisá el plan con el saldo de ahora.").waitFor();
    const ahora = (await api(`/api/creditos/${credito.id}`)).saldo;
    // The subtitle, the explanation and the plan now speak of the balance as it is.
    await hasta(async () => !(await dialogo.textContent()).includes("Calculando"), "the plan follows the new balance");
    const texto = await dialogo.textContent();
    const viejoSaldo = credito.saldo;
    assert.ok(!texto.includes(`${(viejoSaldo / 100).toFixed(2)} pasa`), "the old balance is gone from the explanation");
    assert.ok(texto.includes(`${(ahora / 100).toLocaleString("en-US", { minimumFractionDigits: 2 })}`), "the new balance is shown");
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-reestructura-saldo-distinto.png") });
    await dialogo.getByRole("button", { name: "Reestructurar" }).click();
    await pagina.getByRole("region", { name: /^Crédito / }).filter({ hasNotText: `${credito.codigo} · ` }).getByRole("region", { name: "Plan de cuotas" }).waitFor();
    const viejo = await api(`/api/creditos/${credito.id}`);
    assert.equal(viejo.estadoCobro, "REESTRUCTURADO");
    const nuevo = await api(`/api/creditos/${viejo.reestructuradoEn.id}`);
    assert.equal(nuevo.financiado, ahora);
    assert.equal(nuevo.numeroCuotas, 6);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("liquidar: cobra lo que cotizó el servidor y el crédito queda pagado", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items.find((c) => c.saldo > 0);
    const cotizacion = await api(`/api/creditos/${credito.id}/liquidacion`);
    const { pagina, problemas, enviados } = await abrirCredito(credito);
    await mas(pagina, "Liquidar (pagar todo hoy)");
    const dialogo = pagina.getByRole("dialog", { name: "Liquidar el crédito" });
    const boton = dialogo.getByRole("button", { name: /^Cobrar .* y liquidar$/ });
    await boton.waitFor();
    await boton.click();
    await pagina.getByRole("dialog", { name: "Crédito liquidado" }).waitFor();
    const [liquidar] = enviados.filter((e) => e.ruta.endsWith("/liquidar")).map((e) => JSON.parse(e.cuerpo));
    assert.equal(liquidar.monto, cotizacion.montoParaLiquidar);
    assert.equal((await api(`/api/creditos/${credito.id}`)).estadoCobro, "PAGADO");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("pagar un crédito en mora con dos teléfonos bloqueados: un código por teléfono, y cada uno abre el suyo", async () => {
    const api = await cajero(banco.servidor.origen);
    // The suite's seed locks two phones, each on a credit of its own: the
    // second joins the first one's credit, as the edit dialog would do it.
    const bloqueados = (await api("/api/devices")).filter((e) => e.bloqueadoPorMora && e.credito !== null);
    assert.equal(bloqueados.length, 2, "the suite's seed has two phones locked for arrears");
    const [uno, otro] = bloqueados;
    await api(`/api/creditos/${otro.credito.id}`, "PATCH", { deviceIds: [] });
    await api(`/api/creditos/${uno.credito.id}`, "PATCH", { deviceIds: [uno.id, otro.id] });
    const credito = await api(`/api/creditos/${uno.credito.id}`);
    assert.equal(credito.estadoCobro, "EN_MORA");
    assert.deepEqual(credito.equipos.map((e) => e.estado), ["restringido", "restringido"]);
    const { pagina, problemas, pantalla } = await abrirCredito(credito);
    await pagina.getByRole("button", { name: "Registrar pago" }).click();
    await pagina.getByRole("dialog", { name: "Registrar pago" }).waitFor();
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    const resultado = pagina.getByRole("dialog", { name: "Pago registrado" });
    await resultado.waitFor();
    const bloques = resultado.locator(".bloque-codigo");
    assert.equal(await bloques.count(), 2);
    const codigos = new Map();
    for (const bloque of await bloques.all()) {
      const titulo = await bloque.locator(".bloque-codigo-titulo").textContent();
      const equipo = bloqueados.find((e) => titulo === `Código de desbloqueo de ${e.nombre}`);
      assert.ok(equipo, `${titulo} names one of the credit's phones`);
      const texto = await bloque.locator(".codigo-dictar").textContent();
      assert.match(texto, /^\d{4} \d{4}$/);
      codigos.set(equipo.id, texto.replace(" ", ""));
    }
    assert.equal(codigos.size, 2, "one code for each phone");
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-pago-dos-codigos.png") });
    // A phone takes its own code only.
    assert.deepEqual(await banco.servidor.control(`equipos/${otro.id}/codigo`, "POST", { codigo: codigos.get(uno.id) }), { aceptado: false, motivo: "incorrecto" });
    for (const [id, codigo] of codigos) assert.deepEqual(await banco.servidor.control(`equipos/${id}/codigo`, "POST", { codigo }), { aceptado: true });
    await pagina.getByRole("button", { name: "Listo" }).click();
    await pantalla.getByRole("button", { name: /^Desbloquear/ }).waitFor({ state: "detached" });
    assert.notEqual((await api(`/api/creditos/${credito.id}`)).estadoCobro, "EN_MORA");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la tarjeta del equipo tras el pago sigue el desbloqueo hasta «Activo» sin salir de la pantalla; pagado con un bloqueo a mano, sin nota y se desbloquea desde ahí", async () => {
    const api = await cajero(banco.servidor.origen);
    const equipo = (await api("/api/devices")).find((e) => e.bloqueadoPorMora && e.credito !== null);
    assert.ok(equipo, "the suite's seed has a phone locked for arrears");
    const credito = await api(`/api/creditos/${equipo.credito.id}`);
    const chip = (pantalla, nombre) => pantalla.getByRole("region", { name: "Equipo" }).getByRole("img", { name: nombre });
    // A phone slow to take the unlock the payment sends.
    await banco.servidor.control(`equipos/${equipo.id}/telefono`, "PUT", { demoraMs: 3_600_000 });
    const { ahoraMs } = await banco.servidor.control("fecha");
    let { pagina, problemas, pantalla } = await abrirCredito(credito, ahoraMs);
    await pantalla.getByRole("button", { name: "Registrar pago" }).first().click();
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    await pagina.getByRole("dialog", { name: "Pago registrado" }).waitFor();
    await pagina.getByRole("button", { name: "Listo" }).click();
    await chip(pantalla, /^La orden ya salió/).waitFor();
    // The phone takes it now. Nobody touches the screen: on the page's clock,
    // 2.5 s on, the screen asks the device list again and the card shows it.
    await banco.servidor.control(`equipos/${equipo.id}/telefono`, "PUT", { demoraMs: 0 });
    await avanzarHasta(pagina, 2_500, chip(pantalla, /^Activo\./));
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-desbloqueo-aplicado.png") });
    assert.deepEqual(problemas, []);
    await pagina.close();

    // A lock sent by hand to a phone slow to take it, then the rest paid.
    await banco.servidor.control(`equipos/${equipo.id}/telefono`, "PUT", { demoraMs: 3_600_000 });
    await api(`/api/devices/${equipo.id}/commands`, "POST", { type: "LOCK", reason: "bloqueo a mano" });
    const { saldo } = await api(`/api/creditos/${credito.id}`);
    const pago = await api(`/api/creditos/${credito.id}/pagos`, "POST", { monto: saldo, metodo: "EFECTIVO", idempotencia: crypto.randomUUID() });
    assert.equal(pago.credito.estadoCobro, "PAGADO");
    ({ pagina, problemas, pantalla } = await abrirCredito(credito));
    const tarjeta = pantalla.getByRole("region", { name: "Equipo" });
    const desbloquear = tarjeta.getByRole("button", { name: "Desbloquear el equipo" });
    await desbloquear.waitFor();
    // Not locked for arrears: no note, only the way to unlock it.
    assert.equal(await tarjeta.locator(".nota-bloqueo").count(), 0);
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-pagado-bloqueado.png") });
    await banco.servidor.control(`equipos/${equipo.id}/telefono`, "PUT", { demoraMs: 1_000 });
    await desbloquear.click();
    const dialogo = pagina.getByRole("dialog", { name: `Desbloquear el equipo de ${credito.cliente.nombre}` });
    await dialogo.getByLabel("¿Por qué se desbloquea?").fill("terminó de pagar");
    await dialogo.getByRole("button", { name: "Desbloquear" }).click();
    // The dialog's second pass, 2.5 s on, finds the phone unlocked.
    await chip(pantalla, /^Activo\./).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("liquidar sin cobrar: sólo le queda el cargo de la cuota que no venció, se descuenta y no sale recibo", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items: clientes } = await api("/api/clientes");
    const { hoy } = await api("/api/reportes/resumen");
    const primero = new Date(Date.parse(`${hoy}T12:00:00Z`) + 7 * 86_400_000).toISOString().slice(0, 10);
    const venta = await api("/api/creditos", "POST", {
      clienteId: clientes[0].id,
      articulo: "Moto G24 128 GB",
      fechaVenta: hoy,
      precio: 300000,
      prima: 0,
      numeroCuotas: 2,
      frecuencia: "SEMANAL",
      primerVencimiento: primero,
      tasaBp: 1000,
      idempotencia: "venta-para-liquidar-sin-cobrar",
    });
    // The first instalment, then everything but the last one's charge (what
    // the quote waives once only that instalment is ahead): all that was lent is paid.
    const nueva = await api(`/api/creditos/${venta.id}`);
    await api(`/api/creditos/${venta.id}/pagos`, "POST", { monto: nueva.cuotas[0].monto, metodo: "EFECTIVO", idempotencia: "pago-de-la-primera-cuota" });
    const { saldo, cargoNoDevengado: cargo } = await api(`/api/creditos/${venta.id}/liquidacion`);
    assert.ok(cargo > 0 && cargo < saldo, "the last instalment carries a charge");
    await api(`/api/creditos/${venta.id}/pagos`, "POST", { monto: saldo - cargo, metodo: "EFECTIVO", idempotencia: "pago-de-casi-todo" });
    const credito = await api(`/api/creditos/${venta.id}`);
    const pagosAntes = credito.pagos.length;
    const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
    await mas(pagina, "Liquidar (pagar todo hoy)");
    const dialogo = pagina.getByRole("dialog", { name: "Liquidar el crédito" });
    const boton = dialogo.getByRole("button", { name: "Liquidar sin cobrar" });
    await boton.waitFor();
    await dialogo.getByText(/^Ya pagó todo lo que se le prestó\./).waitFor();
    assert.equal(await dialogo.getByRole("radio", { name: "Efectivo" }).count(), 0, "nothing is charged: no way of paying to choose");
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-liquidar-sin-cobrar.png") });
    await boton.click();
    const hecho = pagina.getByRole("dialog", { name: "Crédito liquidado" });
    await hecho.getByText("No entró plata, así que no se emitió recibo. El descuento queda anotado en el detalle del crédito.").waitFor();
    await hecho.getByText("Terminó de pagar").waitFor();
    const [liquidar] = enviados.filter((e) => e.ruta.endsWith("/liquidar")).map((e) => JSON.parse(e.cuerpo));
    assert.equal(liquidar.monto, 0);
    assert.equal(liquidar.referencia, undefined);
    const despues = await api(`/api/creditos/${credito.id}`);
    assert.equal(despues.estadoCobro, "PAGADO");
    assert.equal(despues.saldo, 0);
    assert.equal(despues.pagos.length, pagosAntes, "no payment, no receipt");
    assert.deepEqual(despues.ajustes.map((a) => [a.tipo, a.monto]), [["DESCUENTO", cargo]]);
    await pagina.getByRole("button", { name: "Listo" }).click();
    await pantalla.getByRole("region", { name: "Ajustes" }).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("una venta nueva desde Cobros: el cliente buscado, el plan simulado y el crédito abierto", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items: clientes } = await api("/api/clientes");
    const cliente = clientes[0];
    const { pagina, problemas, formulario, creados } = await nuevaVenta(cliente);
    await formulario.getByLabel("Prima").fill("500");
    await formulario.getByRole("region", { name: "El plan" }).getByLabel("Cuotas").fill("10");
    await formulario.getByRole("radio", { name: "Tasa" }).click();
    await formulario.getByLabel("Tasa sobre lo financiado (%)").fill("10");
    const previa = pagina.getByRole("region", { name: "Vista previa del plan" });
    await previa.getByText(/^10 cuotas semanales de /).waitFor();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "nueva-venta.png"), fullPage: true });
    await formulario.getByRole("button", { name: "Crear el crédito" }).click();
    const pantalla = pagina.getByRole("region", { name: /^Crédito C-/ });
    await pantalla.getByRole("region", { name: "Plan de cuotas" }).waitFor();
    assert.equal(creados.length, 1);
    assert.equal(creados[0].clienteId, cliente.id);
    assert.equal(creados[0].tasaBp, 1000);
    assert.match(creados[0].idempotencia, /^[0-9a-f-]{36}$/);
    const codigo = (await pantalla.getAttribute("aria-label")).replace("Crédito ", "");
    const { items } = await api(`/api/creditos?q=${encodeURIComponent(codigo)}`);
    const nuevo = await api(`/api/creditos/${items[0].id}`);
    assert.equal(nuevo.numeroCuotas, 10);
    assert.equal(nuevo.financiado, 250000);
    assert.equal(nuevo.cargoFinanciamiento, 25000);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  // The write reaches the back end and is done; the browser gets a cut answer.
  const cortarLaRespuesta = (ruta) => banco.servidor.control("fallas", "POST", { metodo: "POST", ruta, veces: 1, cortarTrasBytes: 8 });
  const CORTADA = "consola: Failed to load resource: net::ERR_CONTENT_LENGTH_MISMATCH";

  it("un pago cuya respuesta se cortó, reintentado con otro monto: queda uno, el rechazo se lee y el crédito se vuelve a traer", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items.find((c) => c.saldo >= 220_000);
    assert.ok(credito, "the portfolio has a credit up to date that owes at least L 2,200");
    const antes = (await api(`/api/creditos/${credito.id}`)).pagos.length;
    const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
    await pantalla.getByRole("button", { name: "Registrar pago" }).first().click();
    const dialogo = pagina.getByRole("dialog", { name: "Registrar pago" });
    await dialogo.getByLabel("¿Cuánto pagó?").fill("1000");
    await cortarLaRespuesta(`/api/creditos/${credito.id}/pagos`);
    await dialogo.getByRole("button", { name: /^Registrar L/ }).click();
    await dialogo.getByRole("alert").waitFor();
    await dialogo.getByLabel("¿Cuánto pagó?").fill("1200");
    await dialogo.getByRole("button", { name: /^Registrar L/ }).click();
    const rechazo = dialogo.getByRole("alert").filter({ hasText: /^El primer intento ya quedó registrado con otros datos: es el recibo R-\d+\./ });
    await rechazo.waitFor();
    assert.match(await rechazo.textContent(), /Mirá los pagos del crédito antes de cobrar de nuevo\.$/);
    const recibo = (await rechazo.textContent()).match(/recibo (R-\d+)/)[1];
    // Behind the dialog, the credit came again with the payment that was recorded.
    await pantalla.getByRole("region", { name: "Pagos" }).getByRole("row").filter({ hasText: recibo }).waitFor();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-pago-repetido.png") });

    const despues = await api(`/api/creditos/${credito.id}`);
    assert.equal(despues.pagos.length, antes + 1);
    assert.deepEqual(
      despues.pagos.filter((p) => p.recibo === recibo).map((p) => p.monto),
      [100_000],
    );
    const pagos = enviados.filter((e) => e.ruta.endsWith("/pagos")).map((e) => JSON.parse(e.cuerpo));
    assert.deepEqual(pagos.map((p) => p.monto), [100_000, 120_000]);
    assert.equal(pagos[1].idempotencia, pagos[0].idempotencia);
    assert.deepEqual(problemas, [CORTADA]);
    await pagina.close();
  });

  it("un pago con el monto escrito: Escape lo cierra sin preguntar ni registrar nada; abierto de nuevo empieza de cero, y un doble clic en «Registrar» deja ver el recibo", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items.find((c) => c.saldo >= 150_000);
    assert.ok(credito, "the portfolio has a credit up to date that owes at least L 1,500");
    const antes = (await api(`/api/creditos/${credito.id}`)).pagos.length;
    const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
    await pantalla.getByRole("button", { name: "Registrar pago" }).first().click();
    const dialogo = pagina.getByRole("dialog", { name: "Registrar pago" });
    const monto = dialogo.getByLabel("¿Cuánto pagó?");
    const alAbrir = await monto.inputValue();
    await monto.fill("1325");
    await pagina.keyboard.press("Escape");
    await dialogo.waitFor({ state: "detached" });
    assert.equal(await pagina.getByRole("dialog").count(), 0);

    await pantalla.getByRole("button", { name: "Registrar pago" }).first().click();
    assert.equal(await monto.inputValue(), alAbrir);
    await monto.fill("1325");
    // A double click on "Registrar" with a quick back end: the answer comes
    // between the two clicks (held here until the first one is over), and
    // the second press lands on the veil around the smaller result.
    const caja = await dialogo.getByRole("button", { name: /^Registrar L/ }).boundingBox();
    const [x, y] = [caja.x + caja.width / 2, caja.y + caja.height / 2];
    let soltar;
    const retenida = new Promise((listo) => (soltar = listo));
    await pagina.route(`**/api/creditos/${credito.id}/pagos`, async (ruta) => {
      await retenida;
      await ruta.continue();
    });
    await pagina.mouse.move(x, y);
    await pagina.mouse.down();
    await pagina.mouse.up();
    soltar();
    const resultado = pagina.getByRole("dialog", { name: "Pago registrado" });
    await resultado.waitFor();
    assert.equal(await pagina.evaluate(([a, b]) => document.elementFromPoint(a, b)?.className, [x, y]), "velo");
    await pagina.mouse.down({ clickCount: 2 });
    await pagina.mouse.up({ clickCount: 2 });
    await pagina.evaluate(() => new Promise((listo) => requestAnimationFrame(() => requestAnimationFrame(listo))));
    assert.equal(await resultado.count(), 1, "the receipt stays open after the double click");
    await pagina.keyboard.press("Escape");
    await resultado.waitFor({ state: "detached" });

    const despues = await api(`/api/creditos/${credito.id}`);
    assert.equal(despues.pagos.length, antes + 1);
    const pagos = enviados.filter((e) => e.ruta.endsWith("/pagos")).map((e) => JSON.parse(e.cuerpo));
    assert.deepEqual(pagos.map((p) => p.monto), [132_500]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  // Each money write of the credit's menu: what the dialog sends first, what
  // is changed before the retry, and what the credit shows once reloaded.
  const CORTES = [
    {
      item: "Descontar del saldo",
      dialogo: "Descontar del saldo",
      ruta: "/ajustes",
      primero: async (d) => {
        await d.getByLabel("¿Cuánto se descuenta?").fill("10");
        await d.getByLabel("Motivo").fill("descuento por pronto pago");
        return d.getByRole("button", { name: "Descontar" });
      },
      cambiar: (d) => d.getByLabel("¿Cuánto se descuenta?").fill("20"),
      rechazo: /^El primer intento ya quedó registrado con otros datos: es el descuento del crédito C-\d+\. Mirá los ajustes del crédito antes de volver a hacerlo\./,
      hecho: (antes, c) => c.ajustes.slice(antes.ajustes.length).map((a) => [a.tipo, a.monto]),
      esperado: [["DESCUENTO", 1_000]],
      enPantalla: (pantalla) => pantalla.getByRole("region", { name: "Ajustes" }).getByText(/^Descuento: /),
    },
    {
      item: "Liquidar (pagar todo hoy)",
      dialogo: "Liquidar el crédito",
      ruta: "/liquidar",
      primero: async (d) => {
        const boton = d.getByRole("button", { name: /^Cobrar .* y liquidar$/ });
        await boton.waitFor();
        return boton;
      },
      cambiar: async (d) => {
        await d.getByRole("radio", { name: "Transferencia" }).click();
        await d.getByLabel("Referencia (opcional)").fill("TRX-88");
      },
      rechazo: /^El primer intento ya quedó registrado con otros datos: es el recibo R-\d+\. Mirá los pagos del crédito antes de cobrar de nuevo\./,
      hecho: (antes, c) => [c.estadoCobro, c.pagos.filter((p) => !antes.pagos.some((q) => q.id === p.id)).map((p) => p.metodo)],
      esperado: ["PAGADO", ["EFECTIVO"]],
      enPantalla: (pantalla) => pantalla.getByText(/^Terminó de pagar\./).first(),
    },
    {
      item: "Reestructurar",
      dialogo: "Reestructurar el crédito",
      ruta: "/reestructurar",
      primero: async (d) => {
        await d.getByLabel("Cuotas").fill("6");
        await d.getByLabel("Motivo").fill("perdió el trabajo");
        await d.getByText(/^6 cuotas semanales de /).waitFor();
        return d.getByRole("button", { name: "Reestructurar" });
      },
      cambiar: async (d) => {
        await d.getByLabel("Cuotas").fill("8");
        await d.getByText(/^8 cuotas semanales de /).waitFor();
      },
      rechazo: /^El primer intento ya quedó registrado con otros datos: es el crédito C-\d+\. Revisalo antes de volver a cargarlo\./,
      hecho: (_antes, c) => [c.estadoCobro, c.reestructuradoEn !== null],
      esperado: ["REESTRUCTURADO", true],
      enPantalla: (pantalla) => pantalla.getByText(/^Se reestructuró: el saldo pasó al crédito C-\d+\.$/),
    },
  ];

  it("un descuento, una liquidación y una reestructura cuya respuesta se cortó, reintentados con otros datos: uno de cada uno, el rechazo se lee y el crédito se vuelve a traer", async () => {
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const creditos = items.filter((c) => c.saldo > 10_000 && c.equipos.every((e) => e.liberado));
    assert.ok(creditos.length >= CORTES.length, "the portfolio has enough credits up to date");
    for (const [i, corte] of CORTES.entries()) {
      const credito = creditos[i];
      const antes = await api(`/api/creditos/${credito.id}`);
      const { pagina, problemas, pantalla, enviados } = await abrirCredito(credito);
      await mas(pagina, corte.item);
      const dialogo = pagina.getByRole("dialog", { name: corte.dialogo });
      const enviar = await corte.primero(dialogo);
      await cortarLaRespuesta(`/api/creditos/${credito.id}${corte.ruta}`);
      await enviar.click();
      await dialogo.getByRole("alert").waitFor();
      await corte.cambiar(dialogo);
      await enviar.click();
      const rechazo = dialogo.getByRole("alert").filter({ hasText: corte.rechazo });
      await rechazo.waitFor();
      // Behind the dialog, the credit came again with what the first attempt did.
      await corte.enPantalla(pantalla).waitFor();
      await pagina.evaluate(() => document.fonts.ready);
      await pagina.screenshot({ path: join(CARPETA, `credito-repetido${corte.ruta.replace("/", "-")}.png`) });

      assert.deepEqual(corte.hecho(antes, await api(`/api/creditos/${credito.id}`)), corte.esperado, corte.item);
      const cuerpos = enviados.filter((e) => e.ruta.endsWith(corte.ruta)).map((e) => JSON.parse(e.cuerpo));
      assert.equal(cuerpos.length, 2, corte.item);
      assert.notDeepEqual({ ...cuerpos[1], idempotencia: "" }, { ...cuerpos[0], idempotencia: "" }, corte.item);
      assert.equal(cuerpos[1].idempotencia, cuerpos[0].idempotencia, corte.item);
      assert.deepEqual(problemas, [CORTADA], corte.item);
      await pagina.close();
    }
  });

  it("una venta cuya respuesta se cortó, reintentada con otro artículo: un solo crédito, que el rechazo nombra", async () => {
    const { api, cliente, antes, pagina, problemas, formulario, creados } = await ventaEnDiezCuotas();
    await pagina.getByRole("region", { name: "Vista previa del plan" }).getByText(/^10 cuotas semanales de /).waitFor();
    await cortarLaRespuesta("/api/creditos");
    await formulario.getByRole("button", { name: "Crear el crédito" }).click();
    await formulario.getByRole("alert").waitFor();
    await formulario.getByLabel("¿Qué se vendió?").fill("Samsung Galaxy A25 128 GB");
    await formulario.getByRole("button", { name: "Crear el crédito" }).click();
    const rechazo = formulario.getByRole("alert").filter({ hasText: /^El primer intento ya quedó registrado con otros datos: es el crédito C-\d+\. Revisalo antes de volver a cargarlo\./ });
    await rechazo.waitFor();
    const codigo = (await rechazo.textContent()).match(/crédito (C-\d+)/)[1];
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "nueva-venta-repetida.png"), fullPage: true });
    assert.equal(creados.length, 2);
    assert.equal(creados[1].idempotencia, creados[0].idempotencia);
    assert.equal((await api(`/api/creditos?clienteId=${cliente.id}`)).totales.cantidad, antes + 1);

    // The notice names the credit; the footer keeps only its two buttons.
    assert.equal(await rechazo.getByRole("button").count(), 0);
    const pie = formulario.locator(".pie-formulario");
    assert.deepEqual(await pie.getByRole("button").allTextContents(), ["Cancelar", "Crear el crédito"]);
    const { items } = await api(`/api/creditos?clienteId=${cliente.id}`);
    assert.equal(items.find((c) => c.codigo === codigo)?.articulo, "Samsung Galaxy A15 128 GB");
    assert.deepEqual(problemas, [CORTADA]);
    await pagina.close();
  });

  it("una venta del año 1000: la rechaza el servidor con su mensaje, que se ve en el pie, y Escape sale sin preguntar", async () => {
    const { api, cliente, antes, pagina, problemas, formulario, creados } = await ventaEnDiezCuotas();
    await formulario.getByLabel("Fecha de la venta").fill("1000-12-01");
    await formulario.getByLabel("Fecha de la venta").press("Tab");
    await formulario.getByRole("button", { name: "Crear el crédito" }).click();
    const rechazo = formulario.locator(".pie-formulario").getByRole("alert");
    await rechazo.getByText(/^Esa fecha está fuera de rango: la venta puede ser de hasta 10 años atrás, desde el /).waitFor();
    assert.equal(creados.length, 1);
    assert.equal(await formulario.getByLabel("Fecha de la venta").getAttribute("aria-invalid"), null);
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "nueva-venta-fecha-fuera-de-rango.png") });

    await pagina.keyboard.press("Escape");
    await pagina.getByRole("region", { name: "Cobros" }).waitFor();
    assert.equal(await pagina.getByRole("dialog").count(), 0);
    assert.equal((await api(`/api/creditos?clienteId=${cliente.id}`)).totales.cantidad, antes);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un documento que ya es de otro cliente: la venta nueva y el formulario de clientes nombran a quien lo tiene", async () => {
    const api = await cajero(banco.servidor.origen);
    await api("/api/clientes", "POST", { nombre: "Dora Documentada", documento: "0801-1990-55555" });
    const { pagina, problemas, formulario } = await abrirNuevaVenta();
    await formulario.getByLabel("Buscar un cliente").fill("Dora Repetida");
    // The search's answer first: drawn above the button, it moves it.
    await formulario.getByText("Ningún cliente coincide con «Dora Repetida».").waitFor();
    await formulario.getByRole("button", { name: "+ Cliente nuevo" }).click();
    const nuevo = formulario.getByRole("group", { name: "Cliente nuevo" });
    await nuevo.getByLabel("Documento (opcional)").fill("0801 1990 55555");
    await nuevo.getByRole("button", { name: "Guardar cliente" }).click();
    await nuevo.getByText("Ese documento ya es de «Dora Documentada»: revisá el número, o buscá a esa persona en Clientes.").waitFor();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "nueva-venta-documento-repetido.png") });

    // The sale with the new client half made goes with the section change.
    await pagina.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Clientes" }).click();
    await pagina.getByRole("button", { name: "Nuevo cliente" }).click();
    const dialogo = pagina.getByRole("dialog", { name: "Cliente nuevo" });
    await dialogo.getByLabel("Nombre completo").fill("Otra Dora");
    await dialogo.getByLabel("Documento de identidad").fill("08011990-55555");
    await dialogo.getByRole("button", { name: "Crear cliente" }).click();
    await dialogo.getByText("Ese documento ya es de «Dora Documentada»: revisá el número, o buscá a esa persona en Clientes.").waitFor();
    await pagina.screenshot({ path: join(CARPETA, "cliente-documento-repetido.png") });
    const { items } = await api(`/api/clientes?q=${encodeURIComponent("dora")}`);
    assert.deepEqual(items.map((c) => c.nombre), ["Dora Documentada"]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("importar cartera: unas comillas sin cerrar en su línea; un archivo de Excel en Windows-1252 con 100 créditos, revisado y creado en partes", async () => {
    const api = await cajero(banco.servidor.origen);
    const antes = (await api("/api/creditos")).totales.cantidad;
    const cabecera = "cliente;telefono;articulo;fecha_venta;precio;prima;cuotas;frecuencia;primer_vencimiento;pagado";
    const filas = Array.from({ length: 100 }, (_, i) => `José Peña ${i + 1};7777-${String(1000 + i)};"Pantalla 6"" Moto";2026-09-01;3000;500;10;SEMANAL;2026-09-08;${i % 2 === 0 ? "0" : "750"}`);
    const archivo = Buffer.from([cabecera, ...filas].join("\r\n") + "\r\n", "latin1");
    const { pagina, problemas } = await entrarEnCobros(900, () => {});
    // Its way back announces Escape, which takes it back to "Cobros".
    await pagina.getByRole("button", { name: "Importar cartera" }).first().click();
    assert.equal(await pagina.getByRole("button", { name: "Volver", exact: true }).getAttribute("title"), "Escape");
    await pagina.getByLabel("Contenido del CSV").press("Escape");
    await pagina.getByRole("region", { name: "Cobros" }).waitFor();
    await pagina.getByRole("button", { name: "Importar cartera" }).first().click();
    // A quote opened on the file's third line and never closed: reported on that line.
    const fila = "Moto;2026-09-01;3000;500;10;SEMANAL;2026-09-08;0";
    await pagina.getByLabel("Contenido del CSV").fill([cabecera, `Ana Uno;7777-0001;${fila}`, `"Ana Dos;7777-0002;${fila}`, `Ana Tres;7777-0003;${fila}`].join("\n"));
    await pagina.getByRole("button", { name: "Revisar sin crear nada" }).click();
    const comillas = pagina.getByRole("region", { name: "Resultado de la revisión" }).getByRole("row").filter({ hasText: "Unas comillas se abren acá" });
    await comillas.waitFor();
    assert.equal(await comillas.getByRole("cell").first().innerText(), "3");
    await comillas.scrollIntoViewIfNeeded();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "importar-comillas.png") });
    await pagina.getByLabel("Archivo CSV").setInputFiles({ name: "cartera.csv", mimeType: "text/csv", buffer: archivo });
    await pagina.getByText("Cargado: cartera.csv").waitFor();
    assert.ok((await pagina.getByLabel("Contenido del CSV").inputValue()).includes("José Peña 1;"), "Windows-1252 read as such");
    await pagina.getByRole("button", { name: "Revisar sin crear nada" }).click();
    const revision = pagina.getByRole("region", { name: "Resultado de la revisión" });
    await revision.getByText("100 filas están listas para crear.").waitFor();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "importar-revision.png") });
    await revision.getByRole("button", { name: "Crear 100 créditos" }).click();
    await pagina.getByText("Se crearon 100 créditos").waitFor();
    await pagina.screenshot({ path: join(CARPETA, "importar-hecho.png") });
    assert.equal((await api("/api/creditos")).totales.cantidad, antes + 100);
    const { items } = await api(`/api/clientes?q=${encodeURIComponent("José Peña 7")}`);
    assert.ok(items.some((c) => c.nombre === "José Peña 7"));
    await pagina.getByRole("button", { name: "Ver los créditos" }).click();
    await pagina.getByRole("region", { name: "Cobros" }).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
  // The stand-in's clock and the page's move together across the business's
  // midnight (Honduras, UTC-6), the stand-in's stopped at each instant set.
  it("un pago 32 s después de la medianoche del negocio, con «Hoy»: es del día nuevo y entra en la caja de ese día", async () => {
    const DIA_MS = 86_400_000;
    const fechaEnHonduras = (ms) => new Date(ms - 6 * 3_600_000).toISOString().slice(0, 10);
    const MESES = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"];
    const legible = (fecha) => `${Number(fecha.slice(8))} ${MESES[Number(fecha.slice(5, 7)) - 1]} ${fecha.slice(0, 4)}`;
    const dia = fechaEnHonduras((await banco.servidor.control("fecha")).ahoraMs);
    const antes = Date.parse(`${dia}T23:58:00-06:00`);
    const despues = antes + 152_000;
    const nuevo = fechaEnHonduras(despues);
    await banco.servidor.control("fecha", "PUT", { ahoraMs: antes, quieto: true });
    const api = await cajero(banco.servidor.origen);
    const { items } = await api("/api/creditos?estado=AL_DIA");
    const credito = items.find((c) => c.saldo >= 10_000);
    assert.ok(credito, "the portfolio has a credit up to date that owes at least L 100");
    const { pagina, problemas, pantalla } = await abrirCredito(credito, antes);
    await pantalla.getByRole("button", { name: "Registrar pago" }).first().click();
    const dialogo = pagina.getByRole("dialog", { name: "Registrar pago" });
    await dialogo.getByRole("radio", { name: `Ayer, ${legible(fechaEnHonduras(antes - DIA_MS))}` }).waitFor();
    await dialogo.getByLabel("¿Cuánto pagó?").fill("100");

    await banco.servidor.control("fecha", "PUT", { ahoraMs: despues, quieto: true });
    await pagina.clock.fastForward(Math.max(0, despues - (await pagina.evaluate(() => Date.now()))));
    await dialogo.getByRole("radio", { name: `Ayer, ${legible(dia)}` }).waitFor();
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "credito-pago-medianoche.png") });
    await dialogo.getByRole("button", { name: /^Registrar L/ }).click();
    await pagina.getByRole("dialog", { name: "Pago registrado" }).waitFor();

    const { pagos } = await api(`/api/creditos/${credito.id}`);
    const pago = pagos.find((p) => p.monto === 10_000 && p.anulado === null);
    assert.equal(pago?.fecha, nuevo);
    const caja = await api(`/api/reportes/caja?desde=${nuevo}&hasta=${nuevo}`);
    assert.deepEqual(caja.pagos.map((p) => p.id), [pago.id]);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
