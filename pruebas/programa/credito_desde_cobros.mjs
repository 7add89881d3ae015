// Opens a credit's screen from "Cobros" (already on screen) by its code.
import assert from "node:assert/strict";

// "Todos", the code searched, and the credit's row clicked once the list is
// the search's answer (`api` reads the back end as the page does). Until
// then the unfiltered list, that row among the others, is on screen; it
// gives way to the answer a moment after the typing, and a click sent in
// between lands where the row was.
export async function abrirCreditoDesdeCobros(sesion, api, codigo) {
  const respuesta = (await api(`/api/creditos?q=${encodeURIComponent(codigo)}`)).items.map((c) => c.codigo).sort();
  assert.ok(respuesta.includes(codigo), `the search for ${codigo} finds it`);
  await sesion.pulsarEn("xpath", "//div[@role='tablist']/button[@role='tab' and starts-with(normalize-space(), 'Todos')]");
  await sesion.escribirEn("css selector", "section[aria-label='Cobros'] input[type=search]", codigo, { limpiar: true });
  await sesion.esperarA(
    `() => {
      const filas = [...document.querySelectorAll("[role='grid'][aria-label='Créditos'] .fila:not(.fantasma)")];
      return JSON.stringify(filas.map((f) => f.querySelector(".cobro-dato")?.textContent.split(" · ")[0]).sort()) === ${JSON.stringify(JSON.stringify(respuesta))};
    }`,
  );
  await sesion.pulsarEn("xpath", `//div[@role='row']//div[contains(@class,'cobro-dato') and starts-with(normalize-space(), '${codigo} · ')]`);
}
