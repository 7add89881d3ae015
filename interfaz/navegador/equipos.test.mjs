// The device list, its dialogs and the location view against the stand-in
// back end, on both roads: the browser straight to the server, and the
// desktop window whose requests go through the program's real dispatcher.
// The stand-in's simulated phones run on its own clock, which the tests move
// (/__prueba/fecha), and stop while a test looks at an order the phone must
// not have answered yet, however slow the machine; the page's reloads run on
// the page's clock, which the tests move too, so nothing waits for real time.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterEach, before, describe, it } from "node:test";
import { RAIZ, bancoConServidor, clienteDeApi, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";
import { faltaInvocar, hostConInvocar } from "./host-invocar.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CAPTURAS = join(RAIZ, "..", "build", "capturas");
const CLAVE = "demo-1234";
// The window reloads the list at least this often while connected.
const UNA_RECARGA_MS = 20_000;

const CAMINOS = [
  { nombre: "navegador", falta: null },
  { nombre: "escritorio", falta: faltaInvocar() },
];

for (const camino of CAMINOS) {
  describe(
    `equipos contra el servidor de prueba (${camino.nombre})`,
    { skip: faltaDist() ?? faltaServidor() ?? camino.falta ?? false },
    () => {
      const banco = bancoConServidor();
      let host;
      before(() => mkdirSync(CAPTURAS, { recursive: true }));
      afterEach(() => host?.borrar());

      // `guion`: run in the page before its own scripts.
      async function entrar(correo, guion = null) {
        const { pagina, problemas } = await banco.chromium.nuevaPagina();
        if (guion !== null) await pagina.addInitScript(guion);
        await pagina.setViewportSize({ width: 1180, height: 760 });
        await pagina.emulateMedia({ reducedMotion: "reduce" });
        let puente = null;
        // The map opened through the host, once asked for.
        let abrirMapa;
        const mapaAbierto = new Promise((listo) => (abrirMapa = listo));
        if (camino.nombre === "escritorio") {
          host = hostConInvocar(banco.servidor.origen);
          host.guion.abrir_en_navegador = (args) => {
            abrirMapa(args);
            return null;
          };
          puente = await instalarPuenteFalso(pagina, { guion: host.guion });
          host.conEmisor(puente.emitir);
        }
        await banco.instalarReloj(pagina);
        await pagina.goto(`${banco.servidor.origen}/`);
        await escribirEntrada(pagina, correo, CLAVE);
        await pagina.getByText("Conectado con el servidor").waitFor();
        await pagina.getByRole("grid", { name: "Equipos" }).getByRole("row").nth(1).waitFor();
        return { pagina, problemas, puente, mapaAbierto };
      }

      // The phones' world moves on; the page then reloads at least once.
      async function pasarEnElServidor(pagina, ms, enLaPagina = UNA_RECARGA_MS) {
        const { ahoraMs } = await banco.servidor.control("fecha");
        await banco.servidor.control("fecha", "PUT", { ahoraMs: ahoraMs + ms });
        await pagina.clock.fastForward(enLaPagina);
      }

      // Until the next pasarEnElServidor, the phones answer nothing.
      async function detenerElServidor() {
        const { ahoraMs } = await banco.servidor.control("fecha");
        await banco.servidor.control("fecha", "PUT", { ahoraMs, quieto: true });
      }

      // The row menu opens on the press itself, as a person's click does.
      async function abrirMenu(pagina, nombre) {
        const boton = pagina.getByRole("button", { name: `Más acciones para el equipo de ${nombre}` });
        await boton.scrollIntoViewIfNeeded();
        const caja = await boton.boundingBox();
        await pagina.mouse.move(caja.x + caja.width / 2, caja.y + caja.height / 2);
        await pagina.mouse.down();
        await pagina.mouse.up();
        await pagina.getByRole("menu", { name: `Más acciones para el equipo de ${nombre}` }).waitFor();
      }

      const fila = (pagina, nombre) =>
        pagina.getByRole("row").filter({ has: pagina.locator(".nombre", { hasText: new RegExp(`^${nombre}$`) }) });

      async function capturar(pagina, nombre) {
        await pagina.evaluate(() => document.fonts.ready);
        await pagina.screenshot({ path: join(CAPTURAS, `${nombre}-${camino.nombre}.png`) });
      }

      it("la flota sembrada; bloquear un equipo y ver la orden aplicada por el teléfono", async () => {
        const { pagina, problemas } = await entrar("duena@demo.example");
        const resumen = await pagina.locator(".cabecera-lista-resumen").textContent();
        assert.match(resumen, /^\d+ equipos · \d+ activos · \d+ restringidos · \d+ sin señal$/);
        await capturar(pagina, "equipos-lista");

        const kevin = fila(pagina, "Kevin Flores");
        await detenerElServidor();
        await kevin.getByRole("button", { name: "Bloquear el equipo de Kevin Flores" }).click();
        const dialogo = pagina.getByRole("dialog", { name: "Bloquear el equipo de Kevin Flores" });
        await capturar(pagina, "equipos-bloquear");
        await dialogo.getByRole("button", { name: "Bloquear equipo" }).click();
        await kevin.getByRole("img", { name: /^La orden ya salió/ }).waitFor();
        assert.equal(await kevin.getByRole("img").textContent(), "Aplicando…");

        await pasarEnElServidor(pagina, 10_000);
        await kevin.getByRole("img", { name: /^Restringido\./ }).waitFor();
        await kevin.getByRole("button", { name: "Desbloquear el equipo de Kevin Flores" }).waitFor();
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      it("liberar con la palabra: sin nombre, la cola de la serie; va en camino y el teléfono lo confirma", async () => {
        const { pagina, problemas } = await entrar("duena@demo.example");
        const blu = fila(pagina, "BLUV1P55120");
        await detenerElServidor();
        await abrirMenu(pagina, "BLUV1P55120");
        await pagina.getByRole("menuitem", { name: "Liberar equipo" }).click();
        const dialogo = pagina.getByRole("dialog", { name: "Liberar el equipo de BLUV1P55120" });
        const liberar = dialogo.getByRole("button", { name: "Liberar equipo" });
        assert.equal(await dialogo.locator(".cola-serie").textContent(), "P55120");
        assert.equal(await liberar.isDisabled(), true);
        await dialogo.getByRole("textbox").fill("p55120");
        await capturar(pagina, "equipos-liberar");
        await liberar.click();
        const enviada = pagina.getByRole("dialog", { name: "La liberación va en camino" });
        await enviada.getByRole("button", { name: "Entendido" }).click();
        await pagina.clock.fastForward(2_500);
        await blu.getByText("Esperando al teléfono").waitFor();
        assert.equal(await blu.getByRole("img").textContent(), "Liberando…");

        await pasarEnElServidor(pagina, 10_000);
        await pagina.getByRole("tab", { name: /^Liberados/ }).click();
        await fila(pagina, "BLUV1P55120").getByText("Ya no se administra").waitFor();
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      it("pedir la ubicación: el plano del servidor, la posición nueva cuando el teléfono contesta", async () => {
        const { pagina, problemas, puente, mapaAbierto } = await entrar("duena@demo.example");
        await fila(pagina, "Carmen Reyes").getByRole("button", { name: "Ver dónde está el equipo de Carmen Reyes" }).click();
        await pagina.getByRole("navigation", { name: "Dónde estás" }).waitFor();
        const coordenadas = pagina.locator(".coordenadas");
        await coordenadas.waitFor();
        assert.equal(await coordenadas.getAttribute("aria-label"), "Copiar las coordenadas 14.0752, -87.2011");
        const reporte = pagina.locator(".ubicacion-dato").first();
        assert.match(await reporte.textContent(), /hace 2 días$/);
        // The plan is a data: image, the only kind the page's policy shows.
        const imagen = pagina.locator(".mapa-imagen");
        await pagina.waitForFunction(() => document.querySelector(".mapa-imagen")?.naturalWidth > 0);
        assert.match(await imagen.getAttribute("src"), /^data:image\/png;base64,/);

        await pagina.getByRole("button", { name: "Pedir ubicación nueva" }).click();
        await pagina.getByText("Pedido en camino").waitFor();
        await pasarEnElServidor(pagina, 10_000, 3_000);
        // "recién" turns into minutes as the page's clock runs: read with the message, in one step.
        const alLlegar = await pagina.waitForFunction(
          (mensaje) => document.body.innerText.includes(mensaje) && document.querySelector(".ubicacion-dato")?.textContent,
          "El teléfono reportó su posición. Es la que se ve en el mapa.",
        );
        assert.match(await alLlegar.jsonValue(), /recién$/);
        await pagina.waitForFunction(() => document.querySelector(".mapa-imagen")?.naturalWidth > 0);
        await capturar(pagina, "equipos-ubicacion");

        if (puente !== null) {
          await pagina.getByRole("button", { name: "Abrir en el navegador" }).click();
          const { lat, lon } = await mapaAbierto;
          assert.equal(`Copiar las coordenadas ${lat.toFixed(4)}, ${lon.toFixed(4)}`, await coordenadas.getAttribute("aria-label"));
          assert.equal(puente.de("abrir_enlace").length, 0);
        }
        await pagina.keyboard.press("Escape");
        await pagina.getByRole("grid", { name: "Equipos" }).waitFor();
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      // At rest the window reloads the list and draws the rows' times again;
      // that must reuse its date formatters (each one built costs the engine
      // far more than using it), anywhere in the window, and touch nothing in
      // the page but those times when the list is the same.
      it("en reposo, una recarga vuelve a dibujar las horas sin armar formateadores de fechas ni tocar nada más", async () => {
        const contar = () => {
          const cuentas = { formateadores: 0, dibujos: 0 };
          window.__cuentasEnReposo = cuentas;
          const Original = Intl.DateTimeFormat;
          const Contado = function (...args) {
            cuentas.formateadores++;
            return new Original(...args);
          };
          Contado.prototype = Original.prototype;
          Contado.supportedLocalesOf = Original.supportedLocalesOf;
          Intl.DateTimeFormat = Contado;
          for (const metodo of ["toLocaleString", "toLocaleDateString", "toLocaleTimeString"]) {
            const propio = Date.prototype[metodo];
            Date.prototype[metodo] = function (...args) {
              cuentas.formateadores++;
              return propio.apply(this, args);
            };
          }
          // React tells a developer tool of every commit; this one only counts them.
          window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
            supportsFiber: true,
            renderers: new Map(),
            inject: () => 1,
            checkDCE: () => {},
            onCommitFiberRoot: () => cuentas.dibujos++,
            onCommitFiberUnmount: () => {},
            onPostCommitFiberRoot: () => {},
          };
        };
        const { pagina, problemas } = await entrar("duena@demo.example", contar);
        // Past the start's own timers (the first update check): from then on a
        // reload's answer is the only thing that redraws the window.
        const alEmpezar = await pagina.evaluate(() => window.__cuentasEnReposo.dibujos);
        await pagina.clock.fastForward(UNA_RECARGA_MS);
        await pagina.waitForFunction((n) => window.__cuentasEnReposo.dibujos > n, alEmpezar);
        // The same list comes back: only the rows' times may change in the page.
        await pagina.evaluate(() => {
          const fuera = [];
          window.__cambiosFuera = fuera;
          new MutationObserver((cambios) => {
            for (const c of cambios) {
              const nodo = c.target.nodeType === Node.ELEMENT_NODE ? c.target : c.target.parentElement;
              if (nodo?.closest(".col-senal") == null) fuera.push(`${c.type} ${c.attributeName ?? ""} on ${nodo?.outerHTML.slice(0, 80)}`);
            }
          }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
        });
        for (let recarga = 0; recarga < 2; recarga++) {
          const antes = await pagina.evaluate(() => ({ ...window.__cuentasEnReposo }));
          await pagina.clock.fastForward(UNA_RECARGA_MS);
          await pagina.waitForFunction((n) => window.__cuentasEnReposo.dibujos > n, antes.dibujos);
          const despues = await pagina.evaluate(() => ({ ...window.__cuentasEnReposo }));
          assert.equal(despues.formateadores - antes.formateadores, 0, `formatters built by reload ${recarga + 1}`);
        }
        assert.deepEqual(await pagina.evaluate(() => window.__cambiosFuera), []);
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      // The seeded fleet has phones with an order on its way further down
      // the list than a short window shows.
      it("un punto que late fuera de la vista queda en pausa y late en cuanto se ve", { skip: camino.nombre !== "navegador" }, async () => {
        const { pagina, problemas } = await banco.chromium.nuevaPagina();
        await pagina.setViewportSize({ width: 1180, height: 600 });
        await pagina.goto(`${banco.servidor.origen}/`);
        await escribirEntrada(pagina, "duena@demo.example", CLAVE);
        await pagina.getByRole("grid", { name: "Equipos" }).getByRole("row").nth(1).waitFor();
        const latidos = pagina.locator(".chip.en-transito .chip-punto, .chip.espera .chip-punto");
        assert.ok((await latidos.count()) > 0, "the seeded fleet shows an order on its way");
        const enEstado = async (punto, esperado) =>
          pagina.waitForFunction(([p, e]) => p.getAnimations().map((a) => a.playState).join() === e, [await punto.elementHandle(), esperado]);
        const ultimo = latidos.last();
        await enEstado(ultimo, "paused");
        await ultimo.scrollIntoViewIfNeeded();
        await enEstado(ultimo, "running");
        await pagina.getByRole("grid", { name: "Equipos" }).getByRole("row").nth(1).scrollIntoViewIfNeeded();
        await enEstado(ultimo, "paused");
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      it("sin permisos de órdenes no hay controles, y el servidor rechaza la ruta igual", async () => {
        const { pagina, problemas } = await entrar("vendedor@demo.example");
        const carmen = fila(pagina, "Carmen Reyes");
        for (const nombre of [/^Bloquear|^Desbloquear/, /^Ver dónde está/, /^Cambiar el nombre/]) {
          assert.equal(await carmen.getByRole("button", { name: nombre }).count(), 0);
        }
        await abrirMenu(pagina, "Carmen Reyes");
        const items = await pagina.getByRole("menuitem").allTextContents();
        // Her phone sits on a credit of the demo portfolio, named by its code.
        assert.equal(items.length, 2, items.join(", "));
        assert.match(items[0], /^Ver el crédito C-\d{4}$/);
        assert.equal(items[1], "Autorización del cliente");
        await pagina.keyboard.press("Escape");
        // The same order asked with this person's own session: by the page's
        // cookie in a browser, through the host's saved token in the window.
        const orden = { ruta: "/api/devices/6650a1b2c3d4e5f603000001/commands", metodo: "POST", cuerpo: JSON.stringify({ type: "LOCK", reason: "bloquear desde la aplicación" }) };
        const respuesta =
          camino.nombre === "navegador"
            ? await pagina.evaluate(async ({ ruta, metodo, cuerpo }) => {
                const r = await fetch(ruta, { method: metodo, headers: { "X-Morvasta": "1", "Content-Type": "application/json" }, body: cuerpo });
                return { estado: r.status, cuerpo: await r.text() };
              }, orden)
            : await host.guion.peticion_api(orden);
        assert.equal(respuesta.estado, 403);
        assert.equal(JSON.parse(respuesta.cuerpo).error, "permiso");
        assert.deepEqual(problemas, []);
        await pagina.close();
      });

      // With the business's automatic locking on, a credit in arrears whose
      // own switch is off locks nothing by itself: its phone's unlock from the
      // list reads the credit, then offers, promises and sends no pause. Both
      // switches go back as they were.
      it("desbloquear desde la lista un equipo cuyo crédito en mora no se bloquea solo: sin pausa", async () => {
        const origen = banco.servidor.origen;
        const api = await clienteDeApi(origen, "duena@demo.example", CLAVE);
        const escribirEnApi = async (ruta, metodo, cuerpo) => {
          const json = { "Content-Type": "application/json", "X-Morvasta": "1" };
          const entrada = await fetch(`${origen}/api/auth/entrar`, { method: "POST", headers: json, body: JSON.stringify({ correo: "duena@demo.example", clave: CLAVE, tipo: "escritorio" }) });
          const { token } = await entrada.json();
          const r = await fetch(`${origen}${ruta}`, { method: metodo, headers: { ...json, Authorization: `Bearer ${token}` }, body: JSON.stringify(cuerpo) });
          assert.ok(r.ok, `${metodo} ${ruta}: ${await r.text()}`);
        };
        const equipo = (await api("/api/devices")).find(
          (e) => e.etiqueta && e.desiredState === "RESTRICTED" && !e.releasedAt && ["EN_MORA", "ATRASADO"].includes(e.credito?.estadoCobro),
        );
        assert.ok(equipo, "a locked phone on a credit in arrears");
        const { cobranza } = await api("/api/negocio");
        const propio = (await api(`/api/creditos/${equipo.credito.id}`)).bloqueoAutomatico;
        await escribirEnApi("/api/negocio/cobranza", "PUT", { ...cobranza, bloqueoAutomatico: { ...cobranza.bloqueoAutomatico, activo: true } });
        await escribirEnApi(`/api/creditos/${equipo.credito.id}`, "PATCH", { bloqueoAutomatico: false });
        try {
          const { pagina, problemas } = await entrar("duena@demo.example");
          const desde = (await banco.servidor.control("pedidos")).at(-1)?.n ?? 0;
          const titulo = `Desbloquear el equipo de ${equipo.etiqueta}`;
          await pagina.getByRole("button", { name: titulo }).click();
          const dialogo = pagina.getByRole("dialog", { name: titulo });
          await dialogo.waitFor();
          const sinPausa = async () => {
            assert.equal(await dialogo.getByLabel("¿Hasta cuándo no se vuelve a bloquear solo?").count(), 0);
            assert.ok(!(await dialogo.textContent()).includes("se bloquea solo"));
            assert.ok((await dialogo.textContent()).includes("Vas a poder seguir viendo dónde está y hacerlo sonar, como hasta ahora."));
          };
          await sinPausa();
          // Once the dialog has asked for the credit, still nothing.
          const leido = (p) => p.n > desde && p.metodo === "GET" && p.objetivo === `/api/creditos/${equipo.credito.id}`;
          while (!(await banco.servidor.control("pedidos")).some(leido));
          await sinPausa();
          await capturar(pagina, "equipos-desbloquear-credito-sin-bloqueo");
          await dialogo.getByRole("button", { name: "Desbloquear equipo" }).click();
          await dialogo.waitFor({ state: "detached" });
          const { lastAudit } = await api(`/api/devices/${equipo.id}`);
          const orden = lastAudit.find((a) => a.event === "QUEUED" && a.detail.type === "UNLOCK");
          assert.ok(orden, JSON.stringify(lastAudit));
          assert.equal(orden.detail.pausaHasta, undefined);
          assert.deepEqual(problemas, []);
          await pagina.close();
        } finally {
          await escribirEnApi(`/api/creditos/${equipo.credito.id}`, "PATCH", { bloqueoAutomatico: propio });
          await escribirEnApi("/api/negocio/cobranza", "PUT", cobranza);
        }
      });
    },
  );
}
