// Pictures of each entry screen and of the signed-in window, as the desktop
// window shows them, written under build/capturas/ for people to review
// (never compared pixel by pixel). The real window's own pictures are
// ventana.png and ventana-real-*.png, written by the whole-program tests.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoDePruebas, faltaDist, servirPropio } from "./banco.mjs";
import { SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");

describe("capturas de la entrada y de la ventana", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  // The window's own size; animations off so each picture shows the final look.
  async function abrir(guion) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    const puente = await instalarPuenteFalso(pagina, { guion: { ...hostDeSesion().guion, ...guion } });
    await pagina.goto(`${banco.servidor.origen}/`);
    return { pagina, problemas, puente };
  }

  async function capturar(pagina, nombre) {
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, `${nombre}.png`) });
  }

  it("cargando, sin servidor y entrar", async () => {
    const cargando = await abrir({ sesion_actual: () => new Promise(() => {}) });
    await cargando.pagina.getByText("Abriendo Morvasta").waitFor({ state: "attached" });
    await cargando.pagina.locator(".rueda-chica").waitFor({ state: "visible" });
    await capturar(cargando.pagina, "entrada-cargando");

    const sinServidor = await abrir({ sesion_actual: () => ({ estado: "sin-conexion", sesionGuardada: false }) });
    await sinServidor.pagina.getByRole("heading", { name: "No hay conexión con Morvasta" }).waitFor();
    await capturar(sinServidor.pagina, "entrada-sin-servidor");

    const entrar = await abrir({});
    await entrar.pagina.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor();
    await capturar(entrar.pagina, "entrada-entrar");
    await entrar.pagina.getByRole("button", { name: "Entrar", exact: true }).click();
    await capturar(entrar.pagina, "entrada-entrar-errores");
    await entrar.pagina.getByLabel("Correo").fill("ana@tienda.hn");
    await entrar.pagina.getByLabel("Contraseña").fill("clave-de-ana");
    await entrar.pagina.keyboard.press("Enter");
    await entrar.pagina.getByRole("heading", { name: "¿En qué negocio entrás?" }).waitFor();
    await capturar(entrar.pagina, "entrada-elegir-negocio");
    for (const p of [cargando, sinServidor, entrar]) {
      assert.deepEqual(p.problemas, []);
      await p.pagina.close();
    }
  });

  it("crear el negocio y verificar el correo", async () => {
    const { pagina, problemas } = await abrir({
      registrar_negocio: () => ({ ...SESION_CENTRO, negocio: { ...SESION_CENTRO.negocio, correoVerificado: false } }),
    });
    await pagina.getByRole("button", { name: "Crear mi negocio" }).click();
    await pagina.getByLabel("Nombre del negocio").fill("Celulares Centro");
    await pagina.getByLabel("País").selectOption("Honduras");
    await pagina.getByLabel("Tu nombre").fill("Ana Pérez");
    await capturar(pagina, "entrada-crear");
    await pagina.getByLabel("Tu correo").fill("ana@tienda.hn");
    await pagina.getByLabel("Contraseña").fill("clave-de-ana");
    await pagina.getByRole("checkbox").check();
    await pagina.getByRole("button", { name: "Crear mi negocio" }).click();
    await pagina.getByRole("heading", { name: "Verificá tu correo" }).waitFor();
    await pagina.getByLabel("Código de 8 dígitos").fill("1234");
    await capturar(pagina, "entrada-verificar");
    await pagina.getByRole("button", { name: "Hacerlo después" }).click();
    await pagina.getByText("Conectado con el servidor").waitFor();
    await pagina.getByRole("button", { name: "Escribir el código" }).click();
    await pagina.getByRole("dialog", { name: "Verificá el correo del negocio" }).waitFor();
    await capturar(pagina, "ventana-verificar-correo");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("olvidé mi contraseña, en sus dos pasos", async () => {
    const { pagina, problemas } = await abrir({ peticion_api: () => ({ estado: 204, cuerpo: "" }) });
    await pagina.getByRole("button", { name: "Olvidé mi contraseña" }).click();
    await pagina.getByLabel("Correo").fill("ana@tienda.hn");
    await capturar(pagina, "entrada-olvide-pedir");
    await pagina.getByRole("button", { name: "Mandarme el código" }).click();
    await pagina.getByRole("heading", { name: "Elegí una contraseña nueva" }).waitFor();
    await capturar(pagina, "entrada-olvide-confirmar");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la ventana con la sesión abierta", async () => {
    const { pagina, problemas } = await abrir(hostDeSesion({ guardada: SESION_CENTRO }).guion);
    await pagina.getByText("Conectado con el servidor").waitFor();
    await capturar(pagina, "ventana-sesion");
    await pagina.getByRole("button", { name: /Celulares Centro/ }).dispatchEvent("mousedown", { button: 0 });
    await pagina.getByRole("menu", { name: "Tus negocios" }).waitFor();
    await capturar(pagina, "ventana-negocios");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("sin equipos todavía con el cable sin revisar; sin servidor y sin lista", async () => {
    const { pagina, problemas, puente } = await abrir(hostDeSesion({ guardada: SESION_CENTRO }).guion);
    await pagina.getByRole("heading", { name: "Todavía no hay equipos" }).waitFor();
    await puente.emitir("adb-fallo", {
      ok: false,
      causa: "bloqueado",
      titulo: "Algo no deja arrancar la herramienta del cable",
      texto: "Windows o el antivirus no dejó que Morvasta abra adb.exe, el programa que habla con los teléfonos.",
      queHacer: "Agregá la carpeta de Morvasta a las excepciones del antivirus y tocá Reintentar.",
      detalle: "",
      version: "",
    });
    await pagina.getByText("No se está revisando el puerto USB").waitFor();
    await pagina.getByRole("button", { name: "¿No pasa nada al conectar el cable?" }).click();
    await pagina.getByRole("region", { name: "Qué revisar si el teléfono no aparece" }).waitFor();
    await capturar(pagina, "ventana-sin-equipos-cable");

    const sinServidor = await abrir({ ...hostDeSesion({ guardada: SESION_CENTRO }).guion, peticion_api: () => Promise.reject("sin-conexion") });
    await sinServidor.pagina.getByText("No se pudo traer la lista de equipos").waitFor();
    await sinServidor.pagina.getByText(/^Sin conexión con el servidor\. Lo que ves puede estar desactualizado/).waitFor();
    await capturar(sinServidor.pagina, "ventana-sin-servidor");
    for (const p of [problemas, sinServidor.problemas]) assert.deepEqual(p, []);
    await pagina.close();
    await sinServidor.pagina.close();
  });
});
