// The first screen of a new shop (no device yet), role by role, in the
// desktop window: whoever may enrol is told how the first phone comes, with
// the help for a phone that does not show; whoever sees devices but cannot
// enrol is told where they come from; a collector, who sees no devices,
// starts on Cobros.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoDePruebas, faltaDist, servirPropio } from "./banco.mjs";
import { SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");

const ROLES = [
  { rol: "DUENO", permisos: ["equipos.ver", "equipos.alta", "equipos.liberar", "clientes.ver", "negocio.editar"], daDeAlta: true },
  { rol: "VENDEDOR", permisos: ["equipos.ver", "equipos.alta", "clientes.ver"], daDeAlta: true },
  { rol: "VENDEDOR", permisos: ["equipos.ver", "clientes.ver"], daDeAlta: false },
];
const COBRADOR = ["clientes.ver", "pagos.registrar", "gestiones.registrar", "caja.propia"];

describe("la primera vez, sin equipos, según el rol", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  async function abrir(rol, permisos) {
    const sesion = { ...SESION_CENTRO, usuario: { ...SESION_CENTRO.usuario, rol }, permisos };
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: 720 });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    await instalarPuenteFalso(pagina, { guion: hostDeSesion({ guardada: sesion }).guion });
    await pagina.goto(`${banco.servidor.origen}/`);
    return { pagina, problemas };
  }

  for (const { rol, permisos, daDeAlta } of ROLES) {
    const nombre = `${rol.toLowerCase()}${daDeAlta ? "" : "-sin-alta"}`;
    it(`${rol} ${daDeAlta ? "con" : "sin"} permiso de alta: ${daDeAlta ? "cómo llega el primer teléfono" : "de dónde salen los equipos"}`, async () => {
      const { pagina, problemas } = await abrir(rol, permisos);
      const region = pagina.getByRole("region", { name: "Equipos" });
      await region.getByRole("heading", { name: "Todavía no hay equipos" }).waitFor();
      await pagina.evaluate(() => document.fonts.ready);
      await pagina.screenshot({ path: join(CARPETA, `primera-vez-${nombre}.png`) });

      const texto = await region.textContent();
      assert.equal(/Lo detectamos solo/.test(texto), daDeAlta, texto);
      assert.equal(/Esperando que conectes un teléfono/.test(texto), daDeAlta, texto);
      assert.equal(/Los equipos los da de alta quien tiene permiso/.test(texto), !daDeAlta, texto);
      assert.equal(await region.getByRole("button", { name: "Agregar equipo" }).count(), 0);
      const ayuda = region.getByRole("button", { name: "¿No pasa nada al conectar el cable?" });
      assert.equal(await ayuda.count(), daDeAlta ? 1 : 0);
      if (daDeAlta) {
        await ayuda.click();
        await region.getByRole("region", { name: "Qué revisar si el teléfono no aparece" }).waitFor();
      }
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }

  it("COBRADOR: empieza en Cobros, marcada, sin la lista de equipos", async () => {
    const { pagina, problemas } = await abrir("COBRADOR", COBRADOR);
    await pagina.getByRole("region", { name: "Cobros" }).waitFor();
    const secciones = pagina.getByRole("navigation", { name: "Secciones" });
    assert.deepEqual(await secciones.getByRole("button").allTextContents(), ["Cobros", "Clientes"]);
    assert.equal(await secciones.locator("[aria-current=page]").textContent(), "Cobros");
    assert.equal(await pagina.getByRole("heading", { name: "Todavía no hay equipos" }).count(), 0);
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, "primera-vez-cobrador.png") });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
