// The collector's phone view in Chromium at a phone's size, with touch,
// against the stand-in back end and its demo portfolio: a payment that
// survives a reload and a lost answer as one payment, its result (with the
// phone's code) restored by a reload, the two hours a step is kept, the back
// button after a payment, a stored step of someone else, the amount and
// promise checks, and the pictures of each step.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoConServidor, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";

const CAPTURAS = join(RAIZ, "..", "build", "capturas");
const TELEFONO = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const CLAVE = "demo-1234";
const CLAVE_COBRO = "morvasta.cobro-en-curso";
const DOS_HORAS_MS = 7_200_000;

describe("el cobrador en el celular contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();
  before(() => mkdirSync(CAPTURAS, { recursive: true }));

  // Signed in as a collector would: the phone's browser, the page's own clock
  // (so the test can move it) and no animations in the pictures.
  async function entrar(correo = "cobrador@demo.example") {
    const { pagina, problemas } = await banco.chromium.nuevaPagina(TELEFONO);
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await banco.instalarReloj(pagina);
    await pagina.goto(`${banco.servidor.origen}/`);
    await escribirEntrada(pagina, correo, CLAVE);
    await pagina.getByRole("heading", { name: "Agenda de hoy" }).waitFor();
    return { pagina, problemas };
  }

  // The back end as the page reaches it, with the page's own session cookie.
  function api(pagina, ruta, metodo = "GET", cuerpo) {
    return pagina.evaluate(
      async ({ ruta, metodo, cuerpo }) => {
        const cabeceras = { "X-Morvasta": "1" };
        if (cuerpo !== undefined) cabeceras["Content-Type"] = "application/json";
        const r = await fetch(ruta, { method: metodo, headers: cabeceras, body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo) });
        const texto = await r.text();
        return { estado: r.status, cuerpo: texto === "" ? null : JSON.parse(texto) };
      },
      { ruta, metodo, cuerpo },
    );
  }

  // An overdue credit of today's agenda whose phone is locked for its arrears:
  // paying what is overdue unlocks it and answers its code.
  async function creditoBloqueado(pagina) {
    const { cuerpo: agenda } = await api(pagina, "/api/reportes/agenda");
    const todos = [...agenda.promesasHoy, ...agenda.vencenHoy, ...agenda.atrasados];
    // A phone locked for another reason stays locked after the payment, and
    // which credit comes first in the agenda changes with the day.
    const credito = todos.find((c) => c.vencido > 0 && c.equipos.some((e) => !e.liberado && e.estado === "restringido" && e.bloqueadoPorMora));
    assert.ok(credito, "la cartera de demostración tiene un crédito atrasado con el teléfono bloqueado");
    return credito;
  }

  const guardado = (pagina) => pagina.evaluate((clave) => JSON.parse(sessionStorage.getItem(clave) ?? "null"), CLAVE_COBRO);
  const pesos = (centavos) => (centavos / 100).toFixed(2);
  const sinDuro = (texto) => texto.replaceAll("\u00a0", " ");

  async function capturar(pagina, nombre) {
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CAPTURAS, `${nombre}.png`) });
  }

  async function abrirFicha(pagina, credito) {
    await pagina.locator(".movil-tarjeta", { hasText: credito.codigo }).tap();
    await pagina.getByRole("heading", { name: credito.cliente.nombre }).waitFor();
  }

  async function empezarPago(pagina, credito) {
    await abrirFicha(pagina, credito);
    await pagina.getByRole("button", { name: "Registrar pago" }).tap();
    const campo = pagina.getByLabel("¿Cuánto te pagó?");
    await campo.waitFor();
    return campo;
  }

  const pagosVivos = async (pagina, id) => (await api(pagina, `/api/creditos/${id}`)).cuerpo.pagos.filter((p) => p.anulado === null).length;

  it("recargar a mitad del pago deja el monto y la clave; la respuesta perdida y el reintento son un solo pago, y recargar el resultado trae su código", async () => {
    const { pagina, problemas } = await entrar();
    await capturar(pagina, "cobrador-agenda");
    assert.equal(await pagina.getByRole("button", { name: "Ver versión completa" }).count(), 0);
    const credito = await creditoBloqueado(pagina);
    const antes = await pagosVivos(pagina, credito.id);

    let campo = await empezarPago(pagina, credito);
    await campo.fill(pesos(credito.vencido));
    await capturar(pagina, "cobrador-pago");
    const escrito = await guardado(pagina);
    assert.equal(escrito.paso.en, "pagar");
    assert.equal(escrito.paso.borrador.texto, pesos(credito.vencido));
    assert.match(escrito.paso.idempotencia, /^[0-9a-f-]{36}$/);

    await pagina.reload();
    campo = pagina.getByLabel("¿Cuánto te pagó?");
    assert.equal(await campo.inputValue(), pesos(credito.vencido));
    assert.equal((await guardado(pagina)).paso.idempotencia, escrito.paso.idempotencia);

    // The payment is recorded, but its answer never reaches the phone.
    const ruta = `/api/creditos/${credito.id}/pagos`;
    await banco.servidor.control("fallas", "POST", { metodo: "POST", ruta, veces: 1, cortarTrasBytes: 8 });
    await banco.servidor.control("pedidos", "DELETE");
    await pagina.getByRole("button", { name: /^Cobrar/ }).tap();
    await pagina.locator(".movil-falla").waitFor();
    await pagina.reload();
    assert.equal(await pagina.getByLabel("¿Cuánto te pagó?").inputValue(), pesos(credito.vencido));
    await pagina.getByRole("button", { name: /^Cobrar/ }).tap();
    await pagina.getByText("Pago registrado").waitFor();

    const enviados = (await banco.servidor.control("pedidos")).filter((p) => p.metodo === "POST" && p.objetivo === ruta);
    assert.equal(enviados.length, 2);
    assert.equal(enviados[0].cuerpoSha256, enviados[1].cuerpoSha256);
    assert.equal(await pagosVivos(pagina, credito.id), antes + 1);

    const codigo = sinDuro(await pagina.locator(".codigo-dictar-movil").first().textContent());
    assert.match(codigo, /^\d{4} \d{4}$/);
    await capturar(pagina, "cobrador-resultado");
    // A collector cannot ask for another code: a reload brings the result back with it.
    const recibo = sinDuro(await pagina.getByText(/^Recibo R-/).textContent());
    await pagina.reload();
    await pagina.getByText("Pago registrado").waitFor();
    assert.equal(sinDuro(await pagina.locator(".codigo-dictar-movil").first().textContent()), codigo);
    assert.equal(sinDuro(await pagina.getByText(/^Recibo R-/).textContent()), recibo);
    assert.equal((await guardado(pagina)).paso.en, "pagado");
    await capturar(pagina, "cobrador-resultado-recargado");
    // The answer cut short is the one thing the browser complains about.
    assert.deepEqual(problemas, ["consola: Failed to load resource: net::ERR_CONTENT_LENGTH_MISMATCH"]);
    await pagina.close();
  });

  it("después del pago, atrás es la ficha y otra vez atrás la agenda", async () => {
    const { pagina, problemas } = await entrar();
    const credito = await creditoBloqueado(pagina);
    const campo = await empezarPago(pagina, credito);
    await campo.fill(pesos(Math.min(credito.saldo, 10_000)));
    await pagina.getByRole("button", { name: /^Cobrar/ }).tap();
    await pagina.getByText("Pago registrado").waitFor();

    await pagina.goBack();
    await pagina.getByRole("button", { name: "Registrar pago" }).waitFor();
    assert.equal(await pagina.getByLabel("¿Cuánto te pagó?").count(), 0);
    await pagina.getByRole("region", { name: "Últimos pagos" }).getByRole("listitem").first().waitFor();
    await capturar(pagina, "cobrador-ficha");
    await pagina.goBack();
    await pagina.getByRole("heading", { name: "Agenda de hoy" }).waitFor();
    assert.equal(await guardado(pagina), null);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("el paso guardado dura dos horas desde la última vez que se escribió", async () => {
    const { pagina, problemas } = await entrar();
    const credito = await creditoBloqueado(pagina);
    const campo = await empezarPago(pagina, credito);
    await campo.fill("12");
    const ahora = await pagina.evaluate(() => Date.now());
    await pagina.clock.setSystemTime(ahora + DOS_HORAS_MS - 60_000);
    await pagina.reload();
    assert.equal(await pagina.getByLabel("¿Cuánto te pagó?").inputValue(), "12");

    // The reload wrote it again: two hours from then it is gone.
    const reescrito = (await guardado(pagina)).guardadoEn;
    await pagina.clock.setSystemTime(reescrito + DOS_HORAS_MS + 1_000);
    await pagina.reload();
    await pagina.getByRole("heading", { name: "Agenda de hoy" }).waitFor();
    assert.equal(await guardado(pagina), null);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  for (const [caso, cambio] of [
    ["de otra persona", { usuarioId: "otra-persona" }],
    ["de otro negocio", { negocioId: "otro-negocio" }],
  ]) {
    it(`un paso guardado ${caso} se descarta`, async () => {
      const { pagina, problemas } = await entrar();
      const credito = await creditoBloqueado(pagina);
      const campo = await empezarPago(pagina, credito);
      await campo.fill("12");
      await pagina.evaluate(
        ({ clave, cambio }) => sessionStorage.setItem(clave, JSON.stringify({ ...JSON.parse(sessionStorage.getItem(clave)), ...cambio })),
        { clave: CLAVE_COBRO, cambio },
      );
      await pagina.reload();
      await pagina.getByRole("heading", { name: "Agenda de hoy" }).waitFor();
      assert.equal(await pagina.getByLabel("¿Cuánto te pagó?").count(), 0);
      assert.equal(await guardado(pagina), null);
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }

  it("un monto mayor al saldo se rechaza al escribirlo y no sale nada", async () => {
    const { pagina, problemas } = await entrar();
    const credito = await creditoBloqueado(pagina);
    const campo = await empezarPago(pagina, credito);
    await banco.servidor.control("pedidos", "DELETE");
    await campo.fill(pesos(credito.saldo + 1));
    const aviso = pagina.getByText(/^Es más que lo que debe\. El saldo es /);
    await aviso.waitFor();
    const saldo = (credito.saldo / 100).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    assert.equal(sinDuro(await aviso.textContent()), `Es más que lo que debe. El saldo es L ${saldo}.`);
    const cobrar = pagina.getByRole("button", { name: "Cobrar", exact: true });
    await cobrar.tap();
    const enviados = (await banco.servidor.control("pedidos")).filter((p) => p.metodo === "POST");
    assert.deepEqual(enviados, []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("una promesa más allá del límite del negocio se rechaza, también en el servidor; la que cabe queda anotada", async () => {
    const { pagina, problemas } = await entrar();
    const { cuerpo: yo } = await api(pagina, "/api/auth/yo");
    const { hoy, cobranza } = yo.negocio;
    const ultimo = new Date(Date.parse(`${hoy}T12:00:00Z`) + cobranza.maxDiasPromesa * 86_400_000).toISOString().slice(0, 10);
    const pasado = new Date(Date.parse(`${ultimo}T12:00:00Z`) + 86_400_000).toISOString().slice(0, 10);
    const credito = await creditoBloqueado(pagina);
    await abrirFicha(pagina, credito);
    await pagina.getByRole("button", { name: "Anotar una gestión" }).tap();
    await pagina.getByRole("button", { name: "Prometió pagar" }).tap();
    await pagina.getByLabel("¿Para qué día?").fill(pasado);
    await pagina.getByRole("button", { name: /^Lo vencido/ }).tap();
    await banco.servidor.control("pedidos", "DELETE");
    await pagina.getByRole("button", { name: "Anotar" }).tap();
    await pagina.getByText(/^La promesa puede ser como mucho hasta el /).waitFor();
    await capturar(pagina, "cobrador-gestion");
    assert.deepEqual((await banco.servidor.control("pedidos")).filter((p) => p.metodo === "POST"), []);

    const directo = await api(pagina, `/api/creditos/${credito.id}/gestiones`, "POST", {
      tipo: "VISITA",
      resultado: "PROMESA",
      promesaFecha: pasado,
      promesaMonto: credito.vencido,
    });
    assert.equal(directo.estado, 400);
    assert.equal(directo.cuerpo.campo, "promesaFecha");

    await pagina.getByLabel("¿Para qué día?").fill(ultimo);
    await pagina.getByRole("button", { name: "Anotar" }).tap();
    await pagina.getByText(/^Promesa anotada para el /).waitFor();
    await pagina.getByRole("button", { name: "Registrar pago" }).waitFor();
    const { cuerpo: detalle } = await api(pagina, `/api/creditos/${credito.id}`);
    assert.deepEqual(detalle.promesa, { monto: credito.vencido, fecha: ultimo });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la búsqueda encuentra por el código, y la dueña ve la versión completa", async () => {
    const { pagina, problemas } = await entrar("duena@demo.example");
    const credito = await creditoBloqueado(pagina);
    await pagina.getByRole("searchbox", { name: "Buscar un cliente o un crédito" }).fill(credito.codigo);
    const resultados = pagina.getByRole("region", { name: "Resultados de la búsqueda" });
    await resultados.locator(".movil-tarjeta", { hasText: credito.codigo }).waitFor();
    await capturar(pagina, "cobrador-busqueda");
    await pagina.getByRole("button", { name: "Borrar la búsqueda" }).tap();
    await pagina.getByRole("button", { name: "Ver versión completa" }).tap();
    await pagina.getByText("Estás viendo la versión completa").waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
