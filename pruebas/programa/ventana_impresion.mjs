// Printing from the real window through the real host and the engine's own
// print dialog (test builds accept it at once with GTK's file printer, into
// PDFs of the test's), against the stand-in's demo portfolio: the consent
// form from the phone's detection dialog, the receipt of a payment from its
// result and from the credit's payment list, the contract and plan, and the
// cash closing. Each PDF is read back with pdftotext. The window runs with
// no driver (a page under automation does not print): guion_impresion.js
// drives it from inside the page and reports on the program's output.
// Usage: node ventana_impresion.mjs build/morvasta build/morvasta-servidor build/morvasta-telefono
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import { ESPERA_MS, prepararEscena } from "./webdriver.mjs";

const [programa, servidor, telefono] = process.argv.slice(2);
const DUENA = "duena@demo.example";
const CLAVE = "demo-1234";
const DOCUMENTOS = 5;

// Records a payment as `correo` (a demo account) through the back end.
async function pagarComo(origen, correo, creditoId, monto) {
  const json = { "Content-Type": "application/json", "X-Morvasta": "1" };
  const entrada = await fetch(`${origen}/api/auth/entrar`, { method: "POST", headers: json, body: JSON.stringify({ correo, clave: CLAVE, tipo: "escritorio" }) });
  const { token } = await entrada.json();
  const pago = await fetch(`${origen}/api/creditos/${creditoId}/pagos`, {
    method: "POST",
    headers: { ...json, Authorization: `Bearer ${token}` },
    body: JSON.stringify({ monto, metodo: "EFECTIVO", idempotencia: crypto.randomUUID() }),
  });
  assert.ok(pago.ok, await pago.text());
}

// The rows of the closing's summary as printed on its first page, from "Por
// forma de pago" to "Pagos": each row's label and the right edges (in points) of its count and
// of its amount. pdftotext places each word on the page; a table's cells come
// apart, so the words are put back in rows by their top edge.
function filasDelResumen(pdf) {
  const leido = spawnSync("pdftotext", ["-bbox", "-l", "1", pdf, "-"], { encoding: "utf8" });
  assert.equal(leido.status, 0, leido.stderr);
  const porAltura = new Map();
  for (const [, yMin, xMax, texto] of leido.stdout.matchAll(/<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<\/word>/g)) {
    const y = Math.round(Number(yMin));
    porAltura.set(y, [...(porAltura.get(y) ?? []), { xMax: Number(xMax), texto: texto.replace(/&amp;/g, "&") }]);
  }
  const renglones = [...porAltura].sort(([a], [b]) => a - b).map(([, palabras]) => palabras.sort((a, b) => a.xMax - b.xMax));
  const texto = (palabras) => palabras.map((p) => p.texto).join(" ");
  const desde = renglones.findIndex((r) => texto(r) === "Por forma de pago");
  const hasta = renglones.findIndex((r, i) => i > desde && texto(r) === "Pagos");
  assert.ok(desde >= 0 && hasta > desde, `the summary's headings: ${renglones.map(texto).join(" | ")}`);
  const filas = [];
  for (const palabras of renglones.slice(desde + 1, hasta)) {
    // A row ends in its count, the currency sign and the figure.
    const [cantidad, signo] = palabras.slice(-3);
    if (!/^\d+$/.test(cantidad?.texto) || signo.texto !== "L") continue;
    filas.push({ etiqueta: texto(palabras.slice(0, -3)), cantidad: cantidad.xMax, monto: palabras.at(-1).xMax });
  }
  return filas;
}

const escena = await prepararEscena(servidor, telefono);
try {
  const { hogar } = escena;
  const api = await escena.api(DUENA, CLAVE);
  const credito = (await api("/api/reportes/agenda")).atrasados.find((c) => c.estadoCobro === "EN_MORA");
  assert.ok(credito, "today's agenda has a credit in mora");

  // A payment of today by the collector too, so that the closing has more
  // than one person to list beside the owner's payment the window records.
  const otro = (await api("/api/reportes/agenda")).atrasados.find((c) => c.id !== credito.id && c.saldo >= 10_000);
  assert.ok(otro, "today's agenda has a second late credit");
  await pagarComo(escena.origen, "cobrador@demo.example", otro.id, 10_000);

  const impresiones = join(hogar, "impresiones");
  mkdirSync(impresiones);
  const guion = join(hogar, "guion.js");
  const parametros = { correo: DUENA, clave: CLAVE, codigo: credito.codigo };
  const propio = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "guion_impresion.js"), "utf8");
  writeFileSync(guion, `const PARAMETROS = ${JSON.stringify(parametros)};\n${propio}`);
  const proceso = escena.arrancar(programa, { MORVASTA_IMPRESIONES: impresiones, MORVASTA_GUION_DE_PRUEBA: guion });

  // The page's steps and the host's finished prints, as they come; on a
  // failure, a picture of the display for whoever reads the log.
  const pasos = [];
  const impresas = [];
  const conPantalla = (texto) => {
    mkdirSync("capturas", { recursive: true });
    const archivo = join("capturas", `falla-ventana_impresion-${Date.now()}.png`);
    spawnSync("import", ["-window", "root", archivo]);
    return new Error(`${texto} (la pantalla: ${archivo})`);
  };
  await new Promise((listo, fallo_) => {
    const fallo = (e) => fallo_(conPantalla(e.message));
    const limite = setTimeout(() => fallo(new Error(`the window did not finish: ${JSON.stringify(pasos)}`)), 3 * ESPERA_MS);
    proceso.once("exit", (codigo) => fallo(new Error(`morvasta ended (${codigo}): ${JSON.stringify(pasos)}`)));
    createInterface({ input: proceso.stdout }).on("line", (linea) => {
      const dato = JSON.parse(linea);
      if (dato.falla) fallo(new Error(`${dato.falla}: ${JSON.stringify(pasos)}`));
      if (dato.impresion_fallida) fallo(new Error(linea));
      if (dato.impresa) impresas.push(dato.impresa);
      else pasos.push(dato);
      if (pasos.some((p) => p.fin) && impresas.length === DOCUMENTOS) {
        clearTimeout(limite);
        listo();
      }
    });
  });

  const textos = impresas.map((archivo) => {
    const leido = spawnSync("pdftotext", ["-layout", archivo, "-"], { encoding: "utf8" });
    assert.equal(leido.status, 0, leido.stderr);
    // Titles print in capitals (the document style); compared as such.
    return leido.stdout.replace(/[\s\u00a0]+/g, " ").toLocaleUpperCase("es");
  });
  const mayusculas = (texto) => texto.replace(/[\s\u00a0]+/g, " ").toLocaleUpperCase("es");
  const { recibo, monto } = pasos.find((p) => p.recibo);
  assert.match(recibo, /^R-\d{6}$/);
  assert.deepEqual(
    pasos.filter((p) => p.imprime).map((p) => p.imprime),
    ["autorizacion", "recibo", "recibo de la lista", "contrato", "cierre"],
  );
  // Each document once, told apart by its title (prints may finish in any
  // order). pdftotext loses the font's "fi" ligature, so no marker has one.
  const con = (parte) => textos.filter((t) => t.includes(mayusculas(parte)));
  const impreso = textos.map((t) => t.slice(0, 160)).join("\n");
  // The blank form's own lines (the contract carries the same clause title).
  const [autorizacion] = con("Equipo (marca, modelo y serie):");
  const recibos = con("Recibo de pago");
  const [contrato] = con("Contrato de venta al crédito");
  const [cierre] = con("Cierre de caja");
  assert.deepEqual([con("Equipo (marca, modelo y serie):").length, recibos.length, con("Contrato de venta").length, con("Cierre de caja").length], [1, 2, 1, 1], impreso);
  for (const texto of recibos) {
    assert.ok(texto.includes(recibo), texto);
    assert.ok(texto.includes(mayusculas(`Total pagado ${monto}`)), `${monto} in ${texto}`);
  }
  for (const parte of ["Plan de pagos", credito.codigo, credito.cliente.nombre]) assert.ok(contrato.includes(mayusculas(parte)), `${parte} in ${contrato}`);
  assert.ok(cierre.includes(recibo), `the closing lists today's payment: ${cierre}`);
  for (const parte of ["Autorización de administración del equipo", "Firma del cliente"])
    assert.ok(autorizacion.includes(mayusculas(parte)), `${parte} in ${autorizacion}`);

  // The closing's summary on paper: the counts of every method, of the
  // down payments and annulments and of every person stand in one column,
  // and so do the amounts.
  const hojaDelCierre = impresas[textos.indexOf(cierre)];
  const filas = filasDelResumen(hojaDelCierre);
  const etiquetas = filas.map((f) => f.etiqueta);
  const { hoy } = await api("/api/reportes/resumen");
  const caja = await api(`/api/reportes/caja?desde=${hoy}&hasta=${hoy}`);
  assert.ok(caja.porUsuario.length >= 2, "the owner and the collector collected today");
  for (const etiqueta of ["Efectivo", "Primas de ventas", "Anulaciones del período", ...caja.porUsuario.map((u) => u.usuario.nombre)])
    assert.ok(etiquetas.includes(etiqueta), `${etiqueta} in ${etiquetas}`);
  assert.equal(filas.length, caja.porMetodo.length + 2 + caja.porUsuario.length, etiquetas.join(", "));
  for (const borde of ["cantidad", "monto"]) {
    const bordes = filas.map((f) => f[borde]);
    assert.ok(Math.max(...bordes) - Math.min(...bordes) < 0.5, `the ${borde} column: ${JSON.stringify(filas)}`);
  }
  mkdirSync("capturas", { recursive: true });
  const dibujo = spawnSync("pdftoppm", ["-png", "-r", "110", "-singlefile", hojaDelCierre, join("capturas", "ventana-impresion-cierre")], { encoding: "utf8" });
  assert.equal(dibujo.status, 0, dibujo.stderr);
  console.log("ok");
} finally {
  await escena.cerrar();
}
