// The desktop road in Chromium: the page gets a fake of the host's injected
// object, whose commands answer by script or reach a real server.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { bancoDePruebas, faltaDist, hasta, servirPropio } from "./banco.mjs";
import { NO_SE_GUARDO, SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

describe("el camino del escritorio", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);

  it("entrar eligiendo negocio, cambiar de negocio, la sesión vencida y salir", async () => {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    const { estado, guion } = hostDeSesion();
    const host = await instalarPuenteFalso(pagina, { guion });
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.equal(await pagina.title(), "Morvasta");

    // The title bar over the entry screens moves and works the window.
    await pagina.getByRole("button", { name: "Minimizar" }).click();
    // Two calls in flight may reach this process in either order.
    await hasta(() => host.ventana.length === 1, "minimizar");
    await pagina.locator(".barra-titulo").getByText("Morvasta", { exact: true }).dispatchEvent("mousedown", { button: 0 });
    await hasta(() => host.ventana.length === 2, "dos operaciones de ventana");
    assert.deepEqual(host.ventana, ["minimizar", "arrastrar"]);

    await pagina.getByLabel("Correo").fill("Ana@Tienda.hn");
    await pagina.getByLabel("Contraseña").fill("mala");
    await pagina.keyboard.press("Enter");
    await pagina.getByRole("alert").filter({ hasText: "El correo o la contraseña no coinciden." }).waitFor();
    assert.equal(await pagina.getByLabel("Contraseña").inputValue(), "");

    await pagina.getByLabel("Contraseña").fill("clave-de-ana");
    await pagina.getByRole("button", { name: "Entrar", exact: true }).click();
    await pagina.getByRole("button", { name: "Celulares Norte Administrador" }).click();
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares Norte · Morvasta");
    assert.deepEqual(host.de("iniciar_sesion"), [
      { correo: "ana@tienda.hn", clave: "mala", negocioId: null },
      { correo: "ana@tienda.hn", clave: "clave-de-ana", negocioId: null },
      { correo: "ana@tienda.hn", clave: "clave-de-ana", negocioId: "n2" },
    ]);
    const secciones = pagina.getByRole("navigation", { name: "Secciones" });
    assert.deepEqual(await secciones.getByRole("button").allTextContents(), ["Equipos", "Cobros", "Clientes"]);

    await pagina.getByRole("button", { name: /Celulares Norte/ }).dispatchEvent("mousedown", { button: 0 });
    await pagina.getByRole("menuitemradio", { name: "Celulares Centro" }).click();
    await hasta(async () => (await pagina.title()) === "Celulares Centro · Morvasta", "el otro negocio");
    assert.deepEqual(host.de("cambiar_negocio"), [{ negocioId: "n1" }]);

    estado.guardada = null;
    await host.emitir("sesion-vencida", null);
    await pagina.getByRole("status").filter({ hasText: "Tu sesión se cerró. Entrá de nuevo para seguir" }).waitFor();
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "ana@tienda.hn");

    await pagina.getByLabel("Contraseña").fill("clave-de-ana");
    await pagina.keyboard.press("Enter");
    await pagina.getByRole("button", { name: "Celulares Centro Dueño" }).click();
    estado.fallaAlSalir = NO_SE_GUARDO;
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    await pagina.getByRole("button", { name: "Cerrar sesión" }).click();
    await pagina.getByRole("alert").filter({ hasText: "No pudimos guardar la sesión en esta computadora." }).waitFor();
    assert.equal(await pagina.title(), "Celulares Centro · Morvasta");
    estado.fallaAlSalir = null;
    await pagina.getByRole("button", { name: "Cerrar sesión" }).click();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "ana@tienda.hn");
    assert.equal(estado.guardada, null);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("con la sesión guardada abre la ventana directo; sin servidor, la pantalla que sigue sola", async () => {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    const { guion } = hostDeSesion({ guardada: SESION_CENTRO });
    await instalarPuenteFalso(pagina, { guion });
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares Centro · Morvasta");

    const otra = await banco.chromium.nuevaPagina();
    await instalarPuenteFalso(otra.pagina, {
      guion: { ...guion, sesion_actual: () => ({ estado: "sin-conexion", sesionGuardada: false }) },
    });
    await otra.pagina.goto(`${banco.servidor.origen}/`);
    await otra.pagina.getByRole("heading", { name: "No hay conexión con Morvasta" }).waitFor();
    assert.deepEqual([...problemas, ...otra.problemas], []);
    await pagina.close();
    await otra.pagina.close();
  });

  it("una versión obligatoria: a los 5 s el diálogo, que no se cierra, y el avance del host", async () => {
    const { pagina } = await banco.chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, {
      guion: {
        ...hostDeSesion().guion,
        buscar_actualizacion: () => ({
          version: "2.3.0",
          obligatoria: true,
          novedades: [{ version: "2.3.0", fecha: "2026-12-01", notas: "Arreglos en el cobro." }],
        }),
        instalar_actualizacion: () => new Promise(() => {}),
      },
    });
    // Paused before the page loads, a minute on (never in the past however
    // slow the machine): the check waits for our 5 s.
    await pagina.clock.install({ time: new Date("2026-12-01T10:00:00Z") });
    await pagina.clock.pauseAt(new Date("2026-12-01T10:01:00Z"));
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.deepEqual(host.de("buscar_actualizacion"), []);
    await pagina.clock.fastForward(5_000);
    const dialogo = pagina.getByRole("dialog", { name: "Hay que actualizar Morvasta" });
    await dialogo.waitFor();

    await pagina.keyboard.press("Escape");
    await pagina.mouse.click(5, 5);
    assert.ok(await dialogo.isVisible());
    await pagina.getByRole("button", { name: "Actualizar ahora" }).click();
    await hasta(() => host.de("instalar_actualizacion").length === 1, "instalar_actualizacion");
    await host.emitir("actualizacion-progreso", { bajado: 2_999_999, total: 3_000_000 });
    await pagina.getByText("Descargando, 99 %").waitFor();
    assert.equal(await dialogo.getAttribute("aria-busy"), "true");
    await pagina.close();
  });

  it("un error sin atrapar y una promesa rechazada van al diario del host", async () => {
    const { pagina } = await banco.chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, { guion: { diario_registrar: () => null } });
    await pagina.goto(`${banco.servidor.origen}/banco/`);
    await pagina.waitForSelector("body[data-listo]", { state: "attached" });
    await pagina.evaluate(() => window.__banco.fallarMasTarde("falla de prueba"));
    await hasta(() => host.de("diario_registrar").length === 2, "dos entradas en el diario");
    const porEvento = Object.fromEntries(host.de("diario_registrar").map((a) => [a.evento, a]));
    const error = porEvento["ventana.error"];
    assert.equal(error.nivel, "error");
    assert.equal(error.datos.mensaje, "Uncaught Error: falla de prueba");
    assert.match(error.datos.archivo, /\/banco\/assets\/index-[\w-]+\.js$/);
    assert.ok(error.datos.linea > 0 && error.datos.columna > 0);
    assert.match(error.datos.pila, /^Error: falla de prueba\n/);
    assert.deepEqual(porEvento["ventana.promesa_sin_atrapar"].datos.motivo, "rechazo: falla de prueba");
    assert.match(porEvento["ventana.promesa_sin_atrapar"].datos.pila, /^TypeError: rechazo: falla de prueba/);
    await pagina.close();
  });

  it("pedirApi pasa por peticion_api y la respuesta del servidor vuelve a la página", async () => {
    const { pagina } = await banco.chromium.nuevaPagina();
    const host = await instalarPuenteFalso(pagina, { reenviarA: banco.servidor.origen, token: "ficha-de-prueba" });
    await pagina.goto(`${banco.servidor.origen}/banco/`);
    await pagina.waitForSelector("body[data-listo]", { state: "attached" });
    assert.equal(await pagina.evaluate(() => window.__banco.esEscritorio()), true);
    const antes = banco.servidor.pedidos.length;
    const respuesta = await pagina.evaluate(() => window.__banco.pedirApi("/api/prueba/eco?x=1", "POST", { a: "ñ" }));
    assert.deepEqual(respuesta, { valor: { metodo: "POST", objetivo: "/api/prueba/eco?x=1" } });
    assert.deepEqual(host.de("peticion_api"), [{ ruta: "/api/prueba/eco?x=1", metodo: "POST", cuerpo: '{"a":"ñ"}' }]);
    const [pedido] = banco.servidor.pedidos.slice(antes);
    assert.equal(pedido.cuerpo, '{"a":"ñ"}');
    assert.equal(pedido.cabeceras.authorization, "Bearer ficha-de-prueba");
    await pagina.close();
  });
});
