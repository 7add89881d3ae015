// The street plan the back end draws around a device's last position, kept
// per device for the page's life (emptied on sign-out and business switch,
// since it belongs to the business).
import { pedirApi } from "../api";
import { ErrorApi } from "../errores";
import { numero, objeto, texto } from "../lectura";
import { segmento } from "../rutas";
import { leerInstante } from "./equipo";

export interface PlanoDeUbicacion {
  imagen: string;
  ancho: number;
  alto: number;
  zoom: number;
  radioPx: number;
  latitud: number;
  longitud: number;
  precisionM: number;
  tomadaEn: number | null;
}

export const PLANOS_GUARDADOS = 20;

// A Map keeps insertion order: the first key is the one stored longest ago.
const planos = new Map<string, PlanoDeUbicacion>();

function leerPlano(valor: unknown): PlanoDeUbicacion {
  const p = objeto(valor);
  return {
    imagen: texto(p.imagen),
    ancho: numero(p.ancho),
    alto: numero(p.alto),
    zoom: numero(p.zoom),
    radioPx: numero(p.radioPx),
    latitud: numero(p.lat),
    longitud: numero(p.lon),
    precisionM: numero(p.precisionM),
    tomadaEn: leerInstante(p.tomadaEn),
  };
}

function guardar(id: string, plano: PlanoDeUbicacion): void {
  planos.delete(id);
  planos.set(id, plano);
  while (planos.size > PLANOS_GUARDADOS) planos.delete(planos.keys().next().value!);
}

// The plan of the position taken at `cuando`; null when the back end has none.
export async function traerPlano(id: string, cuando: number): Promise<PlanoDeUbicacion | null> {
  const guardado = planos.get(id);
  if (guardado !== undefined && guardado.tomadaEn === cuando) return guardado;
  let respuesta: unknown;
  try {
    respuesta = await pedirApi(`/api/devices/${segmento(id)}/mapa`);
  } catch (falla) {
    if (falla instanceof ErrorApi && falla.estadoHttp === 404) return null;
    throw falla;
  }
  const plano = leerPlano(respuesta);
  guardar(id, plano);
  return plano;
}

export function vaciarPlanos(): void {
  planos.clear();
}
