// Rescue accounts on the desktop road against the stand-in back end: the
// page's API requests go through the program's real dispatcher, the browser
// sign-in is scripted, and each account it answers carries an ID token signed
// here with a key the server was given in Google's published form. The server
// checks every token; one signed by another key is refused.
import assert from "node:assert/strict";
import { generateKeyPairSync, sign } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { RAIZ, abrirChromium, escribirEntrada, faltaDist, faltaServidor, prepararWeb, servirConServidor } from "./banco.mjs";
import { faltaInvocar, hostConInvocar } from "./host-invocar.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CAPTURAS = join(RAIZ, "..", "build", "capturas");
const CLIENTE = "123456789012-pruebasdemorvasta.apps.googleusercontent.com";
const b64url = (valor) => Buffer.from(typeof valor === "string" ? valor : JSON.stringify(valor)).toString("base64url");

// RS256 over header and payload, as Google signs its ID tokens.
function idToken(clave, sub, email, ahoraMs) {
  const firmado = `${b64url({ alg: "RS256", kid: "clave-1", typ: "JWT" })}.${b64url({
    iss: "https://accounts.google.com",
    aud: CLIENTE,
    sub,
    email,
    email_verified: true,
    exp: Math.floor(ahoraMs / 1000) + 3600,
  })}`;
  return `${firmado}.${sign("sha256", Buffer.from(firmado), clave).toString("base64url")}`;
}

describe(
  "cuentas de rescate en el escritorio contra el servidor de prueba",
  { skip: faltaDist() ?? faltaServidor() ?? faltaInvocar() ?? false },
  () => {
    const google = generateKeyPairSync("rsa", { modulusLength: 2048 });
    const impostor = generateKeyPairSync("rsa", { modulusLength: 2048 });
    const banco = {};
    before(async () => {
      mkdirSync(CAPTURAS, { recursive: true });
      banco.carpeta = mkdtempSync(join(tmpdir(), "morvasta-claves-"));
      const claves = join(banco.carpeta, "claves.json");
      writeFileSync(claves, JSON.stringify({ keys: [{ ...google.publicKey.export({ format: "jwk" }), kid: "clave-1", alg: "RS256" }] }));
      banco.web = await prepararWeb();
      banco.servidor = await servirConServidor(banco.web.web, ["--google-cliente", CLIENTE, "--google-claves", claves]);
      banco.chromium = await abrirChromium();
    });
    after(async () => {
      await banco.chromium?.cerrar();
      await banco.servidor?.cerrar();
      banco.web?.borrar();
      if (banco.carpeta) rmSync(banco.carpeta, { recursive: true, force: true });
    });

    it("quitar la de respaldo, conectar otra con su prueba; la repetida y la falsa no entran", async () => {
      const host = hostConInvocar(banco.servidor.origen);
      try {
        const { ahoraMs } = await banco.servidor.control("fecha");
        // The browser sign-in, one account per attempt, in this order.
        const intentos = [
          idToken(google.privateKey, "108234567890123456789", "celulares.laesperanza@gmail.com", ahoraMs),
          idToken(impostor.privateKey, "999", "intruso@gmail.com", ahoraMs),
          idToken(google.privateKey, "555", "respaldo.nuevo@gmail.com", ahoraMs),
        ];
        host.guion.conectar_cuenta_google = () => {
          const token = intentos.shift();
          const datos = JSON.parse(Buffer.from(token.split(".")[1], "base64url").toString());
          return { numero: datos.sub, correo: datos.email, idToken: token };
        };
        const { pagina, problemas } = await banco.chromium.nuevaPagina();
        const puente = await instalarPuenteFalso(pagina, { guion: host.guion });
        host.conEmisor(puente.emitir);
        await pagina.goto(`${banco.servidor.origen}/`);
        await escribirEntrada(pagina, "duena@demo.example", "demo-1234");
        await pagina.getByText("Conectado con el servidor").waitFor();
        await pagina.getByRole("button", { name: "Ajustes" }).click();
        await pagina.getByRole("navigation", { name: "Secciones de Ajustes" }).getByRole("button", { name: "Cuentas de rescate" }).click();

        const ranuras = pagina.locator(".ranuras-cuenta > li");
        await pagina.getByText("Las dos cuentas están puestas, que es lo que recomendamos.", { exact: false }).waitFor();
        await pagina.getByRole("button", { name: "Quitar respaldo.esperanza.hn@gmail.com" }).click();
        await pagina.getByText("Tenés una sola cuenta y no hay repuesto.", { exact: false }).waitFor();
        assert.equal(await ranuras.nth(0).getByText("No se puede quitar").count(), 1);
        const alerta = pagina.getByRole("alert");

        // The main account again: told on the page, nothing sent.
        await pagina.getByRole("button", { name: "Conectar" }).click();
        await alerta.filter({ hasText: "Esa cuenta (celulares.laesperanza@gmail.com) ya está puesta." }).waitFor();
        // A token some other key signed: the server refuses it, in its words.
        await pagina.getByRole("button", { name: "Conectar" }).click();
        await alerta.filter({ hasText: "Google no confirmó esa cuenta" }).waitFor();
        // The real one.
        await pagina.getByRole("button", { name: "Conectar" }).click();
        await pagina.getByText("Las dos cuentas están puestas", { exact: false }).waitFor();
        assert.match(await ranuras.nth(1).textContent(), /Cuenta de respaldorespaldo.nuevo@gmail.comconectada el /);
        await pagina.getByRole("status").filter({ hasText: /^Se les mandó a los \d+ equipos que tenés en la calle/ }).waitFor();
        await pagina.evaluate(() => document.fonts.ready);
        await pagina.locator(".ajustes-cuerpo").screenshot({ path: join(CAPTURAS, "ajustes-cuentas-rescate.png") });

        const ajustes = await (
          await fetch(`${banco.servidor.origen}/api/negocio/ajustes`, {
            headers: { Authorization: `Bearer ${host.configuracion().sesion.token}` },
          })
        ).json();
        assert.deepEqual(
          ajustes.cuentasRescate.map((c) => [c.numero, c.correo]),
          [
            ["108234567890123456789", "celulares.laesperanza@gmail.com"],
            ["555", "respaldo.nuevo@gmail.com"],
          ],
        );
        // Each change saves the whole list; the repeated account never left the page.
        const enviados = puente
          .de("peticion_api")
          .filter((a) => a.metodo === "PUT" && a.ruta === "/api/negocio/ajustes/cuentas-rescate")
          .map((a) => JSON.parse(a.cuerpo).cuentas.map((c) => c.numero));
        assert.deepEqual(enviados, [
          ["108234567890123456789"],
          ["108234567890123456789", "999"],
          ["108234567890123456789", "555"],
        ]);
        assert.deepEqual(problemas, []);
        await pagina.close();
      } finally {
        host.borrar();
      }
    });
  },
);
