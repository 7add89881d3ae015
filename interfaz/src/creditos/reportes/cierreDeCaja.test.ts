import { expect, it } from "vitest";
import { leerCaja } from "../../peticiones/reportes";
import { paginaDelCierre, type DatosDelCierre } from "./cierreDeCaja";

const CAJA = leerCaja({
  desde: "2026-03-01",
  hasta: "2026-03-11",
  total: 90000,
  porMetodo: [{ metodo: "EFECTIVO", cantidad: 1, monto: 30000 }, { metodo: "TRANSFERENCIA", cantidad: 1, monto: 60000 }],
  porUsuario: [{ usuario: { id: "u1", nombre: "Kevin" }, cantidad: 2, monto: 90000 }],
  primas: { cantidad: 1, monto: 60000 },
  anulaciones: { cantidad: 1, monto: 5000 },
  pagos: [
    { id: "p1", recibo: "R-000001", fecha: "2026-03-02", cliente: { nombre: "Ana <b>Ruiz</b>" }, creditoCodigo: "C-0001", metodo: "EFECTIVO", registradoPor: { nombre: "Kevin" }, monto: 30000 },
    { id: "p2", recibo: "R-000002", fecha: "2026-03-05", cliente: { nombre: "Luis" }, creditoCodigo: "C-0002", metodo: "EFECTIVO", registradoPor: { nombre: "Kevin" }, monto: 5000, anulado: { en: 1, motivo: "x" } },
  ],
});

function cierre(cambios: Partial<DatosDelCierre> = {}) {
  return paginaDelCierre({
    caja: CAJA,
    periodo: { desde: "2026-03-01", hasta: "2026-03-11" },
    negocio: { nombre: "Celulares & Cía", documentoFiscal: "0801-1999", zonaHoraria: "America/Tegucigalpa" },
    deQuien: "Todo el negocio",
    imprimeQuien: "Marta Duarte",
    clave: "HN",
    // 03:30 UTC on the 12th is still the evening of the 11th in Tegucigalpa.
    ahora: Date.UTC(2026, 2, 12, 3, 30),
    ...cambios,
  });
}

it("la hoja: negocio, período, total, formas, primas y anulaciones, pagos, firmas y cuándo se imprimió", () => {
  const html = cierre();
  expect(html).toContain("<title>Cierre de caja</title>");
  expect(html).toContain("<p><b>Celulares &amp; Cía</b> · 0801-1999</p>");
  expect(html).toContain("<p>1 mar 2026 al 11 mar 2026 · Todo el negocio</p>");
  expect(html).toContain('<p class="total">Total cobrado: L\u00a0900.00</p>');
  expect(html).toContain("<td>Transferencia</td>");
  expect(html).toContain("<td>Primas de ventas</td><td class=\"cifra\">1</td><td class=\"cifra\">L\u00a0600.00</td>");
  expect(html).toContain("<td>Anulaciones del período</td><td class=\"cifra\">1</td>");
  expect(html).toContain('<td class="texto-libre">Ana &lt;b&gt;Ruiz&lt;/b&gt;</td>');
  // Struck through in grey, without the receipt's annulment box.
  expect(html).toContain('<tr class="tachado"><td class="sin-corte">R-000002</td>');
  expect(html).not.toMatch(/<tr class="[^"]*\banulado\b/);
  expect(html).toContain('<div class="firma">Entregó</div><div class="firma">Recibió</div>');
  expect(html).toContain("Impreso el 11 mar 2026 a las 21:30 por Marta Duarte");
});

it("por persona solo cuando cobró más de una; sin cobros ni pagos lo dice", () => {
  expect(cierre()).not.toContain("Por persona");
  const dos = leerCaja({ ...CAJA, porUsuario: [{ usuario: { nombre: "A" }, cantidad: 1 }, { usuario: { nombre: "B" }, cantidad: 1 }], pagos: [] });
  expect(cierre({ caja: dos })).toContain("<h2>Por persona</h2>");
  const vacia = leerCaja({ desde: "2026-03-11", hasta: "2026-03-11" });
  const html = cierre({ caja: vacia, periodo: { desde: "2026-03-11", hasta: "2026-03-11" }, negocio: { nombre: "Uno", documentoFiscal: null, zonaHoraria: "America/Tegucigalpa" } });
  expect(html).toContain("<p>Sin cobros.</p>");
  expect(html).toContain("<p>Sin pagos en el período.</p>");
  expect(html).toContain("<p><b>Uno</b></p>");
  expect(html).toContain("<p>11 mar 2026 · Todo el negocio</p>");
});
