// The business record as the interface holds it: every member read from the
// back end's object with a default, the lock-screen brand and the collection
// policy included.
import { esObjeto } from "../errores";
import { perfilMonetario } from "../paises";

export interface TelefonoDeMarca {
  numero: string;
  etiqueta?: string;
}

export interface MarcaDeBloqueo {
  nombreVisible: string;
  colorPrimario: string;
  colorAcento: string;
  colorFondo: string;
  telefonos: TelefonoDeMarca[];
  whatsapp?: string;
  mensajeBloqueo?: string;
  mensajePago?: string;
  mostrarMonto: boolean;
}

export type TipoDeMora = "FIJO" | "PORCENTAJE" | "NINGUNO";

export interface PoliticaDeCobranza {
  diasGracia: number;
  mora: { tipo: TipoDeMora; valor: number };
  diasPorVencer: number;
  bloqueoAutomatico: { activo: boolean; diasDeAtraso: number };
  desbloquearAlPagar: boolean;
  recordatorios: { activo: boolean; diasAntes: number[] };
  horaEvaluacion: number;
  maxDiasPromesa: number;
}

export interface Negocio {
  id: string;
  nombre: string;
  pais: string;
  moneda: string;
  monedaCambiable: boolean;
  decimales: number;
  zonaHoraria: string;
  telefono: string | null;
  direccion: string | null;
  documentoFiscal: string | null;
  correoVerificado: boolean;
  puedeDarDeAlta: boolean;
  marca: MarcaDeBloqueo;
  cobranza: PoliticaDeCobranza;
  tieneLogo: boolean;
  hoy: string;
  // This computer's instant when `hoy` was read (null without it): the day
  // turns from there at the business's midnight.
  hoyLeidoEn: number | null;
}

type Objeto = Record<string, unknown>;

// A text whose trim is not empty; it is kept as it came, untrimmed.
export function textoNoVacio(valor: unknown): string | undefined {
  return typeof valor === "string" && valor.trim() !== "" ? valor : undefined;
}

const numero = (valor: unknown, otro: number): number =>
  typeof valor === "number" && Number.isFinite(valor) ? valor : otro;
const booleano = (valor: unknown, otro: boolean): boolean => (typeof valor === "boolean" ? valor : otro);
const objeto = (valor: unknown): Objeto => (esObjeto(valor) ? valor : {});

export function marcaPorDefecto(nombre: string): MarcaDeBloqueo {
  return {
    // By characters, so a letter outside the basic plane is never cut in half.
    nombreVisible: Array.from(nombre).slice(0, 40).join(""),
    colorPrimario: "#12161C",
    colorAcento: "#2450C8",
    colorFondo: "#F6F7F9",
    telefonos: [],
    mostrarMonto: false,
  };
}

function leerTelefonosDeMarca(valor: unknown): TelefonoDeMarca[] {
  if (!Array.isArray(valor)) return [];
  return valor
    .filter((t): t is Objeto => esObjeto(t) && typeof t.numero === "string")
    .slice(0, 3)
    .map((t) => {
      const etiqueta = textoNoVacio(t.etiqueta);
      return etiqueta === undefined ? { numero: t.numero as string } : { numero: t.numero as string, etiqueta };
    });
}

export function leerMarca(valor: unknown, nombreNegocio: string): MarcaDeBloqueo {
  const base = marcaPorDefecto(nombreNegocio);
  if (!esObjeto(valor)) return base;
  const marca: MarcaDeBloqueo = {
    nombreVisible: textoNoVacio(valor.nombreVisible) ?? base.nombreVisible,
    colorPrimario: textoNoVacio(valor.colorPrimario) ?? base.colorPrimario,
    colorAcento: textoNoVacio(valor.colorAcento) ?? base.colorAcento,
    colorFondo: textoNoVacio(valor.colorFondo) ?? base.colorFondo,
    telefonos: leerTelefonosDeMarca(valor.telefonos),
    mostrarMonto: booleano(valor.mostrarMonto, false),
  };
  for (const clave of ["whatsapp", "mensajeBloqueo", "mensajePago"] as const) {
    const texto = textoNoVacio(valor[clave]);
    if (texto !== undefined) marca[clave] = texto;
  }
  return marca;
}

const TIPOS_DE_MORA: readonly string[] = ["FIJO", "PORCENTAJE", "NINGUNO"];

export function leerCobranza(valor: unknown): PoliticaDeCobranza {
  const p = objeto(valor);
  const mora = objeto(p.mora);
  const bloqueo = objeto(p.bloqueoAutomatico);
  const recordatorios = objeto(p.recordatorios);
  return {
    diasGracia: numero(p.diasGracia, 2),
    mora: {
      tipo: TIPOS_DE_MORA.includes(mora.tipo as string) ? (mora.tipo as TipoDeMora) : "NINGUNO",
      valor: numero(mora.valor, 0),
    },
    diasPorVencer: numero(p.diasPorVencer, 3),
    bloqueoAutomatico: { activo: booleano(bloqueo.activo, false), diasDeAtraso: numero(bloqueo.diasDeAtraso, 3) },
    desbloquearAlPagar: booleano(p.desbloquearAlPagar, true),
    recordatorios: {
      activo: booleano(recordatorios.activo, false),
      diasAntes: Array.isArray(recordatorios.diasAntes)
        ? recordatorios.diasAntes.filter((d): d is number => typeof d === "number" && Number.isFinite(d))
        : [1, 0],
    },
    horaEvaluacion: numero(p.horaEvaluacion, 8),
    // A negative count would refuse every promise, even one for today.
    maxDiasPromesa: Math.max(0, numero(p.maxDiasPromesa, 7)),
  };
}

export function leerNegocio(valor: unknown, ahora: number = Date.now()): Negocio {
  const n = objeto(valor);
  const textoPais = textoNoVacio(n.pais);
  const pais = perfilMonetario(textoPais ?? "HN");
  const nombre = textoNoVacio(n.nombre) ?? "Tu negocio";
  return {
    id: textoNoVacio(n.id) ?? "",
    nombre,
    pais: pais.codigo,
    moneda: textoNoVacio(n.moneda) ?? pais.moneda,
    monedaCambiable: n.monedaCambiable === true,
    decimales: numero(n.decimales, pais.decimales),
    zonaHoraria: textoNoVacio(n.zonaHoraria) ?? pais.zonaHoraria,
    telefono: textoNoVacio(n.telefono) ?? null,
    direccion: textoNoVacio(n.direccion) ?? null,
    documentoFiscal: textoNoVacio(n.documentoFiscal) ?? null,
    correoVerificado: booleano(n.correoVerificado, false),
    puedeDarDeAlta: booleano(n.puedeDarDeAlta, false),
    marca: leerMarca(n.marca, nombre),
    cobranza: leerCobranza(n.cobranza),
    tieneLogo: booleano(n.tieneLogo, false),
    hoy: textoNoVacio(n.hoy) ?? "",
    hoyLeidoEn: textoNoVacio(n.hoy) === undefined ? null : ahora,
  };
}
