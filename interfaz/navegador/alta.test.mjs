// The enrolment in Chromium on the desktop road: a scripted host (phones,
// the enrolment command and its progress events, the back end behind its
// proxy). Each screen and dialog leaves a picture in build/capturas/.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { before, describe, it } from "node:test";
import { RAIZ, bancoDePruebas, faltaDist, servirPropio } from "./banco.mjs";
import { SESION_CENTRO, hostDeSesion } from "./host-de-sesion.mjs";
import { instalarPuenteFalso } from "./puente.mjs";

const CARPETA = join(RAIZ, "..", "build", "capturas");
const BOLETO = "Zk3x-9_qLwPq2VbNn8RtYu4IoP0aSdFgHjKlZxCvBnM";

function telefono(cambios = {}) {
  return {
    serial: "R58N70DEMO", estado: "device", fabricante: "samsung", modelo: "SM-A155M", versionAndroid: "14", situacion: "listo",
    problema: "", queHacer: "", segundosAsi: 30, yaConfigurado: false, versionAgente: null, versionAgenteIncluida: 12,
    actualizacionPendiente: false, agenteSuelto: false, otroAdministrador: "", bateria: 80, duplicado: false, ...cambios,
  };
}

const CREDITOS = {
  items: [
    { id: "c1", codigo: "C-0100", cliente: { nombre: "Ana Ruiz" }, articulo: "Galaxy A15", estadoCobro: "AL_DIA", equipos: [] },
    { id: "c2", codigo: "C-0101", cliente: { nombre: "Beto Paz" }, articulo: "Redmi 13C", estadoCobro: "POR_VENCER", equipos: [] },
  ],
};
const EQUIPOS = [
  { id: "e1", serial: "R58M11XYZ", nombre: "Caja 3", manufacturer: "samsung", model: "SM-A145M", credito: { codigo: "C-0042" } },
  { id: "e2", serial: "ZY22AAA", nombre: "Don Lucas", manufacturer: "motorola", model: "moto g24" },
];

// The back end as the host would proxy it: answers by route, kept in `pedidos`.
function servidor(equipos) {
  const estado = { lecturas: [], pedidos: [], cuentas: [{ numero: "1082", correo: "rescate@negocio.hn" }] };
  const rutas = {
    "GET /api/devices": () => [200, equipos],
    "GET /api/creditos": () => [200, CREDITOS],
    "POST /api/altas": () => [201, { id: "a1", boleto: BOLETO }],
    "GET /api/altas/a1": () => [200, estado.lecturas.shift() ?? { id: "a1", estado: "pendiente" }],
    "GET /api/negocio/ajustes": () => [200, { cuentasRescate: estado.cuentas }],
    "POST /api/devices/e9/commands": () => [201, { commandId: "k1" }],
  };
  const peticion_api = ({ ruta, metodo, cuerpo }) => {
    estado.pedidos.push({ ruta, metodo, cuerpo });
    const r = rutas[`${metodo} ${ruta.split("?")[0]}`];
    if (!r) return { estado: 404, cuerpo: '{"error":"no_existe"}' };
    const [codigo, cuerpoRespuesta] = r();
    return { estado: codigo, cuerpo: JSON.stringify(cuerpoRespuesta) };
  };
  return { estado, rutas, peticion_api };
}

describe("el alta de un teléfono en Chromium", { skip: faltaDist() ?? false }, () => {
  const banco = bancoDePruebas(servirPropio);
  before(() => mkdirSync(CARPETA, { recursive: true }));

  async function abrir({ telefonos = [telefono()], guion = {}, alto = 720, permisos = [], equipos = EQUIPOS } = {}) {
    const { pagina, problemas } = await banco.chromium.nuevaPagina();
    await pagina.setViewportSize({ width: 1100, height: alto });
    await pagina.emulateMedia({ reducedMotion: "reduce" });
    const atras = servidor(equipos);
    const cable = { telefonos };
    const host = await instalarPuenteFalso(pagina, {
      guion: {
        ...hostDeSesion({ guardada: { ...SESION_CENTRO, permisos: [...SESION_CENTRO.permisos, ...permisos] } }).guion,
        peticion_api: atras.peticion_api,
        listar_telefonos: () => cable.telefonos,
        estado_asistente: () => new Promise(() => {}),
        consultar_alta: () => ({ estado: "sin-agente" }),
        revisar_antes_del_alta: () => ({ oemDesbloqueado: false, bateria: 80 }),
        ...guion,
      },
    });
    await pagina.goto(`${banco.servidor.origen}/`);
    return { pagina, problemas, host, atras, cable };
  }

  const foto = async (pagina, nombre) => {
    await pagina.evaluate(() => document.fonts.ready);
    await pagina.screenshot({ path: join(CARPETA, nombre) });
  };

  async function llenar(dialogo, etiqueta) {
    await dialogo.getByLabel("¿Cómo querés identificar este equipo?").fill(etiqueta);
    await dialogo.getByLabel("El cliente firmó la autorización de bloqueo").check();
  }

  async function alUltimoPaso(pagina) {
    const terminar = pagina.getByRole("button", { name: "Terminar" });
    while (!(await terminar.isVisible())) await pagina.getByRole("button", { name: "Siguiente" }).click();
    return terminar;
  }

  it("de la detección al equipo en la lista: permiso, instalación con su progreso, registro y cuenta de rescate", async () => {
    let terminar;
    const { pagina, problemas, host, atras } = await abrir({
      guion: {
        revisar_antes_del_alta: () => ({ oemDesbloqueado: true, bateria: 9 }),
        dar_de_alta: ({ serial }) => {
          void host.emitir("alta-progreso", { serial, etapa: "instalando", texto: "Instalando la aplicación en el teléfono. En equipos lentos puede tardar un par de minutos.", intento: 1 });
          return new Promise((r) => (terminar = r));
        },
      },
    });
    const deteccion = pagina.getByRole("dialog", { name: "samsung SM-A155M" });
    await deteccion.getByRole("option", { name: "C-0100 · Ana Ruiz · Galaxy A15" }).waitFor({ state: "attached" });
    await llenar(deteccion, "María López");
    await deteccion.getByLabel("¿De qué venta es? (opcional)").selectOption("c1");
    await foto(pagina, "alta-deteccion.png");
    await deteccion.getByRole("button", { name: "Comenzar configuración" }).click();

    await (await alUltimoPaso(pagina)).click();
    const revision = pagina.getByRole("alertdialog", { name: "Antes de configurar: hay 2 cosas que revisar" });
    await revision.waitFor();
    await foto(pagina, "alta-revision.png");
    await revision.getByRole("button", { name: "Configurar igual" }).click();

    await pagina.getByRole("heading", { name: "Configurando el equipo de María López" }).waitFor();
    await pagina.getByText("En equipos lentos o con la memoria llena puede tardar un par de minutos.").waitFor();
    await foto(pagina, "alta-progreso.png");
    // Nothing leaves the enrolment while it runs.
    await pagina.getByRole("button", { name: "Ajustes" }).click();
    await pagina.getByRole("navigation", { name: "Secciones" }).getByRole("button", { name: "Cobros" }).click();
    assert.ok(await pagina.getByRole("heading", { name: "Configurando el equipo de María López" }).isVisible());

    atras.estado.lecturas.push({ id: "a1", estado: "usado", deviceId: "e9" });
    atras.rutas["GET /api/devices"] = () => [200, [...EQUIPOS, { id: "e9", serial: "R58N70DEMO", nombre: "María López" }]];
    terminar({
      serial: "R58N70DEMO", deviceOwner: true, detalle: "Success", exentoDeAhorro: false, boletoEntregado: true, entregaBoleto: "entregado",
      advertencias: ["El teléfono arrancó el alta con 9% de batería.", "El «Desbloqueo de OEM» está encendido en Opciones de desarrollador."],
    });
    await pagina.getByRole("heading", { name: "Listo. María López ya está en tu lista" }).waitFor();
    await pagina.getByText(/^La cuenta de rescate ya se le envió\./).waitFor();
    await foto(pagina, "alta-lista.png");

    const altas = atras.estado.pedidos.filter((p) => p.ruta === "/api/altas");
    assert.deepEqual(JSON.parse(altas[0].cuerpo), {
      consentimiento: { version: "2026-09-27", firmado: true, localizacion: false, fecha: "2026-03-14" },
      etiqueta: "María López",
      creditoId: "c1",
      serialAdb: "R58N70DEMO",
    });
    assert.deepEqual(host.de("dar_de_alta"), [{ serial: "R58N70DEMO", permitirVarios: false, boleto: BOLETO }]);
    const muro = atras.estado.pedidos.find((p) => p.ruta === "/api/devices/e9/commands");
    assert.deepEqual(JSON.parse(muro.cuerpo).payload, { accountIds: ["1082"] });
    // The ticket is nowhere in the page's storage or its text.
    assert.ok(!(await pagina.evaluate(() => JSON.stringify({ ...localStorage }) + document.body.innerText)).includes(BOLETO));
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("la guía sin teléfono, el fallo del host y la guía a medias en su banda", async () => {
    const { pagina, problemas, cable, host } = await abrir({
      telefonos: [],
      guion: { dar_de_alta: () => { throw "Se cortó la conexión con el teléfono y no volvió.\n\nEl teléfono quedó como estaba, no le pasó nada. Revisá el cable, fijate que el equipo esté encendido y volvé a empezar el alta."; } },
    });
    await pagina.getByRole("button", { name: "Agregar equipo" }).click();
    const manual = pagina.getByRole("dialog", { name: "Conectá un teléfono, o empezá la guía sin él" });
    await manual.getByRole("radio", { name: "Xiaomi · Redmi · POCO" }).click();
    await llenar(manual, "Caja 7");
    await foto(pagina, "alta-inicio-manual.png");
    await manual.getByRole("button", { name: "Empezar la guía" }).click();
    await pagina.getByText("Paso 1 de 28", { exact: true }).waitFor();

    cable.telefonos = [telefono({ serial: "ey49DEMO", fabricante: "Xiaomi", modelo: "24117RN76L", versionAndroid: "16" })];
    await host.emitir("telefonos-cambiaron", cable.telefonos);
    await pagina.getByText("Caja 7 · Android 16").waitFor();
    await (await alUltimoPaso(pagina)).click();
    await pagina.getByRole("heading", { name: "No se pudo configurar el equipo" }).waitFor();
    await pagina.getByText("Estado actual").waitFor();
    await foto(pagina, "alta-fallida.png");

    await pagina.getByRole("button", { name: "Volver a Equipos" }).click();
    // The phone of the guide left half-way pops no dialog: the band offers it.
    await pagina.getByText("Quedó una configuración a medias").waitFor();
    assert.equal(await pagina.getByRole("dialog").count(), 0);
    await foto(pagina, "alta-banda-pendiente.png");
    await pagina.getByRole("button", { name: "Continuar la guía" }).click();
    await pagina.getByText(/^Paso 28 de 28$/).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("rechazado porque ya está en la lista: elegir cuál es y volver a configurarlo", async () => {
    const { pagina, problemas, atras, host } = await abrir({
      telefonos: [telefono({ yaConfigurado: true })],
      permisos: ["equipos.liberar"],
      guion: {
        consultar_alta: () => ({ estado: "sin-registro", motivo: "equipo_ya_registrado" }),
        dar_de_alta: ({ serial }) => ({ serial, deviceOwner: true, detalle: "", advertencias: [], exentoDeAhorro: true, boletoEntregado: true, entregaBoleto: "entregado" }),
      },
    });
    const deteccion = pagina.getByRole("dialog", { name: "samsung SM-A155M" });
    await deteccion.getByText("Teléfono sin registrar").waitFor();
    await llenar(deteccion, "María López");
    const cual = deteccion.getByLabel("¿Cuál de tus equipos es este teléfono?");
    assert.deepEqual(await cual.locator("option").allTextContents(), [
      "Elegí el equipo", "Caja 3 · samsung SM-A145M · C-0042 · serie R58M11XYZ", "Don Lucas · motorola moto g24 · serie ZY22AAA",
    ]);
    await cual.selectOption("e2");
    await cual.scrollIntoViewIfNeeded();
    await foto(pagina, "alta-deteccion-reemplazo.png");
    atras.estado.lecturas.push({ id: "a1", estado: "rechazado", motivo: "equipo_ya_registrado" });
    await deteccion.getByRole("button", { name: "Volver a configurarlo" }).click();
    await pagina.getByRole("heading", { name: "El candado de María López quedó puesto, pero no se registró" }).waitFor();
    assert.equal(JSON.parse(atras.estado.pedidos.find((p) => p.ruta === "/api/altas").cuerpo).reemplazaDeviceId, "e2");
    await pagina.getByLabel("¿Cuál de tus equipos es este teléfono?").selectOption("e1");
    await foto(pagina, "alta-rechazada.png");

    atras.estado.lecturas.push({ id: "a1", estado: "usado", deviceId: "e1" });
    await pagina.getByRole("button", { name: "Volver a configurarlo" }).click();
    await pagina.getByRole("heading", { name: /^Listo\. María López/ }).waitFor();
    assert.deepEqual(host.de("dar_de_alta").length, 2);
    assert.equal(JSON.parse(atras.estado.pedidos.filter((p) => p.ruta === "/api/altas")[1].cuerpo).reemplazaDeviceId, "e1");
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("un equipo de tu lista sin la exención de ahorro: se ofrece con su nombre y solo se le pide la exención", async () => {
    const { pagina, problemas, host } = await abrir({
      telefonos: [telefono({ yaConfigurado: true })],
      equipos: [...EQUIPOS, { id: "e5", serial: "R58N70DEMO", nombre: "Caja 5", manufacturer: "samsung", model: "SM-A155M", exentoDeAhorro: false }],
      guion: {
        consultar_alta: () => ({ estado: "registrado" }),
        reintentar_exencion_de_ahorro: () => true,
      },
    });
    const deteccion = pagina.getByRole("dialog", { name: "samsung SM-A155M" });
    await deteccion.getByText("Teléfono de tu lista").waitFor();
    await deteccion.getByText("Le falta salir del ahorro de energía").waitFor();
    assert.equal(await deteccion.getByLabel("¿Cómo querés identificar este equipo?").inputValue(), "Caja 5");
    await foto(pagina, "alta-completar.png");
    await deteccion.getByRole("button", { name: "Retomar el alta" }).click();
    await pagina.getByRole("heading", { name: "Listo. Caja 5 ya está en tu lista" }).waitFor();
    await foto(pagina, "alta-completar-lista.png");
    assert.deepEqual(host.de("reintentar_exencion_de_ahorro"), [{ serial: "R58N70DEMO" }]);
    assert.deepEqual(host.de("dar_de_alta"), []);
    assert.deepEqual(problemas, []);
    await pagina.close();
  });

  it("dos teléfonos listos: el aviso de varios, y con el cable cortado el progreso pide reconectar", async () => {
    let terminar;
    const { pagina, problemas, host } = await abrir({
      telefonos: [telefono({ yaConfigurado: true }), telefono({ serial: "ZY22DEMO", fabricante: "motorola", modelo: "moto g24" })],
      guion: {
        consultar_alta: ({ serial }) => ({ estado: serial === "ZY22DEMO" ? "registrado" : "sin-registro" }),
        dar_de_alta: ({ serial }) => {
          void host.emitir("alta-progreso", { serial, etapa: "esperando-cable", texto: "Se cortó la conexión con el teléfono. Volvé a conectar el cable: seguimos solos.", intento: 1 });
          return new Promise((r) => (terminar = r));
        },
      },
    });
    const deteccion = pagina.getByRole("dialog", { name: "samsung SM-A155M" });
    await llenar(deteccion, "María López");
    await deteccion.getByRole("button", { name: "Retomar el alta" }).click();
    const varios = pagina.getByRole("alertdialog", { name: "Hay más de un teléfono conectado" });
    await varios.waitFor();
    await foto(pagina, "alta-varios.png");
    await varios.getByRole("button", { name: "Sí, configurar este" }).click();
    await pagina.getByText(/^Volvé a conectar el cable en los dos extremos\./).waitFor();
    assert.equal(await pagina.getByText("No desconectes el cable").count(), 0);
    await foto(pagina, "alta-esperando-cable.png");
    assert.deepEqual(host.de("dar_de_alta"), [{ serial: "R58N70DEMO", permitirVarios: true, boleto: BOLETO }]);
    terminar({ serial: "R58N70DEMO", deviceOwner: true, detalle: "", advertencias: [], exentoDeAhorro: true, boletoEntregado: false, entregaBoleto: "sin-respuesta" });
    await pagina.getByRole("heading", { name: "El candado de María López quedó puesto, falta enlazarlo" }).waitFor();
    assert.deepEqual(problemas, []);
    await pagina.close();
  });
});
