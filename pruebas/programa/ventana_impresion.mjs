// Printing from the real window through the real host and the engine's own
// print dialog (test builds accept it at once with GTK's file printer, into
// PDFs of the test's), against the stand-in's demo portfolio: the consent
// form from the phone's detection dialog, the receipt of a payment from its
// result and from the credit's payment list, the contract and plan, and the
// cash closing. Each PDF is read back with pdftotext. The window runs with
// no driver (a page under automation does not print): guion_impresion.js
// drives it from inside the page and reports on the program's output.
// Each print starts from a focused button with Enter typed through the X
// server (xdotool: the page asks for each key on the program's output, the
// test types it), and once its PDF is written the keyboard must still be
// the page's: the focus back on that button, a Tab going on from it as it
// did before the print (not from the top of the window), and Escape taking
// the credit screen back to Cobros, without waiting for the frame to go.
// On the closing's sheet, a payment annulled through the back end is struck
// through in grey with no box around its row: its pixels are compared with
// a normal row's on the page drawn at 150 dpi. The paying client carries a
// long name for the run (put back at the end): the closing's row of that
// payment still reads its receipt number and its date whole on one line.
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
const NOMBRE_LARGO = "María de los Ángeles Guadalupe Villanueva Hernández de la Cruz";
const MESES = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"];

// A write to the back end as `correo` (a demo account); answers its JSON.
async function escribirComo(origen, correo, ruta, cuerpo, metodo = "POST") {
  const json = { "Content-Type": "application/json", "X-Morvasta": "1" };
  const entrada = await fetch(`${origen}/api/auth/entrar`, { method: "POST", headers: json, body: JSON.stringify({ correo, clave: CLAVE, tipo: "escritorio" }) });
  const { token } = await entrada.json();
  const respuesta = await fetch(`${origen}${ruta}`, { method: metodo, headers: { ...json, Authorization: `Bearer ${token}` }, body: JSON.stringify(cuerpo) });
  const texto = await respuesta.text();
  assert.ok(respuesta.ok, `${ruta}: ${texto}`);
  return JSON.parse(texto);
}

// Records a payment as `correo` through the back end; answers the payment.
async function pagarComo(origen, correo, creditoId, monto) {
  const cuerpo = { monto, metodo: "EFECTIVO", idempotencia: crypto.randomUUID() };
  return (await escribirComo(origen, correo, `/api/creditos/${creditoId}/pagos`, cuerpo)).pago;
}

function xdotool(...args) {
  const r = spawnSync("xdotool", args, { encoding: "utf8", timeout: ESPERA_MS });
  assert.equal(r.status, 0, `xdotool ${args.join(" ")}: ${r.stderr}`);
  return r.stdout;
}

// Types a key through the X server into the program's window, which gets
// X's keyboard focus first (the print dialog that came and went may have
// taken it). The scene's display repeats no key, however long a release is
// held up on a busy machine.
function teclear(pid, tecla) {
  const ventanas = xdotool("search", "--onlyvisible", "--pid", String(pid)).split("\n").filter(Boolean);
  const ventana = ventanas.find((id) => xdotool("getwindowname", id).includes("Morvasta")) ?? ventanas[0];
  xdotool("windowfocus", "--sync", ventana);
  xdotool("key", tecla);
}

// The words of each page of a PDF as pdftotext places them, in points from
// the page's top left.
function palabrasPorPagina(pdf) {
  const leido = spawnSync("pdftotext", ["-bbox", pdf, "-"], { encoding: "utf8" });
  assert.equal(leido.status, 0, leido.stderr);
  return leido.stdout
    .split("<page ")
    .slice(1)
    .map((pagina) =>
      [...pagina.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(([, x0, y0, x1, y1, texto]) => ({
        x0: Number(x0),
        y0: Number(y0),
        x1: Number(x1),
        y1: Number(y1),
        texto,
      })),
    );
}

// The row of the closing's payments that holds receipt `recibo`: its page,
// the box around its words, its receipt's width, and how far the rows of
// text above and below it reach (points).
function filaDelRecibo(paginas, recibo) {
  const pagina = paginas.findIndex((palabras) => palabras.some((p) => p.texto === recibo));
  assert.ok(pagina >= 0, `receipt ${recibo} on the closing`);
  const palabras = paginas[pagina];
  const numero = palabras.find((p) => p.texto === recibo);
  const fila = palabras.filter((p) => Math.abs(p.y0 - numero.y0) < 1);
  const caja = {
    pagina: pagina + 1,
    x0: Math.min(...fila.map((p) => p.x0)),
    x1: Math.max(...fila.map((p) => p.x1)),
    y0: Math.min(...fila.map((p) => p.y0)),
    y1: Math.max(...fila.map((p) => p.y1)),
    ancho: numero.x1 - numero.x0,
  };
  const encima = palabras.filter((p) => p.y1 <= caja.y0 + 0.5).map((p) => p.y1);
  const debajo = palabras.filter((p) => p.y0 >= caja.y1 - 0.5).map((p) => p.y0);
  return { ...caja, arriba: Math.max(caja.y0 - 8, ...encima), abajo: Math.min(caja.y1 + 8, ...debajo) };
}

// A page of a PDF drawn in grey levels at `ppp` pixels per inch (0 black, 255 white).
function dibujarEnGris(pdf, pagina, ppp, base) {
  const hecho = spawnSync("pdftoppm", ["-gray", "-r", String(ppp), "-f", String(pagina), "-l", String(pagina), "-singlefile", pdf, base], { encoding: "utf8" });
  assert.equal(hecho.status, 0, hecho.stderr);
  const datos = readFileSync(`${base}.pgm`);
  const [cabecera, ancho] = datos.toString("latin1", 0, 40).match(/^P5\s+(\d+)\s+\d+\s+255\s/);
  const pixeles = datos.subarray(cabecera.length);
  const nivel = (x, y) => pixeles[y * Number(ancho) + x];
  const escala = ppp / 72;
  const px = (pt) => Math.round(pt * escala);
  return {
    // The darkest level inside a box given in points.
    masOscuro(x0, y0, x1, y1) {
      let minimo = 255;
      for (let y = px(y0); y <= px(y1); y++) for (let x = px(x0); x <= px(x1); x++) minimo = Math.min(minimo, nivel(x, y));
      return minimo;
    },
    // The largest share of dark pixels along one line of a box: its rows
    // (`horizontal`) or its columns; a drawn border line gives near 1.
    rayaOscura(x0, y0, x1, y1, horizontal) {
      const [a0, a1, b0, b1] = horizontal ? [px(y0), px(y1), px(x0), px(x1)] : [px(x0), px(x1), px(y0), px(y1)];
      let mayor = 0;
      for (let a = a0; a <= a1; a++) {
        let oscuros = 0;
        for (let b = b0; b <= b1; b++) if ((horizontal ? nivel(b, a) : nivel(a, b)) < 100) oscuros++;
        mayor = Math.max(mayor, oscuros / (b1 - b0 + 1));
      }
      return mayor;
    },
    // The longest unbroken run of inked pixels along a row of the box's
    // middle half (in points), and the darkest level along it.
    trazo(x0, y0, x1, y1) {
      let mejor = { largo: 0, oscuro: 255 };
      const cuarto = (y1 - y0) / 4;
      for (let y = px(y0 + cuarto); y <= px(y1 - cuarto); y++) {
        let desde = null;
        let oscuro = 255;
        for (let x = px(x0); x <= px(x1) + 1; x++) {
          const v = x <= px(x1) ? nivel(x, y) : 255;
          if (v < 230) {
            desde ??= x;
            oscuro = Math.min(oscuro, v);
          } else if (desde !== null) {
            if ((x - desde) / escala > mejor.largo) mejor = { largo: (x - desde) / escala, oscuro };
            desde = null;
            oscuro = 255;
          }
        }
      }
      return mejor;
    },
  };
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
// The paying client's own name, while the run gives it the long one.
let nombrePropio = null;
let credito = null;
try {
  const { hogar } = escena;
  const api = await escena.api(DUENA, CLAVE);
  credito = (await api("/api/reportes/agenda")).atrasados.find((c) => c.estadoCobro === "EN_MORA");
  assert.ok(credito, "today's agenda has a credit in mora");
  nombrePropio = credito.cliente.nombre;
  await escribirComo(escena.origen, DUENA, `/api/clientes/${credito.cliente.id}`, { nombre: NOMBRE_LARGO }, "PATCH");

  // A payment of today by the collector too, so that the closing has more
  // than one person to list beside the owner's payment the window records.
  const otro = (await api("/api/reportes/agenda")).atrasados.find((c) => c.id !== credito.id && c.saldo >= 10_000);
  assert.ok(otro, "today's agenda has a second late credit");
  await pagarComo(escena.origen, "cobrador@demo.example", otro.id, 10_000);
  // And one the owner annuls, as the payment list's "Anular" does: the
  // closing lists it struck through, between today's other payments.
  const tercero = (await api("/api/reportes/agenda")).atrasados.find((c) => c.id !== credito.id && c.id !== otro.id && c.saldo >= 5_000);
  assert.ok(tercero, "today's agenda has a third late credit");
  const anulado = await pagarComo(escena.origen, "cobrador@demo.example", tercero.id, 5_000);
  await escribirComo(escena.origen, DUENA, `/api/pagos/${anulado.id}/anular`, { motivo: "Se anotó dos veces" });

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
    // Once the window has finished, its end at the cleanup is no failure.
    let terminado = false;
    const fallo = (e) => {
      if (!terminado) fallo_(conPantalla(e.message));
    };
    const limite = setTimeout(() => fallo(new Error(`the window did not finish: ${JSON.stringify(pasos)}`)), 3 * ESPERA_MS);
    proceso.once("exit", (codigo) => fallo(new Error(`morvasta ended (${codigo}): ${JSON.stringify(pasos)}`)));
    createInterface({ input: proceso.stdout }).on("line", (linea) => {
      const dato = JSON.parse(linea);
      if (dato.falla) fallo(new Error(`${dato.falla}: ${JSON.stringify(pasos)}`));
      if (dato.impresion_fallida) fallo(new Error(linea));
      if (dato.impresa) impresas.push(dato.impresa);
      else pasos.push(dato);
      try {
        // A key the page asks for; once a print's PDF is written and the
        // page's print call has returned, whichever comes last (prints go one
        // by one), the keys that show where the keyboard was left.
        if (dato.teclear) teclear(proceso.pid, dato.teclear);
        const imprime = pasos.filter((p) => p.imprime);
        if ((dato.impresa || dato.devuelto) && impresas.length === imprime.length && pasos.filter((p) => p.devuelto).length === imprime.length) {
          const { despues } = imprime.at(-1);
          for (const tecla of despues === "Escape" ? ["Escape", "Tab"] : ["Tab"]) teclear(proceso.pid, tecla);
        }
      } catch (falla) {
        fallo(falla);
      }
      if (pasos.some((p) => p.fin) && impresas.length === DOCUMENTOS) {
        clearTimeout(limite);
        terminado = true;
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
  // The keyboard after each print, as the page saw the keys typed once the
  // PDF was written: the focus back on the button whose Enter printed (not
  // on the print frame nor the page), a Tab going on from it to where a Tab
  // from it went before the print, and Escape going back to Cobros.
  const teclado = pasos.filter((p) => p.tras);
  assert.deepEqual(teclado.map((p) => `${p.tras}: ${p.tecla}`), ["autorizacion: Tab", "recibo: Tab", "recibo de la lista: Tab", "contrato: Escape", "cierre: Tab"]);
  assert.deepEqual(
    teclado.map((p) => [p.tras, p.enter]),
    teclado.map((p) => [p.tras, p.boton]),
    "each print's Enter reached the page on its focused button",
  );
  assert.deepEqual(
    teclado.map(({ tras, tecla, foco, destino, volvio }) => ({ tras, tecla, foco, ...(tecla === "Tab" ? { destino } : { volvio }) })),
    teclado.map(({ tras, tecla, boton, control }) => ({ tras, tecla, foco: boton, ...(tecla === "Tab" ? { destino: control } : { volvio: true }) })),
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
  for (const parte of ["Plan de pagos", credito.codigo, NOMBRE_LARGO]) assert.ok(contrato.includes(mayusculas(parte)), `${parte} in ${contrato}`);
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

  // The row of the window's payment, whose client has the long name: its
  // receipt number and its date, each whole on the sheet's line of that row.
  const hecho = caja.pagos.find((p) => p.recibo === recibo);
  assert.ok(hecho, `the closing's period holds ${recibo}`);
  const [anio, mes, dia] = hecho.fecha.split("-").map(Number);
  const renglones = spawnSync("pdftotext", ["-layout", hojaDelCierre, "-"], { encoding: "utf8" }).stdout.split("\n");
  const renglon = renglones.find((r) => r.includes(recibo));
  assert.ok(renglon, `${recibo} whole on one line: ${renglones.join("\n")}`);
  assert.match(renglon, new RegExp(`(^|\\s)${dia}\\s+${MESES[mes - 1]}\\s+${anio}(\\s|$)`), `the date on the receipt's line: ${renglones.join("\n")}`);

  // The annulled payment on paper: struck through in grey, no box. Beside it
  // a normal row (the payment made in the window) shows what black text
  // with no strike looks like on the same page.
  assert.ok(caja.pagos.some((p) => p.id === anulado.id && p.anulado), "the closing's period holds the annulled payment");
  const paginas = palabrasPorPagina(hojaDelCierre);
  const tachada = filaDelRecibo(paginas, anulado.recibo);
  const normal = filaDelRecibo(paginas, recibo);
  mkdirSync("capturas", { recursive: true });
  const dibujado = spawnSync("pdftoppm", ["-png", "-r", "150", "-f", String(tachada.pagina), "-l", String(tachada.pagina), "-singlefile", hojaDelCierre, join("capturas", "ventana-real-cierre-impreso")]);
  assert.equal(dibujado.status, 0, String(dibujado.stderr));
  const hoja = dibujarEnGris(hojaDelCierre, tachada.pagina, 150, join(hogar, "cierre"));
  const deNormal = tachada.pagina === normal.pagina ? hoja : dibujarEnGris(hojaDelCierre, normal.pagina, 150, join(hogar, "cierre-normal"));
  const { x0, y0, x1, y1 } = tachada;
  const contorno = {
    arriba: hoja.rayaOscura(x0, tachada.arriba + 0.3, x1, y0 - 0.3, true),
    abajo: hoja.rayaOscura(x0, y1 + 0.3, x1, tachada.abajo - 0.3, true),
    izquierda: hoja.rayaOscura(x0 - 8, y0, x0 - 0.3, y1, false),
    derecha: hoja.rayaOscura(x1 + 0.3, y0, x1 + 10, y1, false),
  };
  const medidas = JSON.stringify({ tachada, normal, contorno });
  assert.ok(Object.values(contorno).every((parte) => parte < 0.5), `no dark line around the annulled row: ${medidas}`);
  const grisTachado = hoja.masOscuro(x0, y0, x1, y1);
  const grisNormal = deNormal.masOscuro(normal.x0, normal.y0, normal.x1, normal.y1);
  assert.ok(grisNormal < 60 && grisTachado > 80, `the annulled row's text is grey (darkest ${grisTachado}), a normal row's black (${grisNormal}): ${medidas}`);
  const raya = hoja.trazo(x0, y0, x1, y1);
  const sinRaya = deNormal.trazo(normal.x0, normal.y0, normal.x1, normal.y1);
  assert.ok(raya.largo > 0.8 * tachada.ancho && raya.oscuro > 80, `a grey line strikes the annulled row (${JSON.stringify(raya)}): ${medidas}`);
  assert.ok(sinRaya.largo < 0.5 * normal.ancho, `no line strikes a normal row (${JSON.stringify(sinRaya)}): ${medidas}`);

  const dibujo = spawnSync("pdftoppm", ["-png", "-r", "110", "-singlefile", hojaDelCierre, join("capturas", "ventana-impresion-cierre")], { encoding: "utf8" });
  assert.equal(dibujo.status, 0, dibujo.stderr);
  console.log("ok");
} finally {
  if (nombrePropio !== null)
    await escribirComo(escena.origen, DUENA, `/api/clientes/${credito.cliente.id}`, { nombre: nombrePropio }, "PATCH").catch((falla) => console.error(falla));
  await escena.cerrar();
}
