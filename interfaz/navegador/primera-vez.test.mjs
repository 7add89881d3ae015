// The first-run screen of a new shop (no device yet), role by role, in the
// desktop window: a brand-new phone is invisible on the cable until the guide
// has it switch debugging on, so whoever may enrol starts the guide from
// here; a role that cannot enrol is told where devices come from.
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
  { rol: "COBRADOR", permisos: ["clientes.ver", "pagos.registrar", "gestiones.registrar", "caja.propia"], daDeAlta: false },
];

describe("la primera vez, sin equipos, según el rol", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  for (const { rol, permisos, daDeAlta } of ROLES) {
    it(`${rol}: ${daDeAlta ? "«Agregar equipo» abre la guía" : "le dice de dónde salen los equipos"}`, async () => {
      const sesion = { ...SESION_CENTRO, usuario: { ...SESION_CENTRO.usuario, rol }, permisos };
      const { pagina, problemas } = await banco.chromium.nuevaPagina();
      await pagina.setViewportSize({ width: 1100, height: 720 });
      await pagina.emulateMedia({ reducedMotion: "reduce" });
      await instalarPuenteFalso(pagina, { guion: hostDeSesion({ guardada: sesion }).guion });
      await pagina.goto(`${banco.servidor.origen}/`);
      const region = pagina.getByRole("region", { name: "Equipos" });
      await region.getByRole("heading", { name: "Todavía no hay equipos" }).waitFor();
      await pagina.evaluate(() => document.fonts.ready);
      await pagina.screenshot({ path: join(CARPETA, `primera-vez-${rol.toLowerCase()}.png`) });

      const texto = await region.textContent();
      assert.equal(/Lo detectamos solo/.test(texto), daDeAlta, texto);
      assert.equal(/Esperando que conectes un teléfono/.test(texto), daDeAlta, texto);
      assert.equal(/Los equipos los da de alta quien tiene permiso/.test(texto), !daDeAlta, texto);
      const agregar = region.getByRole("button", { name: "Agregar equipo" });
      assert.equal(await agregar.count(), daDeAlta ? 1 : 0);
      if (daDeAlta) {
        await agregar.click();
        await pagina.getByRole("dialog", { name: "Conectá un teléfono, o empezá la guía sin él" }).waitFor();
      }
      assert.deepEqual(problemas, []);
      await pagina.close();
    });
  }
});
