// The browser road against the stand-in back end: the session lives in its
// cookie, every screen talks to the real routes, and what the server decides
// (a revoked session, a refused version, a code, a new password) reaches the
// screens. The server goes back to its seed before each test.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { avanzarHasta, bancoConServidor, escribirEntrada, faltaDist, faltaServidor } from "./banco.mjs";

const CLAVE = "demo-1234";
const AVISO_CERRADA = "Tu sesión se cerró. Entrá de nuevo para seguir: los teléfonos siguen como estaban.";

describe("el camino del navegador contra el servidor de prueba", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();
  const control = (...args) => banco.servidor.control(...args);

  async function abrir({ reloj = false } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    if (reloj) await banco.instalarReloj(pagina);
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    return { pagina, problemas };
  }

  const entrar = (pagina, correo, clave = CLAVE) => escribirEntrada(pagina, correo, clave);

  // What the server says of the page's own cookie.
  const yo = (pagina) =>
    pagina.evaluate(async () => {
      const r = await fetch("/api/auth/yo", { headers: { "X-Morvasta": "1" } });
      return { estado: r.status, cuerpo: await r.json() };
    });

  async function ultimoCodigo(para) {
    const correos = await control("correos");
    const suyos = correos.filter((c) => c.para === para);
    assert.ok(suyos.length > 0, `ningún correo para ${para}`);
    return suyos.at(-1).codigo;
  }

  it("entrar eligiendo negocio, cambiar de negocio y salir", async () => {
    const { pagina, problemas } = await abrir();
    await entrar(pagina, " Ambos@Demo.example ");
    await pagina.getByRole("heading", { name: "¿En qué negocio entrás?" }).waitFor();
    await pagina.getByRole("button", { name: "Celulares La Esperanza Vendedor" }).click();
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares La Esperanza · Morvasta");
    const secciones = pagina.getByRole("navigation", { name: "Secciones" });
    assert.deepEqual(await secciones.getByRole("button").allTextContents(), ["Equipos", "Cobros", "Clientes"]);
    const antes = await yo(pagina);
    assert.equal(antes.cuerpo.usuario.rol, "VENDEDOR");

    await pagina.getByRole("button", { name: /Celulares La Esperanza/ }).dispatchEvent("mousedown", { button: 0 });
    await pagina.getByRole("menuitemradio", { name: "Tecno Crédito Santa Ana" }).click();
    await pagina.waitForFunction(() => document.title === "Tecno Crédito Santa Ana · Morvasta");
    await pagina.getByText("Conectado con el servidor").waitFor();
    // The server switched too: the new cookie is for the other business, as administrator.
    const despues = await yo(pagina);
    assert.equal(despues.cuerpo.negocio.nombre, "Tecno Crédito Santa Ana");
    assert.equal(despues.cuerpo.negocio.pais, "SV");
    assert.equal(despues.cuerpo.usuario.rol, "ADMIN");

    await pagina.getByRole("button", { name: "Ajustes" }).click();
    await pagina.getByRole("button", { name: "Cerrar sesión" }).click();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "ambos@demo.example");
    assert.equal(await pagina.title(), "Morvasta");
    assert.equal((await yo(pagina)).estado, 401);
    // The session is over on the server: a new page load stays out.
    await pagina.reload();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("una sesión revocada en el servidor vuelve a Entrar con el aviso", async () => {
    const { pagina, problemas } = await abrir({ reloj: true });
    await entrar(pagina, "duena@demo.example");
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares La Esperanza · Morvasta");
    assert.deepEqual(await control("revocar", "POST", { correo: "duena@demo.example" }), { revocadas: 1 });
    // The next reload of the device list meets the closed session.
    await avanzarHasta(pagina, 20_000, pagina.getByRole("status").filter({ hasText: AVISO_CERRADA }));
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "duena@demo.example");
    assert.equal(await pagina.title(), "Morvasta");
    await entrar(pagina, "duena@demo.example");
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un 426 muestra la banda de actualizar, que queda aunque lo demás ande", async () => {
    const { pagina, problemas } = await abrir({ reloj: true });
    await entrar(pagina, "duena@demo.example");
    await pagina.getByText("Conectado con el servidor").waitFor();
    const banda = pagina.getByRole("alert").filter({ hasText: "Hay una versión nueva de Morvasta" });
    assert.equal(await banda.count(), 0);
    // The refusal goes to the next device list request: the reload below, or
    // one the screens opening after sign-in still had to make on a busy machine.
    await control("fallas", "POST", {
      metodo: "GET",
      ruta: "/api/devices",
      veces: 1,
      estado: 426,
      cuerpo: { error: "actualizar", mensaje: "Hay una versión nueva.", url: "https://morvasta.app/descargar/2.3.0" },
    });
    await avanzarHasta(pagina, 20_000, banda);
    assert.ok(await pagina.getByRole("button", { name: "Descargar la versión nueva" }).isVisible());

    // The next reload succeeds; the band stays, in the window and on the entry screens.
    await avanzarHasta(pagina, 20_000, pagina.getByText("Conectado con el servidor"));
    assert.equal(await control("fallas").then((f) => f.length), 0);
    assert.ok(await banda.isVisible());
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    await pagina.getByRole("button", { name: "Cerrar sesión" }).click();
    await pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    assert.ok(await banda.isVisible());
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("crear un negocio y verificar el correo con el código que llega", async () => {
    const { pagina, problemas } = await abrir();
    const respuestas = [];
    pagina.on("response", async (r) => {
      if (new URL(r.url()).pathname.startsWith("/api/auth/verificar-correo")) respuestas.push(await r.text());
    });
    await pagina.getByRole("button", { name: "Crear mi negocio" }).click();
    await pagina.getByLabel("Nombre del negocio").fill("  Celulares del Puerto ");
    await pagina.getByLabel("País").selectOption("Costa Rica");
    await pagina.getByLabel("Teléfono (opcional)").fill("+506 2222-3333");
    await pagina.getByLabel("Tu nombre").fill("Rosa Vargas");
    await pagina.getByLabel("Tu correo").fill("Rosa@Puerto.example");
    await pagina.getByLabel("Contraseña").fill("clave-de-rosa");
    await pagina.getByRole("checkbox").check();
    await pagina.getByRole("button", { name: "Crear mi negocio" }).click();
    await pagina.getByRole("heading", { name: "Verificá tu correo" }).waitFor();
    assert.match(await pagina.locator(".sesion-subtitulo").textContent(), /rosa@puerto\.example/);
    const primero = await ultimoCodigo("rosa@puerto.example");

    // A wrong code is refused by the server with its own words.
    const otro = String((Number(primero) + 1) % 100_000_000).padStart(8, "0");
    await pagina.getByLabel("Código de 8 dígitos").fill(otro);
    await pagina.getByRole("button", { name: "Verificar", exact: true }).click();
    await pagina.getByRole("alert").filter({ hasText: "Ese código no es el que te mandamos." }).waitFor();

    // A new code replaces the first one.
    await pagina.getByRole("button", { name: "Mandame otro código" }).click();
    await pagina.getByText("Te mandamos un código nuevo. El anterior ya no sirve.").waitFor();
    const segundo = await ultimoCodigo("rosa@puerto.example");
    assert.notEqual(segundo, primero);
    await pagina.getByLabel("Código de 8 dígitos").fill(primero);
    await pagina.getByRole("button", { name: "Verificar", exact: true }).click();
    await pagina.getByRole("alert").filter({ hasText: "Ese código" }).waitFor();

    await pagina.getByLabel("Código de 8 dígitos").fill(segundo);
    assert.equal(await pagina.getByLabel("Código de 8 dígitos").inputValue(), `${segundo.slice(0, 4)} ${segundo.slice(4)}`);
    await pagina.getByRole("button", { name: "Verificar", exact: true }).click();
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares del Puerto · Morvasta");
    // Verified: the window asks for no code, and the server agrees.
    assert.equal(await pagina.getByText("Verificá el correo del negocio").count(), 0);
    const sesion = await yo(pagina);
    assert.equal(sesion.cuerpo.negocio.correoVerificado, true);
    assert.equal(sesion.cuerpo.negocio.moneda, "CRC");
    assert.equal(sesion.cuerpo.usuario.rol, "DUENO");
    // No answer of the verification carries a token to the page.
    assert.ok(respuestas.length >= 3);
    for (const texto of respuestas) assert.doesNotMatch(texto, /token/);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("tras cinco contraseñas malas, la espera; una contraseña nueva deja entrar otra vez", async () => {
    const { pagina, problemas } = await abrir();
    for (let i = 0; i < 5; i++) {
      await entrar(pagina, "duena@demo.example", "no-es-esta");
      await pagina.getByRole("alert").filter({ hasText: "El correo o la contraseña no coinciden." }).waitFor();
      assert.equal(await pagina.getByLabel("Contraseña").inputValue(), "");
    }
    await entrar(pagina, "duena@demo.example");
    await pagina
      .getByRole("alert")
      .filter({ hasText: "Por seguridad hay que esperar 15 minutos antes de volver a intentar." })
      .waitFor();

    await pagina.getByRole("button", { name: "Olvidé mi contraseña" }).click();
    await pagina.getByRole("heading", { name: "Olvidé mi contraseña" }).waitFor();
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "duena@demo.example");
    await pagina.getByRole("button", { name: "Mandarme el código" }).click();
    await pagina.getByRole("heading", { name: "Elegí una contraseña nueva" }).waitFor();
    const codigo = await ultimoCodigo("duena@demo.example");
    await pagina.getByLabel("Código de 8 dígitos").fill(codigo);
    await pagina.getByLabel("Contraseña nueva", { exact: true }).fill("otra-clave-9");
    await pagina.getByLabel("Repetila").fill("otra-clave-9");
    await pagina.getByRole("button", { name: "Guardar la contraseña nueva" }).click();
    await pagina.getByRole("status").filter({ hasText: "Listo. Ya podés entrar con tu contraseña nueva." }).waitFor();
    assert.equal(await pagina.getByLabel("Correo").inputValue(), "duena@demo.example");

    // The old password no longer works; the new one signs in.
    await entrar(pagina, "duena@demo.example");
    await pagina.getByRole("alert").filter({ hasText: "El correo o la contraseña no coinciden." }).waitFor();
    await pagina.getByLabel("Contraseña").fill("otra-clave-9");
    await pagina.keyboard.press("Enter");
    await pagina.getByText("Conectado con el servidor").waitFor();
    assert.equal(await pagina.title(), "Celulares La Esperanza · Morvasta");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
