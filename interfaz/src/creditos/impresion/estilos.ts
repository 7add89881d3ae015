// The printed documents' style sheets. The faces are declared here too, with
// the program's own font addresses, so a document prints in the program's type.

const CARAS: [string, number][] = [
  ["sans", 400],
  ["sans", 500],
  ["sans", 600],
  ["mono", 400],
  ["mono", 500],
];

const FUENTES = CARAS.map(
  ([familia, peso]) =>
    `@font-face{font-family:"IBM Plex ${familia === "sans" ? "Sans" : "Mono"}";font-style:normal;font-weight:${peso};` +
    `font-display:swap;src:url("/fuentes/ibm-plex-${familia}-latin-${peso}-normal.woff2") format("woff2")}`,
).join("\n");

const LETRA = `"IBM Plex Sans", "Segoe UI", Arial, sans-serif`;
const MONO = `"IBM Plex Mono", ui-monospace, monospace`;

// Receipts and contracts: narrow paper by default; from 120 mm of printable
// width, a letter sheet's layout.
export const ESTILO_DOCUMENTO = `${FUENTES}
@page { size: auto; margin: 3mm; }
* { box-sizing: border-box; }
html, body { margin: 0; background: #fff; color: #000; }
body { font-family: ${LETRA}; font-size: 11px; line-height: 1.35; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.cabecera { text-align: center; padding-bottom: 6px; margin-bottom: 8px; border-bottom: 1px dashed #000; }
.logo { display: block; max-width: 36mm; max-height: 18mm; margin: 0 auto 4px; object-fit: contain; }
.negocio { font-size: 13px; font-weight: 600; }
.dato-negocio { font-size: 10px; }
h1 { margin: 8px 0 2px; font-size: 12px; font-weight: 600; text-align: center; text-transform: uppercase; letter-spacing: .04em; }
h2 { margin: 10px 0 3px; font-size: 11px; font-weight: 600; }
p { margin: 0 0 4px; }
.numero { margin-bottom: 8px; text-align: center; font-family: ${MONO}; font-size: 12px; font-weight: 600; }
table { width: 100%; border-collapse: collapse; }
td, th { padding: 1px 0; vertical-align: top; text-align: left; font-weight: 400; }
.cifra { padding-left: 8px; text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.sin-corte { white-space: nowrap; }
.texto-libre { white-space: normal; overflow-wrap: anywhere; }
tr.fuerte td { font-size: 12.5px; font-weight: 600; }
tr.incluye td { padding-left: 10px; font-size: 10px; }
.dos table + table { margin-top: 4px; }
.linea { margin: 6px 0; border: 0; border-top: 1px dashed #000; }
.leyenda { margin: 8px 0 2px; text-align: center; font-size: 10px; font-weight: 600; }
.pie { margin: 2px 0; text-align: center; font-size: 9.5px; }
.anulado { margin: 6px 0; padding: 4px 6px; border: 1.5px solid #000; text-align: center; font-weight: 600; }
.clausula p { text-align: justify; }
.marca { display: flex; gap: 6px; margin: 3px 0; }
.caja { flex: none; width: 3mm; height: 3mm; margin-top: .35em; border: 1px solid #000; }
.version { font-size: 9.5px; }
.firmas { display: flex; gap: 10mm; margin-top: 28px; }
.firma { flex: 1; padding-top: 3px; border-top: 1px solid #000; text-align: center; font-size: 10px; }
.plan th { font-size: 10px; font-weight: 600; text-transform: uppercase; }
.plan td, .plan th { padding: 2px 0; border-bottom: 1px dotted #000; }
.plan .pagado { width: 24%; padding-left: 16px; }
.salto { break-before: page; }
@media (min-width: 120mm) {
  @page { margin: 16mm 18mm; }
  body { font-size: 12.5px; }
  .cabecera { display: flex; align-items: center; gap: 14px; text-align: left; border-bottom: 1px solid #000; }
  .logo { max-width: 40mm; max-height: 22mm; margin: 0; }
  .negocio { font-size: 17px; }
  .dato-negocio { font-size: 11px; }
  h1 { font-size: 15px; text-align: left; }
  h2 { font-size: 12.5px; }
  .numero { font-size: 14px; text-align: left; }
  .dos { display: grid; grid-template-columns: 1fr 1fr; column-gap: 24px; align-items: start; }
  .dos table + table { margin-top: 0; }
  .linea { border-top: 1px solid #bbb; }
  .leyenda, .anulado, .pie { text-align: left; }
  .leyenda { font-size: 11px; }
  .firma { font-size: 11px; }
}
`;

// The blank authorization form: always on a sheet.
export const ESTILO_AUTORIZACION = `${FUENTES}
@page { size: auto; margin: 18mm 16mm; }
* { box-sizing: border-box; }
html, body { margin: 0; background: #fff; color: #000; }
body { font-family: ${LETRA}; font-size: 11.5pt; line-height: 1.5; }
h1 { margin: 0 0 10pt; font-size: 15pt; font-weight: 600; }
p { margin: 0 0 8pt; text-align: justify; }
.llenar { display: flex; align-items: baseline; gap: 6pt; margin: 0 0 8pt; }
.raya { display: inline-block; width: 60mm; border-bottom: 1px solid #000; }
.marca { display: flex; gap: 8pt; margin: 0 0 5pt; }
.caja { flex: none; width: 3.5mm; height: 3.5mm; margin-top: .3em; border: 1px solid #000; }
.firmas { display: flex; gap: 20mm; margin-top: 28mm; }
.firma { flex: 1; padding-top: 3pt; border-top: 1px solid #000; text-align: center; }
.version { margin-top: 12pt; font-size: 8.5pt; color: #666; }
`;
