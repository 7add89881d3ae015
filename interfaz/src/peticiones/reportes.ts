// The back end's report routes: the portfolio summary, a day's agenda, the
// cash of a period, the CSV exports (saved through the host in the window,
// downloaded by the browser otherwise), and the business's users as the
// cash report names its collectors.
import { invocarComando, pedirApi, urlEnNavegador } from "./api";
import { leerAgenda, type Agenda } from "./creditos/planes";
import { ErrorApi, avisarError, errorDeRespuesta, esObjeto } from "./errores";
import { esEscritorio } from "./host";
import { lista, monto, numero, objeto, texto, textoLleno, type Objeto } from "./lectura";
import { conConsulta } from "./rutas";

export interface TramoDeAntiguedad {
  tramo: string;
  creditos: number;
  monto: number;
}

interface Resumen {
  cartera: { porCobrar: number; creditosActivos: number; vencido: number; clientesEnMora: number; enMoraPct: number };
  cobrado: { hoy: number; semana: number; mes: number };
  antiguedad: TramoDeAntiguedad[];
  proyeccion: { proximos7: number; proximos30: number };
  hoy: string;
}

export interface Persona {
  id: string;
  nombre: string;
}

export interface PagoDeCaja {
  id: string;
  recibo: string;
  fecha: string;
  registradoAt: string;
  cliente: { nombre: string };
  creditoId: string | null;
  creditoCodigo: string;
  metodo: string;
  registradoPor: Persona;
  monto: number;
  anulado: boolean;
}

interface Conteo {
  cantidad: number;
  monto: number;
}

export interface Caja {
  desde: string;
  hasta: string;
  total: number;
  porMetodo: ({ metodo: string } & Conteo)[];
  porUsuario: ({ usuario: Persona } & Conteo)[];
  primas: Conteo;
  anulaciones: Conteo;
  pagos: PagoDeCaja[];
}

export type TipoDeExportacion = "creditos" | "pagos";

const conteo = (valor: unknown): Conteo => {
  const c = objeto(valor);
  return { cantidad: numero(c.cantidad), monto: monto(c.monto) };
};
const persona = (valor: unknown): Persona => {
  const p = objeto(valor);
  return { id: texto(p.id), nombre: texto(p.nombre) };
};

function leerTramo(valor: unknown): TramoDeAntiguedad | null {
  if (!esObjeto(valor) || typeof valor.tramo !== "string") return null;
  return { tramo: valor.tramo, creditos: numero(valor.creditos), monto: monto(valor.monto) };
}

function leerResumen(valor: unknown): Resumen {
  const r = objeto(valor);
  const cartera = objeto(r.cartera);
  const cobrado = objeto(r.cobrado);
  const proyeccion = objeto(r.proyeccion);
  return {
    cartera: {
      porCobrar: monto(cartera.porCobrar),
      creditosActivos: numero(cartera.creditosActivos),
      vencido: monto(cartera.vencido),
      clientesEnMora: numero(cartera.clientesEnMora),
      enMoraPct: numero(cartera.enMoraPct, Number.NaN),
    },
    cobrado: { hoy: monto(cobrado.hoy), semana: monto(cobrado.semana), mes: monto(cobrado.mes) },
    antiguedad: lista(r.antiguedad, leerTramo),
    proyeccion: { proximos7: monto(proyeccion.proximos7), proximos30: monto(proyeccion.proximos30) },
    hoy: texto(r.hoy),
  };
}

function leerPagoDeCaja(valor: unknown): PagoDeCaja | null {
  if (!esObjeto(valor)) return null;
  const p: Objeto = valor;
  return {
    id: texto(p.id),
    recibo: texto(p.recibo),
    fecha: texto(p.fecha),
    registradoAt: texto(p.registradoAt),
    cliente: { nombre: texto(objeto(p.cliente).nombre) },
    creditoId: textoLleno(p.creditoId),
    creditoCodigo: texto(p.creditoCodigo),
    metodo: texto(p.metodo),
    registradoPor: persona(p.registradoPor),
    monto: monto(p.monto),
    // Either a flag or the annulment's record.
    anulado: p.anulado === true || esObjeto(p.anulado),
  };
}

export function leerCaja(valor: unknown): Caja {
  const c = objeto(valor);
  return {
    desde: texto(c.desde),
    hasta: texto(c.hasta),
    total: monto(c.total),
    porMetodo: lista(c.porMetodo, (m) => (esObjeto(m) ? { metodo: texto(m.metodo), ...conteo(m) } : null)),
    porUsuario: lista(c.porUsuario, (u) => (esObjeto(u) ? { usuario: persona(u.usuario), ...conteo(u) } : null)),
    primas: conteo(c.primas),
    anulaciones: conteo(c.anulaciones),
    pagos: lista(c.pagos, leerPagoDeCaja),
  };
}

export async function traerResumen(): Promise<Resumen> {
  return leerResumen(await pedirApi("/api/reportes/resumen"));
}

export async function traerAgenda(fecha?: string): Promise<Agenda> {
  const agenda = leerAgenda(await pedirApi(conConsulta("/api/reportes/agenda", { fecha })));
  return agenda.fecha === "" ? { ...agenda, fecha: fecha ?? "" } : agenda;
}

export async function traerCaja(desde: string, hasta: string, usuarioId?: string): Promise<Caja> {
  return leerCaja(await pedirApi(conConsulta("/api/reportes/caja", { desde, hasta, usuarioId })));
}

// The business's people as the cash report names them: the name, else the e-mail.
export async function listarPersonas(): Promise<Persona[]> {
  const r = await pedirApi("/api/usuarios");
  const items = Array.isArray(r) ? r : objeto(r).items;
  return lista(items, (u) =>
    esObjeto(u) && typeof u.id === "string" && u.id !== "" ? { id: u.id, nombre: textoLleno(u.nombre) ?? texto(u.correo) } : null,
  );
}

export function rutaDeExportacion(tipo: TipoDeExportacion, periodo?: { desde: string; hasta: string }): string {
  return conConsulta("/api/reportes/exportar", tipo === "pagos" ? { tipo, desde: periodo?.desde, hasta: periodo?.hasta } : { tipo });
}

const LIMITE_DE_EXPORTACION_MS = 120_000;
const VIDA_DEL_ENLACE_MS = 10_000;

// The file is saved by the host into Downloads (its path is answered), or
// handed to the browser's own downloads (null).
export async function bajarExportacion(ruta: string, nombre: string): Promise<string | null> {
  if (esEscritorio()) return invocarComando<string>("exportar_a_descargas", { ruta, nombre });
  const corte = new AbortController();
  const reloj = setTimeout(() => corte.abort(), LIMITE_DE_EXPORTACION_MS);
  let respuesta: Response;
  let contenido: Blob;
  try {
    respuesta = await fetch(urlEnNavegador(ruta), { credentials: "include", headers: { "X-Morvasta": "1" }, signal: corte.signal });
    if (!respuesta.ok) {
      const error = errorDeRespuesta(respuesta.status, await respuesta.text());
      avisarError(error);
      throw error;
    }
    contenido = await respuesta.blob();
  } catch (falla) {
    if (falla instanceof ErrorApi) throw falla;
    throw new ErrorApi({ tipo: "sin-conexion" });
  } finally {
    clearTimeout(reloj);
  }
  const direccion = URL.createObjectURL(contenido);
  const enlace = document.createElement("a");
  enlace.href = direccion;
  enlace.download = nombre;
  enlace.hidden = true;
  document.body.append(enlace);
  enlace.click();
  enlace.remove();
  setTimeout(() => URL.revokeObjectURL(direccion), VIDA_DEL_ENLACE_MS);
  return null;
}
