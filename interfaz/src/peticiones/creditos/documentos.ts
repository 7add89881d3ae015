// The data of the printed receipt and contract, as their routes answer it.
// Every member has a default, so a document always prints whole.
import { esObjeto } from "../errores";
import { lista, monto, montoONulo, numero, numeroONulo, objeto, texto, textoLleno, type Objeto } from "../lectura";
import { leerCuotaDelPlan, type CuotaDelPlan } from "./planes";
import { leerAnulacion, type Anulacion } from "./registros";

export interface NegocioDelDocumento {
  nombre: string;
  direccion: string | null;
  telefono: string | null;
  documentoFiscal: string | null;
  logo: string | null;
  pais: string;
  moneda: string;
}

interface AplicadoACuota {
  cuota: number;
  capital: number;
  recargo: number;
}

export interface DatosRecibo {
  negocio: NegocioDelDocumento;
  pago: {
    recibo: string;
    fecha: string;
    monto: number;
    metodo: string;
    referencia: string | null;
    registradoPor: string | null;
    anulado: Anulacion | null;
  };
  cliente: { nombre: string; documento: string | null };
  credito: { codigo: string; articulo: string; numeroCuotas: number };
  foto: {
    aplicado: AplicadoACuota[];
    saldoAntes: number;
    saldoDespues: number;
    cuotasPagadas: number;
    proximoVence: string | null;
    proximoMonto: number | null;
  };
  leyenda: string;
}

export interface DatosContrato {
  negocio: NegocioDelDocumento;
  cliente: { nombre: string; documento: string | null; telefono: string | null; direccion: string | null };
  credito: {
    codigo: string;
    fechaVenta: string;
    articulo: string;
    precio: number;
    prima: number;
    primaMetodo: string | null;
    financiado: number;
    cargoFinanciamiento: number;
    tasaBp: number | null;
    total: number;
    numeroCuotas: number;
    frecuencia: string;
    primerVencimiento: string;
    mora: { tipo: string; valor: number };
    diasGracia: number;
  };
  cuotas: CuotaDelPlan[];
  clausula: { titulo: string; texto: string; version: string };
}

export const LEYENDA_DE_PAGO = "Comprobante de pago. No es factura.";
const TITULO_DE_CLAUSULA = "Autorización de administración del equipo financiado";

function leerNegocioDelDocumento(valor: unknown): NegocioDelDocumento {
  const n = objeto(valor);
  return {
    nombre: texto(n.nombre),
    direccion: textoLleno(n.direccion),
    telefono: textoLleno(n.telefono),
    documentoFiscal: textoLleno(n.documentoFiscal),
    logo: textoLleno(n.logo),
    pais: texto(n.pais, "HN"),
    moneda: texto(n.moneda),
  };
}

function leerAplicado(valor: unknown): AplicadoACuota | null {
  if (!esObjeto(valor)) return null;
  return { cuota: numero(valor.cuota), capital: monto(valor.capital), recargo: monto(valor.recargo) };
}

const nombreDe = (valor: unknown): string | null => (esObjeto(valor) ? textoLleno(valor.nombre) : null);

export function leerDatosRecibo(valor: unknown): DatosRecibo {
  const r = objeto(valor);
  const pago = objeto(r.pago);
  const cliente = objeto(r.cliente);
  const credito = objeto(r.credito);
  const foto = objeto(r.foto);
  return {
    negocio: leerNegocioDelDocumento(r.negocio),
    pago: {
      recibo: texto(pago.recibo),
      fecha: texto(pago.fecha),
      monto: monto(pago.monto),
      metodo: texto(pago.metodo),
      referencia: textoLleno(pago.referencia),
      registradoPor: nombreDe(pago.registradoPor),
      anulado: leerAnulacion(pago.anulado),
    },
    cliente: { nombre: texto(cliente.nombre), documento: textoLleno(cliente.documento) },
    credito: { codigo: texto(credito.codigo), articulo: texto(credito.articulo), numeroCuotas: numero(credito.numeroCuotas) },
    foto: {
      aplicado: lista(foto.aplicado, leerAplicado),
      saldoAntes: monto(foto.saldoAntes),
      saldoDespues: monto(foto.saldoDespues),
      cuotasPagadas: numero(foto.cuotasPagadas),
      proximoVence: textoLleno(foto.proximoVence),
      proximoMonto: montoONulo(foto.proximoMonto),
    },
    leyenda: textoLleno(r.leyenda) ?? LEYENDA_DE_PAGO,
  };
}

function leerCreditoDelContrato(c: Objeto): DatosContrato["credito"] {
  const precio = monto(c.precio);
  const prima = monto(c.prima);
  const mora = objeto(c.mora);
  return {
    codigo: texto(c.codigo),
    fechaVenta: texto(c.fechaVenta),
    articulo: texto(c.articulo),
    precio,
    prima,
    primaMetodo: textoLleno(c.primaMetodo),
    financiado: monto(c.financiado, precio - prima),
    cargoFinanciamiento: monto(c.cargoFinanciamiento),
    tasaBp: numeroONulo(c.tasaBp),
    total: monto(c.total),
    numeroCuotas: numero(c.numeroCuotas),
    frecuencia: texto(c.frecuencia),
    primerVencimiento: texto(c.primerVencimiento),
    mora: { tipo: texto(mora.tipo, "NINGUNO"), valor: monto(mora.valor) },
    diasGracia: numero(c.diasGracia),
  };
}

export function leerDatosContrato(valor: unknown): DatosContrato {
  const d = objeto(valor);
  const cliente = objeto(d.cliente);
  const clausula = objeto(d.clausula);
  const cuotas = lista(d.cuotas, leerCuotaDelPlan);
  const credito = leerCreditoDelContrato(objeto(d.credito));
  // The first due date, when the credit does not say it, is the plan's first row.
  if (credito.primerVencimiento === "") credito.primerVencimiento = cuotas[0]?.vence ?? "";
  return {
    negocio: leerNegocioDelDocumento(d.negocio),
    cliente: {
      nombre: texto(cliente.nombre),
      documento: textoLleno(cliente.documento),
      telefono: textoLleno(cliente.telefono),
      direccion: textoLleno(cliente.direccion),
    },
    credito,
    cuotas,
    clausula: {
      titulo: textoLleno(clausula.titulo) ?? TITULO_DE_CLAUSULA,
      texto: texto(clausula.texto),
      version: texto(clausula.version),
    },
  };
}
