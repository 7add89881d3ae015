// The credit side of the whole interface against the stand-in back end, on
// both roads: the owner finds a client whose phone is locked for arrears,
// opens the credit from the client's file and records a payment (its unlock
// code and receipt); creates and edits a client; and exports last month's
// payments (downloaded by the browser, or saved by the real host into a
// Downloads folder of the test's own) and opens the CSV.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, before, beforeEach, describe, it } from "node:test";
import { RAIZ, bancoConServidor, clienteDeApi, escribirEntrada, esperarElAviso, esperarLaImpresion, faltaDist, faltaServidor, hasta } from "./banco.mjs";
import { faltaInvocar, hostConInvocar } from "./host-invocar.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const SEMILLA = join(RAIZ, "navegador", "semilla-cobros.json");
const DUENA = "duena@cobros.example";
const CLAVE = "una-clave";
const sinDuro = (texto) => texto.replaceAll("\u00a0", " ");

// The CSV as a spreadsheet would read it: byte-order mark, CRLF lines, a header.
function leerCsv(texto) {
  assert.ok(texto.startsWith("\uFEFF"), "the file starts with a byte-order mark");
  const [cabecera, ...filas] = texto.slice(1).split("\r\n").filter((l) => l !== "");
  return { cabecera: cabecera.split(","), filas };
}

// Last month as the business counts it, from its today.
function mesPasado(hoy) {
  const [anio, mes] = hoy.split("-").map(Number);
  const primero = new Date(Date.UTC(anio, mes - 2, 1));
  const ultimo = new Date(Date.UTC(anio, mes - 1, 0));
  return { desde: primero.toISOString().slice(0, 10), hasta: ultimo.toISOString().slice(0, 10) };
}

describe("cobros, clientes y reportes en la interfaz entera", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor(["--semilla", SEMILLA]);
  let api;
  let host;
  before(() => mkdirSync(CARPETA, { recursive: true }));
  beforeEach(async () => {
    api = await clienteDeApi(banco.servidor.origen, DUENA, CLAVE);
  });
  afterEach(() => host?.borrar());

  async function entrar({ escritorio = false } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1180, height: 760 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    let puente = null;
    if (escritorio) {
      host = hostConInvocar(banco.servidor.origen);
      puente = await instalarPuenteFalso(pagina, { guion: host.guion });
      host.conEmisor(puente.emitir);
    }
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    await escribirEntrada(pagina, DUENA, CLAVE);
    await pagina.getByText("Conectado con el servidor").waitFor();
    return { pagina, problemas, puente };
  }

  const seccion = (pagina, nombre) => pagina.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: nombre }).click();
  const capturar = async (pagina, nombre) => {
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, `${nombre}.png`) });
  };

  async function pagarDesdeLaFicha(pagina, capturas) {
    const { items } = await api("/api/creditos?estado=EN_MORA");
    const credito = items.find((c) => c.equipos.some((e) => e.estado === "restringido"));
    await seccion(pagina, "Clientes");
    const lista = pagina.getByRole("grid", { name: "Clientes" });
    await lista.getByRole("row").nth(2).waitFor();
    if (capturas) await capturar(pagina, "clientes-lista");
    await pagina.getByRole("searchbox", { name: "Buscar un cliente por nombre, documento o teléfono" }).fill(credito.cliente.nombre);
    await pagina.locator(".clientes-resumen").filter({ hasText: `para «${credito.cliente.nombre}»` }).waitFor();
    await lista.getByRole("row").filter({ hasText: credito.cliente.nombre }).first().click();
    const ficha = pagina.getByRole("region", { name: "Créditos y equipos" });
    await ficha.waitFor();
    if (capturas) await capturar(pagina, "cliente-ficha");
    await ficha.getByRole("button", { name: new RegExp(`^${credito.codigo}`) }).click();
    await pagina.getByRole("region", { name: `Crédito ${credito.codigo}` }).waitFor();
    await pagina.getByRole("button", { name: "Registrar pago" }).click();
    await pagina.getByRole("dialog", { name: "Registrar pago" }).waitFor();
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    const resultado = pagina.getByRole("dialog", { name: "Pago registrado" });
    await resultado.waitFor();
    assert.match(await pagina.locator(".codigo-dictar").textContent(), /^\d{4} \d{4}$/);
    const recibo = (await resultado.textContent()).match(/Recibo (R-\d+)/)[1];
    const { documento } = await esperarLaImpresion(pagina, () => pagina.getByRole("button", { name: "Imprimir recibo" }).click());
    assert.ok(documento.includes(`<title>Recibo ${recibo}</title>`), documento.slice(0, 300));
    await pagina.getByRole("button", { name: "Listo" }).click();
    // The credit screen asked again: it no longer offers to unlock.
    await pagina.getByRole("button", { name: /^Desbloquear/ }).waitFor({ state: "detached" });
    const despues = await api(`/api/creditos/${credito.id}`);
    assert.notEqual(despues.estadoCobro, "EN_MORA");
    assert.equal(despues.pagos.at(-1).recibo, recibo);
  }

  async function crearYEditarUnCliente(pagina, capturas) {
    await seccion(pagina, "Clientes");
    await pagina.getByRole("button", { name: "Nuevo cliente" }).click();
    await pagina.getByLabel("Nombre completo").fill("  Yolanda   Ferrera ");
    await pagina.getByLabel("Teléfono", { exact: true }).fill("(504) 9988-7766");
    await pagina.getByRole("button", { name: "+ Agregar una referencia" }).click();
    await pagina.locator(".referencia").getByLabel("Nombre").fill("Carlos Ferrera");
    await pagina.locator(".referencia").getByLabel("Teléfono").fill("2233-1100");
    await pagina.locator(".referencia").getByLabel("Relación").fill("Hermano");
    if (capturas) await capturar(pagina, "cliente-formulario");
    await pagina.getByRole("button", { name: "Crear cliente" }).click();
    const datos = pagina.getByRole("region", { name: "Datos del cliente" });
    await datos.getByRole("heading", { name: "Yolanda Ferrera" }).waitFor();
    await pagina.getByRole("button", { name: "Editar datos" }).click();
    await pagina.getByLabel("Dirección").fill("Col. Kennedy, frente a la pulpería Rosita");
    await pagina.getByRole("button", { name: "Guardar cambios" }).click();
    await datos.getByText("Col. Kennedy, frente a la pulpería Rosita").waitFor();
    const { items } = await api(`/api/clientes?q=${encodeURIComponent("yolanda ferrera")}`);
    assert.equal(items.length, 1);
    assert.deepEqual(
      { nombre: items[0].nombre, telefono: items[0].telefono, direccion: items[0].direccion, referencias: items[0].referencias },
      {
        nombre: "Yolanda Ferrera",
        telefono: "(504) 9988-7766",
        direccion: "Col. Kennedy, frente a la pulpería Rosita",
        referencias: [{ nombre: "Carlos Ferrera", telefono: "2233-1100", relacion: "Hermano" }],
      },
    );
  }

  async function abrirExportar(pagina, capturas) {
    await seccion(pagina, "Cobros");
    await pagina.getByRole("button", { name: "Reportes" }).click();
    await pagina.getByLabel("La cartera hoy").and(pagina.locator(":not([aria-busy])")).waitFor();
    if (capturas) await capturar(pagina, "reportes-resumen");
    await pagina.getByRole("radio", { name: "Caja" }).click();
    await pagina.locator(".caja:not(.actualizando) .caja-monto").filter({ hasText: /\d/ }).waitFor();
    if (capturas) {
      // The month so far starts on its 1st; on the 1st it is that one day.
      await pagina.getByRole("radio", { name: "Este mes" }).click();
      await pagina.locator(".caja-titulo").filter({ hasText: /· 1 \S+ \d{4}(?: al |$)/ }).waitFor();
      await pagina.locator(".caja:not(.actualizando)").waitFor();
      await capturar(pagina, "reportes-caja");
    }
    await pagina.getByRole("radio", { name: "Exportar" }).click();
    const pagos = pagina.getByRole("region", { name: "Pagos" });
    await pagos.getByRole("radio", { name: "Mes pasado" }).click();
    const hoy = (await api("/api/reportes/resumen")).hoy;
    const periodo = mesPasado(hoy);
    const nombre = `morvasta-pagos-${periodo.desde}-a-${periodo.hasta}.csv`;
    await pagos.getByText(nombre).waitFor();
    return { pagos, periodo, nombre };
  }

  function revisarPagosDelMes(texto, periodo) {
    const { cabecera, filas } = leerCsv(texto);
    assert.deepEqual(cabecera.slice(0, 3), ["recibo", "fecha", "cliente"]);
    assert.ok(filas.length > 0, "the demo portfolio has payments last month");
    for (const fila of filas) {
      const fecha = fila.split(",")[1];
      assert.ok(fecha >= periodo.desde && fecha <= periodo.hasta, `${fecha} within ${periodo.desde}..${periodo.hasta}`);
    }
  }

  // Today's agenda as the dashboard merges it: promises, due today, the late
  // ones by days, then the paid ones to release; each credit once.
  function agendaEnOrden(agenda) {
    const vistos = new Set();
    const atrasados = [...agenda.atrasados].sort((a, b) => b.diasAtraso - a.diasAtraso);
    return [...agenda.promesasHoy, ...agenda.vencenHoy, ...atrasados, ...agenda.porLiberar].filter((c) => !vistos.has(c.id) && vistos.add(c.id));
  }

  it("en el navegador, desde Cobros: la agenda de hoy, un pago desde la fila con su código, una promesa y los en mora", async () => {
    const agenda = agendaEnOrden(await api("/api/reportes/agenda"));
    assert.ok(agenda.length > 2, "the demo portfolio has work for today");
    const { pagina, problemas } = await entrar();
    await seccion(pagina, "Cobros");
    const tabla = pagina.getByRole("grid", { name: "Créditos" });
    const filas = tabla.locator(".fila:not(.fantasma)");
    await filas.first().waitFor();
    await pagina.getByLabel("Resumen de cobros").and(pagina.locator(":not([aria-busy])")).waitFor();
    assert.equal(await filas.count(), agenda.length);
    const codigos = await filas.locator(".cobro-dato").first().textContent();
    assert.ok(codigos.startsWith(`${agenda[0].codigo} · `), `${codigos} is ${agenda[0].codigo}`);
    await pagina.getByText(` · ${agenda.length} créditos para atender`, { exact: false }).waitFor();
    await capturar(pagina, "cobros-hoy");

    // A late credit whose phone is locked, paid from its row: the result brings the code.
    const bloqueado = agenda.find((c) => c.estadoCobro === "EN_MORA" && c.equipos.some((e) => e.estado === "restringido" && !e.liberado));
    const fila = filas.filter({ hasText: `${bloqueado.codigo} · ` });
    await fila.getByRole("button", { name: "Registrar pago" }).click();
    await pagina.getByRole("dialog", { name: "Registrar pago" }).waitFor();
    await pagina.getByRole("button", { name: /^Registrar L/ }).click();
    const resultado = pagina.getByRole("dialog", { name: "Pago registrado" });
    await resultado.waitFor();
    assert.match(await pagina.locator(".codigo-dictar").first().textContent(), /^\d{4} \d{4}$/);
    await capturar(pagina, "cobros-pago-resultado");
    await pagina.getByRole("button", { name: "Listo" }).click();
    const pagado = await api(`/api/creditos/${bloqueado.id}`);
    assert.notEqual(pagado.estadoCobro, "EN_MORA");
    // The list was asked again: paid up, the credit left today's agenda.
    await hasta(async () => (await fila.count()) === 0, "the paid row left the agenda");
    await pagina.getByText(` · ${agenda.length - 1} créditos para atender`, { exact: false }).waitFor();

    // A promise from another late row's menu.
    const otro = agenda.find((c) => c.id !== bloqueado.id && (c.estadoCobro === "EN_MORA" || c.estadoCobro === "ATRASADO"));
    // Any scroll closes a row's menu, and the paid row's leaving and bringing
    // the button into view both scroll the list: it opens once they are past.
    const masAcciones = filas.filter({ hasText: `${otro.codigo} · ` }).getByRole("button", { name: `Más acciones para ${otro.codigo}` });
    await masAcciones.scrollIntoViewIfNeeded();
    await pagina.evaluate(() => new Promise((listo) => requestAnimationFrame(() => requestAnimationFrame(listo))));
    await masAcciones.click();
    await pagina.getByRole("menuitem", { name: "Registrar gestión" }).click();
    const gestion = pagina.getByRole("dialog", { name: "Registrar gestión" });
    await gestion.getByRole("radio", { name: "Prometió pagar" }).click();
    await gestion.getByRole("button", { name: "Guardar gestión" }).click();
    await esperarElAviso(pagina, "Gestión guardada.");
    const prometido = await api(`/api/creditos/${otro.id}`);
    assert.equal(prometido.gestiones.at(-1).resultado, "PROMESA");
    assert.ok(prometido.promesa !== null, "the credit now carries the promise");

    // The "En mora" tab lists credits in mora only.
    await pagina.getByRole("tab", { name: "En mora" }).click();
    await hasta(async () => (await tabla.locator(".fila:not(.fantasma)").count()) > 0 && !(await tabla.getAttribute("aria-busy")), "the tab's rows");
    const { items } = await api("/api/creditos?estado=EN_MORA");
    const chips = await tabla.locator(".fila:not(.fantasma) .chip.cobro").allTextContents();
    assert.equal(chips.length, Math.min(items.length, 30));
    for (const chip of chips) assert.match(chip, /^En mora/);
    await capturar(pagina, "cobros-en-mora");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("lo cobrado hoy es la misma plata, primas incluidas, en Cobros, en el resumen y en la caja, con los textos de cada pantalla", async () => {
    const { hoy } = await api("/api/reportes/resumen");
    const { items: clientes } = await api("/api/clientes");
    const siguiente = new Date(Date.parse(`${hoy}T12:00:00Z`) + 7 * 86_400_000).toISOString().slice(0, 10);
    // A sale of today with a down payment, made in the page: money that came into the cash.
    const { pagina, problemas } = await entrar();
    const venta = await pagina.evaluate(async (cuerpo) => {
      const r = await fetch("/api/creditos", { method: "POST", headers: { "Content-Type": "application/json", "X-Morvasta": "1" }, body: JSON.stringify(cuerpo) });
      return r.status;
    }, {
      clienteId: clientes[0].id, articulo: "Redmi 13C", fechaVenta: hoy, precio: 400_000, prima: 100_000, primaMetodo: "EFECTIVO",
      numeroCuotas: 6, frecuencia: "SEMANAL", primerVencimiento: siguiente, diasGracia: 2, mora: { tipo: "NINGUNO", valor: 0 },
      bloqueoAutomatico: false, idempotencia: crypto.randomUUID(),
    });
    assert.equal(venta, 201);
    const caja = await api(`/api/reportes/caja?desde=${hoy}&hasta=${hoy}`);
    assert.ok(caja.primas.monto >= 100_000);
    const total = (caja.total / 100).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    const cifra = (franja, etiqueta) => franja.locator(".cifra").filter({ has: pagina.getByText(etiqueta, { exact: true }) });
    await seccion(pagina, "Cobros");
    const cobros = pagina.getByLabel("Resumen de cobros").and(pagina.locator(":not([aria-busy])"));
    await cobros.waitFor();
    assert.equal(sinDuro(await cifra(cobros, "Cobrado hoy").locator(".cifra-valor").textContent()), `L ${total}`);
    assert.equal(await cifra(cobros, "Cobrado hoy").locator(".cifra-detalle").count(), 0);
    await capturar(pagina, "cobros-cobrado-con-primas");
    await pagina.getByRole("button", { name: "Reportes" }).click();
    const resumen = pagina.getByLabel("La cartera hoy").and(pagina.locator(":not([aria-busy])"));
    await resumen.waitFor();
    assert.equal(sinDuro(await cifra(resumen, "Cobrado hoy").locator(".cifra-valor").textContent()), `L ${total}`);
    assert.match(sinDuro(await cifra(resumen, "Cobrado hoy").locator(".cifra-detalle").textContent()), /^Esta semana L [\d,]+\.\d\d$/);
    await pagina.getByRole("radio", { name: "Caja" }).click();
    const monto = pagina.locator(".caja:not(.actualizando) .caja-monto").filter({ hasText: /\d/ });
    await monto.waitFor();
    assert.equal(sinDuro(await monto.textContent()), `L ${total}`);
    await pagina.getByText(/ y \d+ primas? de ventas$/).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("en el navegador: pagar desde la ficha, crear y editar un cliente, bajar los pagos del mes pasado", async () => {
    const { pagina, problemas } = await entrar();
    await pagarDesdeLaFicha(pagina, true);
    await crearYEditarUnCliente(pagina, true);
    const { pagos, periodo, nombre } = await abrirExportar(pagina, true);
    const descarga = pagina.waitForEvent("download");
    await pagos.getByRole("button", { name: "Descargar el CSV" }).click();
    const archivo = await descarga;
    assert.equal(archivo.suggestedFilename(), nombre);
    const carpeta = mkdtempSync(join(tmpdir(), "morvasta-descarga-"));
    try {
      await archivo.saveAs(join(carpeta, nombre));
      revisarPagosDelMes(readFileSync(join(carpeta, nombre), "utf8"), periodo);
    } finally {
      rmSync(carpeta, { recursive: true, force: true });
    }
    await pagos.getByText("Listo. El navegador lo guardó con tus descargas.").waitFor();
    await capturar(pagina, "reportes-exportar");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("por el host de verdad: pagar desde la ficha, crear y editar un cliente, guardar los pagos del mes pasado en Descargas", { skip: faltaInvocar() ?? false }, async () => {
    const { pagina, problemas, puente } = await entrar({ escritorio: true });
    await pagarDesdeLaFicha(pagina, false);
    await crearYEditarUnCliente(pagina, false);
    const { pagos, periodo, nombre } = await abrirExportar(pagina, false);
    await pagos.getByRole("button", { name: "Guardar en Descargas" }).click();
    const ruta = join(host.descargas, nombre);
    await pagos.getByText(`Listo. Quedó en ${ruta}.`).waitFor();
    assert.deepEqual(readdirSync(host.descargas), [nombre]);
    revisarPagosDelMes(readFileSync(ruta, "utf8"), periodo);
    assert.deepEqual(puente.de("exportar_a_descargas"), [
      { ruta: `/api/reportes/exportar?tipo=pagos&desde=${periodo.desde}&hasta=${periodo.hasta}`, nombre },
    ]);
    // A second export of the same file never overwrites the first.
    await pagos.getByRole("button", { name: "Guardar en Descargas" }).click();
    await pagos.getByText(`Listo. Quedó en ${join(host.descargas, nombre.replace(".csv", " (2).csv"))}.`).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
