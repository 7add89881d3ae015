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

// Puts the real pointer on the first credit link, from beside it as a hand
// would come, and waits for the link's tooltip. The list may still move or
// draw its rows again after the link was measured (a reload's answer): when
// the element under the pointer is no longer the link that was measured, it
// is measured and reached again. Now and then no tooltip shows for a pointer
// at rest on the link, though the page has the link hovered: the hand then
// comes again, after a wait that doubles each time, so that a slow machine
// still has all the time a tooltip needs. Answers that link's code.
async function senalarElEnlace(sesion) {
  const ventana = await sesion.pedir("GET", "/window/rect");
  const fin = Date.now() + ESPERA_MS;
  for (let paciencia = 2_000; ; paciencia *= 2) {
    const otraVez = Date.now() + paciencia;
    const enlace = await sesion.guion(
      `const e = document.querySelector("[title^='Abrir el crédito']");
       e.dataset.senalado = "si";
       const r = e.getBoundingClientRect();
       return { x: r.x + r.width / 2, y: r.y + r.height / 2, codigo: e.textContent };`,
    );
    const x = Math.round(ventana.x + enlace.x);
    const y = Math.round(ventana.y + enlace.y);
    xdotool("mousemove", String(x - 40), String(y));
    xdotool("mousemove", String(x), String(y));
    for (;;) {
      if (pistasVisibles() > 0) return enlace;
      if (Date.now() > fin) throw new Error("el enlace no mostró su ayuda bajo el puntero");
      const sigue = await sesion.guion(
        `return document.elementFromPoint(arguments[0], arguments[1])?.closest("[title^='Abrir el crédito']")?.dataset.senalado === "si"`,
        enlace.x,
        enlace.y,
      );
      if (!sigue || Date.now() > otraVez) break;
      await new Promise((r) => setTimeout(r, 100));
    }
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
    const enlace = await senalarElEnlace(sesion);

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
