// Tooltips in the real window: the device list's credit link shows its
// tooltip under the real pointer, and once the link is followed, by a click or
// by Enter, the tooltip is gone from the credit screen. The pointer and the
// keys go through the X server (xdotool): the driver's own click reaches the
// page without passing GTK's tooltip handling, and would leave the tooltip up
// whatever the program does.
// Usage: node ventana_pistas.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";

import { DUENA_DEMO } from "../../interfaz/navegador/tienda-demo.mjs";
import { entrar, ESPERA_MS, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);

function xdotool(...args) {
  const r = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(r.status, 0, `xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

// The display is this test's own: any visible tooltip window is the program's.
function pistasVisibles() {
  const ventanas = spawnSync("xdotool", ["search", "--onlyvisible", "--name", ""], { encoding: "utf8" }).stdout;
  return ventanas
    .split("\n")
    .filter(Boolean)
    .filter((id) => spawnSync("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"], { encoding: "utf8" }).stdout.includes("_NET_WM_WINDOW_TYPE_TOOLTIP"))
    .length;
}

async function esperarPista() {
  const fin = Date.now() + ESPERA_MS;
  while (pistasVisibles() === 0) {
    if (Date.now() > fin) throw new Error("el enlace no mostró su ayuda bajo el puntero");
    await new Promise((r) => setTimeout(r, 100));
  }
}

const escena = await prepararEscena(servidor, telefono);
try {
  const sesion = await escena.abrir(programa);
  await entrar(sesion, DUENA_DEMO);

  const seguir = [
    ["un clic", () => xdotool("click", "1")],
    ["Enter", async () => {
      await sesion.guion(`document.querySelector("[title^='Abrir el crédito']").focus()`);
      xdotool("key", "Return");
    }],
  ];
  for (const [como, accion] of seguir) {
    await sesion.esperarA(() => document.querySelectorAll(".tablero .fila:not(.fantasma)").length >= 15);
    const ventana = await sesion.pedir("GET", "/window/rect");
    const enlace = await sesion.guion(
      `const e = document.querySelector("[title^='Abrir el crédito']");
       const r = e.getBoundingClientRect();
       return { x: r.x + r.width / 2, y: r.y + r.height / 2, codigo: e.textContent };`,
    );
    const x = Math.round(ventana.x + enlace.x);
    const y = Math.round(ventana.y + enlace.y);
    // Onto the link from beside it, as a hand would come.
    xdotool("mousemove", String(x - 40), String(y));
    xdotool("mousemove", String(x), String(y));
    await esperarPista();

    await accion();
    await sesion.esperarA(`() => document.querySelector("h1")?.textContent.startsWith(${JSON.stringify(`${enlace.codigo} · `)})`);
    assert.equal(pistasVisibles(), 0, `la ayuda del enlace quedó sobre el crédito tras ${como}`);

    // Back to the list, the pointer away from the link.
    xdotool("mousemove", "0", "0");
    await sesion.pulsarEn("xpath", "//*[@role='navigation' and @aria-label='Secciones']//button[normalize-space()='Equipos']");
  }
  console.log("ok: la ayuda de un enlace se va cuando se lo sigue, por clic o por Enter");
} finally {
  await escena.cerrar();
}
