// The keyboard's focus ring shows whole wherever a box that scrolls or clips
// holds the controls: on every screen and dialog below, against the
// stand-in's demo shop, Tab goes round every stop as a person would press
// it, and at each stop that shows its ring no box around it cuts the ring,
// at an ordinary window and at a small one where the dialogs' bodies scroll.
// Pictures of "Registrar pago" with the ring on "Efectivo" and on "Agregar
// una nota" go under build/capturas/.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoConServidor, bancoDePruebas, clienteDeApi, escribirEntrada, faltaDist, faltaServidor, servirPropio } from "./banco.mjs";
import { SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { anilloCortado } from "./medidas.mjs";
import { instalarPuenteFalso } from "./puente.mjs";
import { DUENA_DEMO, muestraDeLaTienda } from "./tienda-demo.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
// An ordinary window, and one as short as the window gets, where the long
// dialogs ("Registrar pago" with its note, a client with three references)
// scroll their bodies.
const TAMANOS = [
  [1280, 860],
  [1024, 600],
];
// More stops than any screen has: past them Tab is taken not to come round.
const MAXIMO_DE_PARADAS = 400;

const seccion = (p, nombre) => p.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: nombre }).click();
const dialogo = (p, titulo) => p.getByRole("dialog", { name: titulo });
const cerrarDialogo = async (p) => {
  await p.keyboard.press("Escape");
  await p.getByRole("dialog").waitFor({ state: "detached" });
};
const delMenu = async (p, item) => {
  await p.getByRole("button", { name: "Más acciones del crédito" }).click();
  await p.getByRole("menuitem", { name: item }).click();
};
// The open dialog's body scrolls in the short window, so that the rounds
// there try the scrolling too.
const cuerpoQueDesplaza = async (p, [ancho, alto]) => {
  const desplaza = await p.locator("[role=dialog] .dialogo-cuerpo").evaluate((c) => c.scrollHeight > c.clientHeight);
  return alto === TAMANOS[1][1] && !desplaza ? [`the dialog's body does not scroll at ${ancho}×${alto}`] : [];
};
// A section of the settings, drawn once `titulo` shows in it.
const ajustes = (texto, titulo = texto) => ({
  nombre: `ajustes-${texto}`,
  ir: (p) => p.getByRole("navigation", { name: "Secciones de Ajustes" }).getByRole("button", { name: texto }).click(),
  listo: (p) => p.locator(".ajustes-cuerpo").getByText(titulo, { exact: true }).first().waitFor(),
});
// A dialog over the credit, drawn once its title (or, without one, any dialog) shows.
const delCredito = (nombre, abrir, titulo) => ({
  nombre,
  ir: abrir,
  listo: (p) => (titulo === undefined ? p.getByRole("dialog") : dialogo(p, titulo)).waitFor(),
  salir: cerrarDialogo,
});

// Each place: how to reach it from the one before, what says it is drawn,
// what more is done there at each size (answering what is wrong), and how to
// leave it for the next one.
const LUGARES = [
  {
    nombre: "entrar",
    ir: (p, { origen }) => p.goto(`${origen}/`),
    listo: (p) => p.getByRole("heading", { name: "Entrá a Morvasta" }).waitFor(),
  },
  {
    nombre: "crear-negocio",
    ir: (p) => p.getByRole("button", { name: "Crear mi negocio" }).click(),
    listo: (p) => p.getByLabel("Nombre del negocio").waitFor(),
  },
  {
    nombre: "equipos",
    ir: async (p) => {
      await p.getByRole("button", { name: "Entrar", exact: true }).click();
      await escribirEntrada(p, DUENA_DEMO.correo, DUENA_DEMO.clave);
      await p.getByText("Conectado con el servidor").waitFor();
    },
    listo: (p) => p.locator(".tablero .fila:not(.fantasma)").nth(14).waitFor(),
  },
  {
    nombre: "ubicacion",
    ir: (p) => p.getByRole("button", { name: /^Ver dónde está el equipo de / }).first().click(),
    listo: (p) => p.getByRole("button", { name: /^Pedir ubicación/ }).waitFor(),
  },
  {
    nombre: "cobros",
    ir: (p) => seccion(p, "Cobros"),
    listo: (p) => p.getByText(/créditos para atender$/).waitFor(),
  },
  {
    nombre: "credito",
    ir: async (p, { credito }) => {
      await p.getByRole("tab", { name: "Todos" }).click();
      const buscado = p.waitForResponse((r) => new URL(r.url()).searchParams.get("q") === credito.codigo);
      await p.getByRole("searchbox", { name: "Buscar un crédito por cliente, documento, teléfono o código" }).fill(credito.codigo);
      await buscado;
      await p.getByRole("grid", { name: "Créditos" }).locator(".fila:not(.fantasma)").filter({ hasText: `${credito.codigo} · ` }).locator(".cobro-cliente").click();
    },
    listo: (p) => p.getByRole("region", { name: "Pagos" }).waitFor(),
  },
  {
    // Cash, the first method, and the note still behind its button.
    nombre: "registrar-pago",
    ir: (p) => p.getByRole("button", { name: "Registrar pago", exact: true }).click(),
    listo: async (p) => {
      await dialogo(p, "Registrar pago").getByRole("button", { name: "Agregar una nota" }).waitFor();
      assert.equal(await dialogo(p, "Registrar pago").getByRole("radio", { name: "Efectivo" }).getAttribute("aria-checked"), "true");
    },
    // Pictures of the two rings a clerk saw cut.
    ademas: async (p, [ancho]) => {
      await fotoDelAnillo(p, "Efectivo", `anillo-efectivo-${ancho}.png`);
      await fotoDelAnillo(p, "Agregar una nota", `anillo-nota-${ancho}.png`);
      return [];
    },
    salir: cerrarDialogo,
  },
  {
    // A transfer brings its reference; the note open at the foot.
    nombre: "registrar-pago-con-nota",
    ir: async (p) => {
      await p.getByRole("button", { name: "Registrar pago", exact: true }).click();
      await dialogo(p, "Registrar pago").getByRole("radio", { name: "Transferencia" }).click();
      await dialogo(p, "Registrar pago").getByRole("button", { name: "Agregar una nota" }).click();
    },
    listo: (p) => dialogo(p, "Registrar pago").getByLabel("Nota (opcional)").waitFor(),
    ademas: cuerpoQueDesplaza,
    salir: cerrarDialogo,
  },
  delCredito("registrar-gestion", (p) => p.getByRole("button", { name: "Registrar gestión", exact: true }).click(), "Registrar gestión"),
  delCredito("perdonar-recargos", (p) => delMenu(p, "Perdonar recargos"), /^Perdonar recargos/),
  delCredito("descontar", (p) => delMenu(p, "Descontar del saldo"), /^Descontar/),
  delCredito("liquidar", (p) => delMenu(p, "Liquidar (pagar todo hoy)"), /^Liquidar/),
  delCredito("reestructurar", (p) => delMenu(p, "Reestructurar"), /^Reestructurar/),
  delCredito("editar", (p) => delMenu(p, "Editar el crédito"), /^Editar/),
  delCredito("desbloquear", (p) => p.getByRole("button", { name: "Desbloquear el equipo" }).first().click(), /^Desbloquear el equipo/),
  delCredito("codigo-sin-internet", (p) => p.getByRole("button", { name: "Código sin internet" }).first().click()),
  delCredito("anular-pago", (p) => p.getByRole("region", { name: "Pagos" }).getByRole("button", { name: "Anular" }).first().click(), /^Anular el pago/),
  {
    nombre: "nueva-venta",
    ir: async (p, { cliente }) => {
      await seccion(p, "Cobros");
      await p.getByRole("button", { name: "Nueva venta al crédito" }).first().click();
      await p.getByLabel("Buscar un cliente").fill(cliente.nombre);
      await p.getByRole("group", { name: "Clientes encontrados" }).getByRole("button", { name: new RegExp(cliente.nombre) }).click();
      await p.getByLabel("Precio").fill("3000");
      // A down payment asks how it was paid.
      await p.getByLabel("Prima").fill("500");
      await p.getByLabel("Cuotas").fill("10");
      await p.getByRole("radiogroup", { name: "Cargo por financiar" }).getByRole("radio", { name: "Tasa" }).click();
      await p.getByLabel("Tasa sobre lo financiado (%)").fill("10");
    },
    listo: async (p) => {
      await p.getByText(/^10 cuotas semanales de /).waitFor();
      await p.getByRole("radiogroup", { name: "¿Cómo pagó la prima?" }).waitFor();
    },
  },
  {
    nombre: "clientes",
    ir: (p) => seccion(p, "Clientes"),
    listo: (p) => p.getByRole("button", { name: "Ver más clientes" }).waitFor(),
  },
  {
    // Three people to call make the dialog taller than a small window.
    nombre: "cliente-nuevo",
    ir: async (p) => {
      await p.getByRole("button", { name: /Nuevo cliente$/ }).first().click();
      for (let i = 0; i < 3; i++) await p.getByRole("button", { name: "+ Agregar una referencia" }).click();
    },
    listo: (p) => p.locator("[role=dialog] .referencias-lista > li").nth(2).waitFor(),
    ademas: cuerpoQueDesplaza,
    salir: cerrarDialogo,
  },
  {
    nombre: "cliente",
    ir: (p, { cliente }) => p.getByRole("grid").locator(".fila:not(.fantasma)").filter({ hasText: cliente.nombre }).first().locator(".cliente-nombre").click(),
    listo: (p) => p.getByText("Debe en total").waitFor(),
  },
  {
    nombre: "reportes",
    ir: async (p) => {
      await seccion(p, "Cobros");
      await p.getByRole("button", { name: "Reportes" }).click();
    },
    listo: (p) => p.getByText("Antigüedad de lo vencido").waitFor(),
  },
  {
    nombre: "caja",
    ir: (p) => p.getByRole("radiogroup", { name: "Qué reporte ver" }).getByRole("radio", { name: "Caja" }).click(),
    listo: (p) => p.getByRole("region", { name: "Por forma de pago" }).waitFor(),
  },
  {
    nombre: "exportar",
    ir: (p) => p.getByRole("radiogroup", { name: "Qué reporte ver" }).getByRole("radio", { name: "Exportar" }).click(),
    listo: (p) => p.getByRole("radiogroup", { name: "Qué reporte ver" }).getByRole("radio", { name: "Exportar", checked: true }).waitFor(),
  },
  {
    nombre: "importar",
    ir: async (p) => {
      await seccion(p, "Cobros");
      await p.getByRole("button", { name: "Importar cartera" }).click();
    },
    listo: (p) => p.getByRole("button", { name: "Copiar el ejemplo" }).waitFor(),
  },
  {
    nombre: "ajustes-Negocio",
    ir: (p) => p.getByRole("button", { name: "Ajustes", exact: true }).click(),
    listo: (p) => p.getByLabel("Nombre del negocio").waitFor(),
  },
  ajustes("Pantalla de bloqueo"),
  ajustes("Cobranza"),
  ajustes("Usuarios"),
  {
    nombre: "agregar-persona",
    ir: (p) => p.getByRole("button", { name: "Agregar una persona" }).click(),
    listo: (p) => dialogo(p, "Agregar una persona").waitFor(),
    salir: cerrarDialogo,
  },
  ajustes("Cuentas de rescate", "Cuentas de rescate del negocio"),
  ajustes("Mi cuenta"),
  ajustes("Este programa"),
];

// The collector's phone view, from today's agenda to a payment and an
// action; the demo shop's collector has the shop's one password.
const DEL_COBRADOR = [
  {
    nombre: "agenda",
    ir: (p, { origen }) => p.goto(`${origen}/`),
    listo: async (p) => {
      await escribirEntrada(p, "cobrador@demo.example", DUENA_DEMO.clave);
      await p.getByRole("heading", { name: "Agenda de hoy" }).waitFor();
    },
  },
  {
    nombre: "ficha",
    ir: (p) => p.locator(".movil-tarjeta:not(.fantasma)").first().click(),
    listo: (p) => p.getByRole("button", { name: "Anotar una gestión" }).waitFor(),
  },
  {
    nombre: "pago",
    ir: (p) => p.getByRole("button", { name: "Registrar pago" }).click(),
    listo: (p) => p.getByLabel("¿Cuánto te pagó?").waitFor(),
    salir: (p) => p.getByRole("button", { name: "Cancelar" }).click(),
  },
  {
    nombre: "gestion",
    ir: (p) => p.getByRole("button", { name: "Anotar una gestión" }).click(),
    listo: (p) => p.getByRole("button", { name: "Cancelar" }).waitFor(),
  },
];
// A phone at the cable, for the enrolment's dialogs.
const TELEFONO = {
  serial: "R58N70DEMO", estado: "device", fabricante: "samsung", modelo: "SM-A155M", versionAndroid: "14", situacion: "listo",
  problema: "", queHacer: "", segundosAsi: 30, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
  actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 80, duplicado: false,
};
// The enrolment on the desktop road: started by hand with no phone, the
// guide it opens, and the dialog of a phone that comes to the cable.
const DEL_ALTA = [
  {
    nombre: "inicio-manual",
    ir: (p) => p.getByRole("button", { name: "Agregar equipo" }).click(),
    listo: (p) => dialogo(p, "Conectá un teléfono, o empezá la guía sin él").waitFor(),
    salir: cerrarDialogo,
  },
  {
    nombre: "deteccion",
    ir: (p, { emitir }) => emitir("telefonos-cambiaron", [TELEFONO]),
    listo: (p) => dialogo(p, "samsung SM-A155M").getByLabel("¿Cómo querés identificar este equipo?").waitFor(),
    salir: async (p, { emitir }) => {
      await dialogo(p, "samsung SM-A155M").getByRole("button", { name: "Ahora no" }).click();
      await emitir("telefonos-cambiaron", []);
    },
  },
  {
    nombre: "guia",
    ir: async (p) => {
      await p.getByRole("button", { name: "Agregar equipo" }).click();
      const manual = dialogo(p, "Conectá un teléfono, o empezá la guía sin él");
      await manual.getByRole("radio", { name: "Xiaomi · Redmi · POCO" }).click();
      await manual.getByLabel("¿Cómo querés identificar este equipo?").fill("Caja 7");
      await manual.getByLabel("El cliente firmó la autorización de bloqueo").check();
      await manual.getByRole("button", { name: "Empezar la guía" }).click();
    },
    listo: (p) => p.getByText("Paso 1 de 28", { exact: true }).waitFor(),
  },
];

// In the page: laid out and painted at the current size, fonts in.
function asentado() {
  return Promise.all([document.fonts.ready, new Promise((listo) => requestAnimationFrame(() => requestAnimationFrame(listo)))]);
}
const asentar = (p) => p.evaluate(asentado);

// In the page: whether the focus came back to the first stop of the round
// (`empezar` starts a round where it is); a stop with several stops of its
// own inside (a date's day, month and year) is the same stop throughout.
function vueltaCompleta(empezar) {
  const e = document.activeElement;
  if (empezar) {
    window.__primeraParada = e;
    window.__paradaAnterior = e;
    return false;
  }
  const vuelta = e === window.__primeraParada && window.__paradaAnterior !== e;
  window.__paradaAnterior = e;
  return vuelta;
}

// In the page, once a Tab has been pressed: null when the round is over,
// else whether the stop shows its ring and the cuts of that ring. The
// program brings a focused field into view a frame after the engine, so
// the stop is looked at two frames later. One trip to the page per stop.
const PARADA = `async (empezar) => {
  await (${asentado})();
  if ((${vueltaCompleta})(empezar)) return null;
  return { conAnillo: document.activeElement.matches(":focus-visible"), cortes: (${anilloCortado})() };
}`;

// Tab round every stop from the first after the focus: the cut rings seen
// (`donde` first), and how many stops showed a ring.
async function recorrerConTab(pagina, donde) {
  const cortes = [];
  let conAnillo = 0;
  for (let paso = 0; paso < MAXIMO_DE_PARADAS; paso++) {
    await pagina.keyboard.press("Tab");
    const parada = await pagina.evaluate(`(${PARADA})(${paso === 0})`);
    if (parada === null) return { cortes, conAnillo };
    if (parada.conAnillo) conAnillo++;
    cortes.push(...parada.cortes.map((c) => `${donde}: ${c}`));
  }
  throw new Error(`${donde}: Tab did not come round in ${MAXIMO_DE_PARADAS} stops`);
}

// "Registrar pago" with the ring on the stop named `nombre`, cut to the
// dialog's body around it.
async function fotoDelAnillo(pagina, nombre, archivo) {
  const cuerpo = dialogo(pagina, "Registrar pago").locator(".dialogo-cuerpo");
  const objetivo = cuerpo.getByRole(nombre === "Efectivo" ? "radio" : "button", { name: nombre });
  const enfocado = () => objetivo.evaluate((e) => e === document.activeElement);
  for (let paso = 0; paso < 40 && !(await enfocado()); paso++) await pagina.keyboard.press("Tab");
  assert.ok(await enfocado(), `Tab never reached «${nombre}»`);
  await asentar(pagina);
  const r = await objetivo.boundingBox();
  const marco = await cuerpo.boundingBox();
  const clip = { x: marco.x - 8, y: r.y - 16, width: Math.min(marco.width + 16, 340), height: r.height + 32 };
  await pagina.screenshot({ path: join(CARPETA, archivo), clip });
}

// Each place of `lugares` in turn, at each of `tamanos`: Tab round its
// stops. Fails naming every cut ring and whatever else a place found wrong,
// and every place where no stop showed its ring (the round never reached
// the keyboard's stops).
async function recorrerLugares(pagina, lugares, tamanos, contexto) {
  const fallas = [];
  const sinAnillo = [];
  await pagina.setViewportSize({ width: tamanos[0][0], height: tamanos[0][1] });
  for (const lugar of lugares) {
    await lugar.ir(pagina, contexto);
    await lugar.listo(pagina, contexto);
    for (const [ancho, alto] of tamanos) {
      await pagina.setViewportSize({ width: ancho, height: alto });
      await asentar(pagina);
      const donde = `${lugar.nombre} a ${ancho}×${alto}`;
      const recorrido = await recorrerConTab(pagina, donde);
      fallas.push(...recorrido.cortes);
      if (recorrido.conAnillo === 0) sinAnillo.push(donde);
      fallas.push(...((await lugar.ademas?.(pagina, [ancho, alto])) ?? []));
    }
    await pagina.setViewportSize({ width: tamanos[0][0], height: tamanos[0][1] });
    await lugar.salir?.(pagina, contexto);
  }
  assert.deepEqual(sinAnillo, []);
  assert.deepEqual([...new Set(fallas)], []);
}

async function abrirPagina(chromium, opciones = {}) {
  const abierta = await chromium.nuevaPagina(opciones);
  await abierta.pagina.emulateMedia({ reducedMotion: "reduce" });
  return abierta;
}

describe("el anillo del foco se ve entero en cada parada del teclado", { skip: faltaDist() ?? faltaServidor() ?? false }, () => {
  const banco = bancoConServidor();
  before(() => mkdirSync(CARPETA, { recursive: true }));

  it("en las pantallas y los diálogos, a los dos tamaños", async () => {
    const contexto = await muestraDeLaTienda(await clienteDeApi(banco.servidor.origen, DUENA_DEMO.correo, DUENA_DEMO.clave));
    const { pagina, problemas } = await abrirPagina(banco.chromium);
    await recorrerLugares(pagina, LUGARES, TAMANOS, { ...contexto, origen: banco.servidor.origen });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("en la vista del cobrador en el celular", async () => {
    const { pagina, problemas } = await abrirPagina(banco.chromium, { hasTouch: true, isMobile: true });
    await recorrerLugares(pagina, DEL_COBRADOR, [[390, 844], [360, 640]], { origen: banco.servidor.origen });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});

describe("el anillo del foco en los diálogos del alta", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);

  it("la detección, el inicio a mano y la guía, a los dos tamaños", async () => {
    const { pagina, problemas } = await abrirPagina(banco.chromium);
    const equipo = { id: "e1", serial: "R58M11XYZ", nombre: "Caja 3", manufacturer: "samsung", model: "SM-A145M" };
    const respuestas = { "/api/devices": [equipo], "/api/creditos": { items: [] }, "/api/negocio/ajustes": { cuentasRescate: [] } };
    const puente = await instalarPuenteFalso(pagina, {
      guion: {
        ...hostDeSesion({ guardada: SESION_CENTRO }).guion,
        peticion_api: ({ ruta }) => {
          const cuerpo = respuestas[ruta.split("?")[0]];
          return cuerpo === undefined ? { estado: 404, cuerpo: '{"error":"no_existe"}' } : { estado: 200, cuerpo: JSON.stringify(cuerpo) };
        },
        estado_asistente: () => new Promise(() => {}),
        consultar_alta: () => ({ estado: "sin-agente" }),
      },
    });
    await pagina.goto(`${banco.servidor.origen}/`);
    await pagina.getByText("Caja 3", { exact: true }).waitFor();
    await recorrerLugares(pagina, DEL_ALTA, TAMANOS, { emitir: puente.emitir });
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
