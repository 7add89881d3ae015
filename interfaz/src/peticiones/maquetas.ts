// The phone drawings that come with the interface: the frame and screen
// catalogues (asked once per page, again after a failure) and each screen's
// SVG text (asked once per file). Paths start at the site root, so the same
// code works in the desktop window and on a web server.
import { esObjeto } from "./errores";

interface MarcoDeTelefono {
  id: string;
  archivo: string;
  marco: { ancho: number; alto: number };
  pantalla: { x: number; y: number; ancho: number; alto: number; radio: number };
}

export interface Objetivo {
  x: number;
  y: number;
  ancho: number;
  alto: number;
}

interface PantallaDeCapa {
  capa: string;
  pantalla: string;
  archivo: string;
  objetivos: Objetivo[];
}

export interface CatalogosDeMaquetas {
  marcos: MarcoDeTelefono[];
  pantallas: PantallaDeCapa[];
}

export const RAIZ_DE_MARCOS = "/mockups/marcos/";
export const RAIZ_DE_PANTALLAS = "/mockups/pantallas/";

const numero = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const texto = (v: unknown): v is string => typeof v === "string" && v !== "";

function leerMarco(v: unknown): MarcoDeTelefono | null {
  if (!esObjeto(v) || !texto(v.id) || !texto(v.archivo) || !esObjeto(v.marco) || !esObjeto(v.pantalla)) return null;
  const { ancho, alto } = v.marco;
  const { x, y, ancho: w, alto: h, radio } = v.pantalla;
  if (![ancho, alto, x, y, w, h, radio].every(numero) || (ancho as number) <= 0 || (alto as number) <= 0) return null;
  return {
    id: v.id,
    archivo: v.archivo,
    marco: { ancho: ancho as number, alto: alto as number },
    pantalla: { x: x as number, y: y as number, ancho: w as number, alto: h as number, radio: radio as number },
  };
}

function leerObjetivo(v: unknown): Objetivo | null {
  if (!esObjeto(v) || ![v.x, v.y, v.ancho, v.alto].every(numero)) return null;
  return { x: v.x as number, y: v.y as number, ancho: v.ancho as number, alto: v.alto as number };
}

function leerPantalla(v: unknown): PantallaDeCapa | null {
  if (!esObjeto(v) || !texto(v.capa) || !texto(v.pantalla) || !texto(v.archivo)) return null;
  const objetivos = Array.isArray(v.objetivos) ? v.objetivos.map(leerObjetivo).filter((o) => o !== null) : [];
  return { capa: v.capa, pantalla: v.pantalla, archivo: v.archivo, objetivos };
}

async function pedir(ruta: string): Promise<Response> {
  const respuesta = await fetch(ruta);
  if (!respuesta.ok) throw new Error(`${ruta}: ${respuesta.status}`);
  return respuesta;
}

async function pedirCatalogos(): Promise<CatalogosDeMaquetas> {
  const [marcos, pantallas] = await Promise.all([
    pedir(`${RAIZ_DE_MARCOS}marcos.json`).then((r) => r.json() as Promise<unknown>),
    pedir(`${RAIZ_DE_PANTALLAS}pantallas.json`).then((r) => r.json() as Promise<unknown>),
  ]);
  return {
    marcos: Array.isArray(marcos) ? marcos.map(leerMarco).filter((m) => m !== null) : [],
    pantallas: esObjeto(pantallas) && Array.isArray(pantallas.pantallas) ? pantallas.pantallas.map(leerPantalla).filter((p) => p !== null) : [],
  };
}

let catalogos: Promise<CatalogosDeMaquetas> | null = null;
let cargados: CatalogosDeMaquetas | null = null;

// The catalogues once they are in, so a new viewer draws at once.
export const catalogosCargados = () => cargados;

export function cargarCatalogos(): Promise<CatalogosDeMaquetas> {
  if (catalogos === null) {
    const pedido = pedirCatalogos();
    catalogos = pedido;
    pedido.then((c) => {
      cargados = c;
    }, () => {});
    // A failure is not kept: the next viewer asks again.
    pedido.catch(() => {
      if (catalogos === pedido) catalogos = null;
    });
  }
  return catalogos;
}

const pantallas = new Map<string, Promise<string>>();
const textos = new Map<string, string>();

export const pantallaCargada = (archivo: string) => textos.get(archivo) ?? null;

// The SVG text of a screen, by its `archivo` in the catalogue.
export function cargarPantalla(archivo: string): Promise<string> {
  let pedido = pantallas.get(archivo);
  if (pedido === undefined) {
    pedido = pedir(`${RAIZ_DE_PANTALLAS}${archivo}`).then(async (r) => {
      const texto = await r.text();
      textos.set(archivo, texto);
      return texto;
    });
    pantallas.set(archivo, pedido);
    pedido.catch(() => pantallas.delete(archivo));
  }
  return pedido;
}
