// The device list in the real window: signed in against the stand-in through
// the real host, the seeded fleet and the simulated demo phone on the cable;
// a device locked and unlocked, each order applied by the stand-in's phone;
// phones in arrears unlocked from the list and from their credit's screen,
// with no pause offered, promised or sent, as the demo business locks
// nothing automatically;
// the location view with the stand-in's street plan; then that device's
// credit, paid off, releases the phone from its screen, and the screen, left
// open, says the phone is released as soon as the phone has applied it and
// never offers the release again.
// Usage: node ventana_equipos.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { abrirCreditoDesdeCobros } from "./credito_desde_cobros.mjs";
import { ESPERA_MS, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const KEVIN = "6650a1b2c3d4e5f603000002";
const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";
const ADMINISTRADO = "Terminó de pagar. El equipo sigue administrado hasta que lo liberes.";
const LIBERANDOSE = "Terminó de pagar. La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.";
const LIBERADO = "Terminó de pagar. El equipo ya está liberado.";

const escena = await prepararEscena(servidor, telefono);
try {
  const { origen } = escena;
  const control = async (ruta, metodo = "GET", cuerpo) => {
    const r = await fetch(`${origen}/__prueba/${ruta}`, {
      method: metodo,
      headers: cuerpo === undefined ? {} : { "Content-Type": "application/json" },
      body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
    });
    assert.ok(r.ok, `/__prueba/${ruta}: ${r.status}`);
    return r.status === 204 ? null : r.json();
  };
  // A condition on the back end, asked again until it holds.
  const hastaQue = async (condicion) => {
    for (const fin = Date.now() + ESPERA_MS; !(await condicion()); ) {
      assert.ok(Date.now() < fin, `no se cumplió: ${condicion}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  // A payment recorded at the counter by the owner, through the API.
  const pagar = async (creditoId, monto) => {
    const json = { "Content-Type": "application/json", "X-Morvasta": "1" };
    const entrada = await fetch(`${origen}/api/auth/entrar`, { method: "POST", headers: json, body: JSON.stringify({ correo: DUENA, clave: CLAVE, tipo: "escritorio" }) });
    const { token } = await entrada.json();
    const pago = await fetch(`${origen}/api/creditos/${creditoId}/pagos`, {
      method: "POST",
      headers: { ...json, Authorization: `Bearer ${token}` },
      body: JSON.stringify({ monto, metodo: "EFECTIVO", idempotencia: crypto.randomUUID() }),
    });
    assert.ok(pago.ok, await pago.text());
  };
  // Kevin's phone applies an order as soon as it can receive it.
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 0 });
  const sesion = await escena.abrir(programa);

  const escribir = (css, texto) => sesion.escribirEn("css selector", css, texto);
  const pulsar = (texto) => sesion.pulsarEn("xpath", `//button[normalize-space()='${texto}' or @aria-label='${texto}']`);
  const capturar = (nombre) => sesion.capturarEnReposo(join("capturas", nombre));
  const chipDe = (nombre) =>
    sesion.guion(
      `const fila = [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === arguments[0]);
       return fila?.querySelector(".col-estado .chip")?.textContent ?? null;`,
      nombre,
    );
  mkdirSync("capturas", { recursive: true });

  await sesion.esperarA(() => document.querySelector("h1")?.textContent === "Entrá a Morvasta");
  await escribir("input[autocomplete=username]", DUENA);
  await escribir("input[autocomplete=current-password]", CLAVE);
  await pulsar("Entrar");

  // The seeded fleet, and the demo phone the watcher found on the cable,
  // which pops its detection dialog; "Ahora no" leaves the list to this test.
  await sesion.esperarA(() => document.querySelectorAll(".tablero .fila:not(.fantasma)").length >= 15, 60_000);
  await sesion.esperarA(() => document.querySelector(".dialogo.deteccion .deteccion-datos")?.textContent.endsWith("Serie R58N123ABC"), 60_000);
  await pulsar("Ahora no");
  await sesion.esperarA(() => document.querySelector(".velo") === null);
  assert.match(
    await sesion.guion(`return document.querySelector(".cabecera-lista-resumen").textContent`),
    /^18 equipos · \d+ activos · \d+ restringidos · \d+ sin señal$/,
  );
  assert.equal(await chipDe("Kevin Flores"), "Activo");
  await capturar("ventana-real-equipos.png");

  // Lock: marked at once, then the stand-in's phone applies it and a reload shows it.
  await pulsar("Bloquear el equipo de Kevin Flores");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "Bloquear el equipo de Kevin Flores");
  await capturar("ventana-real-bloquear.png");
  // The phone holds the lock until the chip is read: applied, the window's
  // reload a moment after the order would show it so on a slow machine.
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 3_600_000 });
  await pulsar("Bloquear equipo");
  await sesion.esperarA(() => document.querySelector("[role=dialog]") === null);
  assert.equal(await chipDe("Kevin Flores"), "Aplicando…");
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 0 });
  await sesion.esperarA(
    () => [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === "Kevin Flores")?.querySelector(".col-estado .chip")?.textContent === "Restringido",
    60_000,
  );
  const orden = await (await fetch(`${origen}/__prueba/pedidos`)).json();
  assert.ok(orden.some((p) => p.metodo === "POST" && p.objetivo === `/api/devices/${KEVIN}/commands`));

  // Unlock: no arrears, so no pause is offered.
  await pulsar("Desbloquear el equipo de Kevin Flores");
  await sesion.esperarA(() => document.querySelector("[role=dialog]")?.textContent.includes("Vas a poder seguir viendo dónde está"));
  await pulsar("Desbloquear equipo");
  await sesion.esperarA(
    () => [...document.querySelectorAll(".tablero .fila")].find((f) => f.querySelector(".nombre")?.textContent === "Kevin Flores")?.querySelector(".col-estado .chip")?.textContent === "Activo",
    60_000,
  );

  // The demo business locks nothing automatically: an unlock in arrears,
  // from the list and from its credit's screen, neither offers a pause nor
  // says the phone will lock by itself again, and sends no pause.
  const api = await escena.api(DUENA, CLAVE);
  assert.equal((await api("/api/negocio")).cobranza.bloqueoAutomatico.activo, false, "the demo business's automatic locking");
  const bloqueadosEnMora = (await api("/api/devices")).filter(
    (e) => e.etiqueta && e.desiredState === "RESTRICTED" && !e.releasedAt && ["EN_MORA", "ATRASADO"].includes(e.credito?.estadoCobro),
  );
  const [deLaLista, delCredito] = bloqueadosEnMora.filter((e, i, todos) => todos.findIndex((o) => o.credito.id === e.credito.id) === i);
  assert.ok(deLaLista && delCredito, "two locked phones on two credits in arrears");
  const elDialogo = () =>
    sesion.guion(`
      const d = document.querySelector("[role=dialog]");
      return { pausa: [...d.querySelectorAll("label")].some((l) => l.textContent.trim() === "¿Hasta cuándo no se vuelve a bloquear solo?"), promete: d.textContent.includes("se bloquea solo") };`);
  // The unlock the stand-in queued for the phone, as its audit keeps it.
  const ultimoDesbloqueo = async (id) => (await api(`/api/devices/${id}`)).lastAudit.find((a) => a.event === "QUEUED" && a.detail.type === "UNLOCK")?.detail;
  await pulsar(`Desbloquear el equipo de ${deLaLista.etiqueta}`);
  await sesion.esperarA(`() => document.querySelector("[role=dialog] h2")?.textContent === ${JSON.stringify(`Desbloquear el equipo de ${deLaLista.etiqueta}`)}`);
  assert.deepEqual(await elDialogo(), { pausa: false, promete: false }, "the list's unlock in arrears");
  await capturar("ventana-real-desbloquear-en-mora.png");
  await pulsar("Desbloquear equipo");
  await sesion.esperarA(() => document.querySelector("[role=dialog]") === null);
  await hastaQue(async () => (await ultimoDesbloqueo(deLaLista.id)) !== undefined);
  assert.equal((await ultimoDesbloqueo(deLaLista.id)).pausaHasta, undefined, "the list's unlock sent a pause");

  const creditoEnMora = await api(`/api/creditos/${delCredito.credito.id}`);
  await pulsar("Cobros");
  await sesion.esperarA(() => document.body.textContent.includes("créditos para atender"));
  await abrirCreditoDesdeCobros(sesion, api, creditoEnMora.codigo);
  // The screen draws the client's record and the phone as the device list
  // knows it (its model) as each arrives, and either moves the device card
  // down: a click sent before both are in can land where its button was.
  const { cliente: ficha } = await api(`/api/clientes/${creditoEnMora.cliente.id}`);
  const datosDeLaFicha = [ficha.telefono2 && `Otro teléfono: ${ficha.telefono2}`, ficha.documento && `Documento: ${ficha.documento}`, ficha.direccion].filter(Boolean);
  const { nombre: delTelefono } = creditoEnMora.equipos.find((e) => e.id === delCredito.id);
  await sesion.esperarA(
    `() => {
       const seccion = (nombre) => document.querySelector("section.pantalla-credito section[aria-label='" + nombre + "']");
       const telefono = [...(seccion("Equipo")?.querySelectorAll(".equipo-del-credito") ?? [])].find((d) => d.querySelector(".equipo-nombre")?.textContent === ${JSON.stringify(delTelefono)});
       return telefono?.querySelector(".dato-suave") != null && ${JSON.stringify(datosDeLaFicha)}.every((t) => seccion("Cliente")?.textContent.includes(t));
     }`,
  );
  await sesion.pulsarEn("xpath", "//section[@aria-label='Equipo']//button[starts-with(normalize-space(), 'Desbloquear')]");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent.startsWith("Desbloquear "));
  assert.deepEqual(await elDialogo(), { pausa: false, promete: false }, "the credit's unlock in arrears");
  await capturar("ventana-real-credito-desbloquear-en-mora.png");
  await escribir("[role=dialog] input", "Prometió pagar el viernes");
  await sesion.pulsarEn("xpath", "//*[@role='dialog']//button[normalize-space()='Desbloquear']");
  await sesion.esperarA(() => document.querySelector("[role=dialog]") === null);
  await hastaQue(async () => (await ultimoDesbloqueo(delCredito.id)) !== undefined);
  assert.equal((await ultimoDesbloqueo(delCredito.id)).pausaHasta, undefined, "the credit's unlock sent a pause");
  assert.equal((await api(`/api/creditos/${creditoEnMora.id}`)).pausaBloqueoHasta, creditoEnMora.pausaBloqueoHasta);
  await sesion.pulsarEn("xpath", "//*[@role='navigation' and @aria-label='Secciones']//button[normalize-space()='Equipos']");
  await sesion.esperarA(() => document.querySelector(".tablero .fila:not(.fantasma)") !== null);

  // The location view, with the stand-in's plan shown under the window's page policy.
  await pulsar("Ver dónde está el equipo de Carmen Reyes");
  await sesion.esperarA(() => document.querySelector(".mapa-imagen")?.complete && document.querySelector(".mapa-imagen").naturalWidth > 0, 60_000);
  assert.equal(
    await sesion.guion(`return document.querySelector(".coordenadas").getAttribute("aria-label")`),
    "Copiar las coordenadas 14.0752, -87.2011",
  );
  await capturar("ventana-real-ubicacion.png");
  await pulsar("Volver a Equipos");
  await sesion.esperarA(() => document.querySelector(".tablero .fila:not(.fantasma)") !== null);

  // Kevin pays off his credit; its screen offers the phone's release.
  const { credito } = (await api("/api/devices")).find((e) => e.id === KEVIN);
  await pagar(credito.id, (await api(`/api/creditos/${credito.id}`)).saldo);
  assert.equal((await api(`/api/creditos/${credito.id}`)).estadoCobro, "PAGADO");
  // The phone holds the release until the test lets it through, so the
  // screen is seen waiting for it whatever the machine's pace.
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 3_600_000 });
  await pulsar("Cobros");
  await sesion.esperarA(() => document.body.textContent.includes("créditos para atender"));
  await abrirCreditoDesdeCobros(sesion, api, credito.codigo);
  const banda = (texto) => sesion.esperarA(`() => document.querySelector(".banda-credito > span")?.textContent === ${JSON.stringify(texto)}`);
  await banda(ADMINISTRADO);
  await pulsar("Liberar el equipo");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "Liberar el equipo de Kevin Flores");
  assert.ok((await sesion.guion(`return document.querySelector("[role=dialog]").textContent`)).includes("Para confirmar, escribí Kevin Flores"));
  await escribir("[role=dialog] input", "Kevin Flores");
  await pulsar("Liberar equipo");
  await sesion.esperarA(() => document.querySelector("[role=dialog] h2")?.textContent === "La liberación va en camino");
  // The screen asks the credit again a moment after the order, and once
  // more when the dialog closes; the phone must apply the release after
  // both, or their answers would already say it is released. The stand-in
  // answers a request from its store right after logging it.
  const pedidosDelCredito = async (desde) =>
    (await control("pedidos")).filter((p) => p.n > desde && p.metodo === "GET" && p.objetivo === `/api/creditos/${credito.id}`).length;
  const liberacion = (await control("pedidos")).findLast((p) => p.metodo === "POST" && p.objetivo === `/api/devices/${KEVIN}/commands`);
  assert.ok(liberacion, "the release went out");
  await hastaQue(async () => (await pedidosDelCredito(liberacion.n)) >= 1);
  await pulsar("Entendido");
  await hastaQue(async () => (await pedidosDelCredito(liberacion.n)) >= 2);
  await banda(LIBERANDOSE);

  // Every state of the band and of the release buttons the screen shows
  // from here on, each as the page commits it.
  await sesion.guion(`
    const ofrecidos = () => [...document.querySelectorAll("section.pantalla-credito button")].filter((b) => /^Liberar( el equipo)?$/.test(b.textContent.trim())).length;
    const anotar = () => {
      const estado = (document.querySelector(".banda-credito > span")?.textContent ?? "(sin banda)") + " | botones: " + ofrecidos();
      if (window.__bandas.at(-1) !== estado) window.__bandas.push(estado);
    };
    window.__bandas = [];
    anotar();
    new MutationObserver(anotar).observe(document.body, { subtree: true, childList: true, characterData: true });`);
  const vistos = () => sesion.guion("return window.__bandas");
  const antesDeAplicar = (await control("pedidos")).at(-1)?.n ?? 0;
  // The phone applies the release: the back end has it released.
  await control(`equipos/${KEVIN}/telefono`, "PUT", { demoraMs: 0 });
  const liberado = (await api("/api/devices")).find((e) => e.id === KEVIN);
  assert.ok(liberado.releasedAt !== null && !liberado.releasePending, JSON.stringify(liberado));

  // The screen, left open, sees the order end and agrees with the phone at
  // once: it never goes back to offering a release the phone has applied.
  const textoDeBanda = `document.querySelector(".banda-credito > span")?.textContent`;
  await sesion.esperarA(`() => ${textoDeBanda} !== ${JSON.stringify(LIBERANDOSE)}`);
  await sesion.esperarA(`() => ${textoDeBanda} === ${JSON.stringify(LIBERADO)} || ${textoDeBanda}.includes("sigue administrado")`);
  const esperados = [`${LIBERANDOSE} | botones: 0`, `${LIBERADO} | botones: 0`];
  assert.deepEqual(await vistos(), esperados);
  // The order's end asks for the credit's own record once more, which has
  // the phone released too.
  await hastaQue(async () => (await pedidosDelCredito(antesDeAplicar)) >= 1);
  assert.ok((await api(`/api/creditos/${credito.id}`)).equipos.every((e) => e.liberado));
  await capturar("ventana-real-credito-liberado.png");
  await pulsar("Más acciones del crédito");
  await sesion.esperarA(() => document.querySelector("[role=menu]") !== null);
  const menu = await sesion.guion(`return [...document.querySelectorAll("[role=menu] [role=menuitem]")].map((b) => b.textContent.trim())`);
  assert.ok(!menu.includes("Liberar el equipo"), JSON.stringify(menu));
  assert.deepEqual(await vistos(), esperados);
  console.log("ok");
} finally {
  await escena.cerrar();
}
