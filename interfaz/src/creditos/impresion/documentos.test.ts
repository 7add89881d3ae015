// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { clausulaDeConsentimiento } from "../../peticiones/consentimiento";
import { leerDatosContrato, leerDatosRecibo } from "../../peticiones/creditos/documentos";
import { paginaAutorizacion } from "./autorizacion";
import { paginaContrato } from "./contrato";
import { escaparHtml } from "./escaparHtml";
import { paginaRecibo } from "./recibo";

const LOGO = "data:image/png;base64,iVBORw0KGgo=";
const leer = (html: string) => new DOMParser().parseFromString(html, "text/html");
const textos = (doc: ParentNode, selector: string) => Array.from(doc.querySelectorAll(selector), (e) => e.textContent);
const filas = (tabla: Element) => Array.from(tabla.querySelectorAll("tr"), (f) => Array.from(f.children, (c) => c.textContent));

it.each<[unknown, string]>([
  [`<b>Ana</b> & "Luis" 'O'`, "&lt;b&gt;Ana&lt;/b&gt; &amp; &quot;Luis&quot; &#39;O&#39;"],
  [null, ""],
  [undefined, ""],
  [12, "12"],
  ["&amp;", "&amp;amp;"],
])("escaparHtml(%j)", (valor, esperado) => {
  expect(escaparHtml(valor)).toBe(esperado);
});

const NEGOCIO = {
  nombre: "Celulares <La Esperanza>",
  direccion: "Barrio Abajo, 3 c. al sur",
  telefono: "2222-3333",
  documentoFiscal: "RTN 0801-1990-12345",
  pais: "HN",
  moneda: "HNL",
};

describe("el recibo", () => {
  const RECIBO = {
    negocio: NEGOCIO,
    pago: { recibo: "000123", fecha: "2026-03-05", monto: 25000, metodo: "TRANSFERENCIA", referencia: "BAC-77", registradoPor: { nombre: "Marta" }, anulado: null },
    cliente: { nombre: `<img src=x onerror="alert(1)">Ana`, documento: "0801-1990-00001" },
    credito: { codigo: "C-0012", articulo: "Samsung A15", numeroCuotas: 12 },
    foto: {
      aplicado: [
        { cuota: 3, capital: 0, recargo: 5000 },
        { cuota: 4, capital: 20000, recargo: 0 },
        { cuota: 5, capital: 0, recargo: 0 },
      ],
      saldoAntes: 145000,
      saldoDespues: 120000,
      cuotasPagadas: 4,
      proximoVence: "2026-04-05",
      proximoMonto: 20000,
    },
  };

  it("entero, en su orden, y un nombre con etiquetas se imprime como texto", () => {
    const doc = leer(paginaRecibo(leerDatosRecibo(RECIBO), LOGO));
    expect(doc.title).toBe("Recibo 000123");
    expect(doc.querySelectorAll("img")).toHaveLength(1);
    expect(doc.querySelector("img")!.getAttribute("src")).toBe(LOGO);
    expect(doc.querySelector("[onerror]")).toBeNull();
    expect(textos(doc, ".negocio, .dato-negocio")).toStrictEqual([
      "Celulares <La Esperanza>",
      "Barrio Abajo, 3 c. al sur",
      "Tel. 2222-3333",
      "RTN 0801-1990-12345",
    ]);
    expect(textos(doc, "h1, .numero")).toStrictEqual(["Recibo de pago", "000123"]);
    const [datos, pago, aplicado, saldos] = Array.from(doc.querySelectorAll("table"));
    expect(filas(datos!)).toStrictEqual([
      ["Fecha", "5 mar 2026"],
      ["Cliente", `<img src=x onerror="alert(1)">Ana`],
      ["Documento", "0801-1990-00001"],
      ["Crédito", "C-0012"],
      ["Artículo", "Samsung A15"],
    ]);
    expect(filas(pago!)).toStrictEqual([
      ["Forma de pago", "Transferencia"],
      ["Referencia", "BAC-77"],
      ["Atendió", "Marta"],
      ["Cuotas pagadas", "4 de 12"],
    ]);
    // An instalment paid only in late fees still gets its line.
    expect(filas(aplicado!)).toStrictEqual([
      ["Cuota 3", "L\u00a050.00"],
      ["incluye recargo L\u00a050.00"],
      ["Cuota 4", "L\u00a0200.00"],
      ["Total pagado", "L\u00a0250.00"],
    ]);
    expect(filas(saldos!)).toStrictEqual([
      ["Saldo anterior", "L\u00a01,450.00"],
      ["Saldo pendiente", "L\u00a01,200.00"],
      ["Próxima cuota 5 abr 2026", "L\u00a0200.00"],
    ]);
    expect(textos(doc, ".leyenda, .pie")).toStrictEqual(["Comprobante de pago. No es factura.", "Gracias por tu pago."]);
    expect(doc.querySelector(".anulado")).toBeNull();
  });

  it("anulado, sin lo que no se sabe, y el último pago sin próxima cuota", () => {
    const datos = leerDatosRecibo({
      ...RECIBO,
      negocio: { nombre: "Tienda", pais: "SV", moneda: "USD", telefono: " " },
      pago: { recibo: "9", fecha: "2026-03-05", monto: 100, metodo: "CRIPTO", anulado: { en: "2026-03-06T15:00:00Z", motivo: "se anotó <dos> veces" } },
      cliente: { nombre: "Luis" },
      foto: { ...RECIBO.foto, saldoDespues: 0 },
      leyenda: "Gracias & hasta pronto",
    });
    const doc = leer(paginaRecibo(datos, null));
    expect(doc.querySelector("img")).toBeNull();
    expect(textos(doc, ".dato-negocio")).toStrictEqual([]);
    expect(doc.querySelector(".anulado")!.textContent).toBe("ANULADO el 6 mar 2026: se anotó <dos> veces");
    const [datosTabla, pago, , saldos] = Array.from(doc.querySelectorAll("table"));
    expect(filas(datosTabla!).map(([e]) => e)).toStrictEqual(["Fecha", "Cliente", "Crédito", "Artículo"]);
    expect(filas(pago!)).toStrictEqual([["Forma de pago", "CRIPTO"], ["Cuotas pagadas", "4 de 12"]]);
    expect(filas(saldos!)).toStrictEqual([["Saldo anterior", "$1,450.00"], ["Saldo pendiente", "$0.00"]]);
    expect(doc.querySelector(".leyenda")!.textContent).toBe("Gracias & hasta pronto");
  });
});

describe("el contrato", () => {
  const CONTRATO = {
    negocio: NEGOCIO,
    cliente: { nombre: "Ana López", documento: "0801-1990-00001", telefono: "9999-8888", direccion: "Col. Kennedy" },
    credito: {
      codigo: "C-0012",
      fechaVenta: "2026-03-05",
      articulo: "Samsung A15",
      precio: 600000,
      prima: 100000,
      primaMetodo: "EFECTIVO",
      cargoFinanciamiento: 25000,
      tasaBp: 500,
      total: 525000,
      numeroCuotas: 3,
      frecuencia: "QUINCENAL",
      mora: { tipo: "FIJO", valor: 5000 },
      diasGracia: 2,
    },
    cuotas: [
      { numero: 1, vence: "2026-03-20", monto: 175000 },
      { numero: 2, vence: "2026-04-04", monto: 175000 },
      { numero: 3, vence: "2026-04-19", monto: 175000 },
    ],
    clausula: { titulo: "Autorización <de> administración", texto: "Primero <script>alert(1)</script>.\n\nSegundo & último.", version: "2026-09-27" },
  };

  it("con prima: contrato, plan y comprobante, cada uno en su hoja", () => {
    const doc = leer(paginaContrato(leerDatosContrato(CONTRATO), LOGO));
    expect(doc.title).toBe("Contrato C-0012");
    const secciones = Array.from(doc.querySelectorAll("section.documento"));
    expect(secciones.map((s) => s.querySelector("h1")!.textContent)).toStrictEqual([
      "Contrato de venta al crédito",
      "Plan de pagos",
      "Comprobante de prima",
    ]);
    expect(secciones.map((s) => s.classList.contains("salto"))).toStrictEqual([false, true, true]);
    expect(doc.querySelectorAll("script")).toHaveLength(0);
    const [contrato, plan, prima] = secciones;
    const [partes, montos] = Array.from(contrato!.querySelectorAll("table"));
    expect(filas(partes!)).toStrictEqual([
      ["Fecha de venta", "5 mar 2026"],
      ["Cliente", "Ana López"],
      ["Documento", "0801-1990-00001"],
      ["Teléfono", "9999-8888"],
      ["Dirección", "Col. Kennedy"],
    ]);
    expect(filas(montos!)).toStrictEqual([
      ["Artículo", "Samsung A15"],
      ["Precio", "L\u00a06,000.00"],
      ["Prima", "L\u00a01,000.00"],
      ["Financiado", "L\u00a05,000.00"],
      ["Cargo por financiamiento", "L\u00a0250.00 (5 %)"],
      ["Total a pagar en cuotas", "L\u00a05,250.00"],
    ]);
    expect(textos(contrato!, ".forma-de-pago p")).toStrictEqual([
      "3 cuotas quincenales, la primera el 20 mar 2026. El detalle de cada cuota va en el plan de pagos adjunto.",
      "Recargo por atraso: L\u00a050.00 por cuota atrasada. Se cobra una sola vez por cuota, a partir del día 3 después de su vencimiento.",
    ]);
    expect(textos(contrato!, ".clausula h2, .clausula p:not(.version)")).toStrictEqual([
      "Autorización <de> administración",
      "Primero <script>alert(1)</script>.",
      "Segundo & último.",
    ]);
    expect(textos(contrato!, ".marca")).toStrictEqual([
      "Autorizo la restricción del equipo por falta de pago.",
      "Autorizo además la consulta de la ubicación del equipo.",
    ]);
    expect(contrato!.querySelector(".version")!.textContent).toBe("Versión de la cláusula: 2026-09-27");
    expect(textos(contrato!, ".firma")).toStrictEqual(["Firma del cliente", "Por Celulares <La Esperanza>"]);
    expect(plan!.querySelector(".numero")!.textContent).toBe("C-0012 · Ana López");
    expect(filas(plan!.querySelector("table")!)).toStrictEqual([
      ["Cuota", "Vence", "Monto", "Pagado"],
      ["1", "20 mar 2026", "L\u00a01,750.00", ""],
      ["2", "4 abr 2026", "L\u00a01,750.00", ""],
      ["3", "19 abr 2026", "L\u00a01,750.00", ""],
      ["Total", "L\u00a05,250.00", ""],
    ]);
    expect(filas(prima!.querySelector("table")!)).toStrictEqual([
      ["Fecha", "5 mar 2026"],
      ["Cliente", "Ana López"],
      ["Artículo", "Samsung A15"],
      ["Forma de pago", "Efectivo"],
      ["Prima recibida", "L\u00a01,000.00"],
    ]);
    expect(prima!.querySelector(".leyenda")!.textContent).toBe("Comprobante de pago. No es factura.");
  });

  it("sin prima ni recargo ni tasa: dos documentos y sin la línea del recargo", () => {
    const datos = leerDatosContrato({
      ...CONTRATO,
      cliente: { nombre: "Luis" },
      credito: { ...CONTRATO.credito, prima: 0, tasaBp: null, mora: { tipo: "NINGUNO", valor: 0 }, frecuencia: "ANUAL" },
    });
    const doc = leer(paginaContrato(datos, null));
    expect(doc.querySelectorAll("section.documento")).toHaveLength(2);
    expect(textos(doc, ".forma-de-pago p")).toStrictEqual([
      "3 cuotas mensuales, la primera el 20 mar 2026. El detalle de cada cuota va en el plan de pagos adjunto.",
    ]);
    const montos = filas(doc.querySelectorAll("section")[0]!.querySelectorAll("table")[1]!);
    expect(montos[4]).toStrictEqual(["Cargo por financiamiento", "L\u00a0250.00"]);
    expect(filas(doc.querySelector("section")!.querySelector("table")!).map(([e]) => e)).toStrictEqual(["Fecha de venta", "Cliente"]);
  });
});

describe("la autorización en blanco", () => {
  it("con el negocio, las líneas a mano, la cláusula vigente, las casillas y las firmas", () => {
    const doc = leer(paginaAutorizacion({ nombre: "Tienda <B>", documentoFiscal: "RTN 1", telefono: "2222-3333" }, clausulaDeConsentimiento));
    expect(doc.title).toBe("Autorización de administración del equipo financiado");
    expect(doc.querySelector("h1")!.textContent).toBe("Autorización de administración del equipo financiado");
    expect(doc.querySelector("strong")!.textContent).toBe("Tienda <B>");
    expect(doc.querySelector("p")!.textContent).toBe("EL NEGOCIO: Tienda <B> · RTN 1 · 2222-3333");
    expect(textos(doc, ".llenar")).toStrictEqual(["EL CLIENTE:", "Documento:", "Equipo (marca, modelo y serie):"]);
    expect(doc.querySelectorAll("p")).toHaveLength(7);
    expect(textos(doc, ".marca")).toHaveLength(2);
    expect(textos(doc, ".firma")).toStrictEqual(["Firma del cliente", "Por Tienda <B>"]);
    expect(doc.querySelector(".version")!.textContent).toBe("Versión 2026-09-27");
  });

  it("sin documento ni teléfono, solo el nombre", () => {
    const doc = leer(paginaAutorizacion({ nombre: "Tienda", documentoFiscal: null, telefono: " " }, clausulaDeConsentimiento));
    expect(doc.querySelector("p")!.textContent).toBe("EL NEGOCIO: Tienda");
  });
});
