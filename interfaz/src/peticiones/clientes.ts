// The back end's client routes and the client record as the interface holds
// it: a text counts only when it is not blank, and at most three references.
import { pedirApi } from "./api";
import { leerCreditos, type Credito } from "./creditos/registros";
import { ErrorApi, esObjeto } from "./errores";
import { objeto, texto, textoLleno } from "./lectura";
import { conConsulta, segmento } from "./rutas";

interface ReferenciaDeCliente {
  nombre: string;
  telefono: string;
  relacion: string | null;
}

export interface Cliente {
  id: string;
  nombre: string;
  documento: string | null;
  telefono: string | null;
  telefono2: string | null;
  correo: string | null;
  direccion: string | null;
  referencias: ReferenciaDeCliente[];
  notas: string | null;
  createdAt: string | null;
  updatedAt: string | null;
}

// What a new or edited client sends: the record's own members, empty texts as null.
export type CuerpoCliente = Omit<Cliente, "id" | "createdAt" | "updatedAt">;

export const MAXIMO_REFERENCIAS = 3;

function leerReferencias(valor: unknown): ReferenciaDeCliente[] {
  if (!Array.isArray(valor)) return [];
  return valor
    .filter(esObjeto)
    .slice(0, MAXIMO_REFERENCIAS)
    .map((r) => ({ nombre: texto(r.nombre), telefono: texto(r.telefono), relacion: textoLleno(r.relacion) }));
}

export function leerCliente(valor: unknown): Cliente {
  const c = objeto(valor);
  return {
    id: texto(c.id),
    nombre: texto(c.nombre),
    documento: textoLleno(c.documento),
    telefono: textoLleno(c.telefono),
    telefono2: textoLleno(c.telefono2),
    correo: textoLleno(c.correo),
    direccion: textoLleno(c.direccion),
    referencias: leerReferencias(c.referencias),
    notas: textoLleno(c.notas),
    createdAt: textoLleno(c.createdAt),
    updatedAt: textoLleno(c.updatedAt),
  };
}

interface PaginaDeClientes {
  items: Cliente[];
  siguiente: string | null;
}

interface FichaDeCliente {
  cliente: Cliente;
  creditos: Credito[];
}

const rutaDeCliente = (id: string) => `/api/clientes/${segmento(id)}`;

// A record without an id cannot be opened or edited again: the answer was not a client.
function conId(cliente: Cliente): Cliente {
  if (cliente.id === "") throw new ErrorApi({ tipo: "servidor" });
  return cliente;
}

export async function listarClientes({ q, cursor }: { q?: string; cursor?: string | null } = {}): Promise<PaginaDeClientes> {
  const r = objeto(await pedirApi(conConsulta("/api/clientes", { q: q?.trim(), cursor })));
  const items = Array.isArray(r.items) ? r.items.map(leerCliente).filter((c) => c.id !== "") : [];
  return { items, siguiente: textoLleno(r.siguiente) };
}

export async function crearCliente(cuerpo: CuerpoCliente): Promise<Cliente> {
  return conId(leerCliente(await pedirApi("/api/clientes", "POST", cuerpo)));
}

export async function traerCliente(id: string): Promise<FichaDeCliente> {
  const r = objeto(await pedirApi(rutaDeCliente(id)));
  return { cliente: conId(leerCliente(r.cliente)), creditos: leerCreditos(r.creditos) };
}

export async function cambiarCliente(id: string, cuerpo: CuerpoCliente): Promise<Cliente> {
  return conId(leerCliente(await pedirApi(rutaDeCliente(id), "PATCH", cuerpo)));
}
