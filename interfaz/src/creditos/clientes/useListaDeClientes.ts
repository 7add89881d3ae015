// The client list's state: pages asked in order, the latest load the only one
// that counts, a next page adding only the clients not yet listed, and a
// failure that keeps what is on screen.
import { useCallback, useEffect, useRef, useState } from "react";
import { listarClientes, type Cliente } from "../../peticiones/clientes";
import { mensajeDeError } from "../../peticiones/errores";

const DEMORA_DE_BUSQUEDA_MS = 300;

interface ListaDeClientesEstado {
  items: Cliente[];
  siguiente: string | null;
  // The search the listed clients answer.
  consulta: string;
  cargando: boolean;
  cargandoMas: boolean;
  error: string | null;
}

export function useListaDeClientes(texto: string, hayServidor: boolean) {
  const [estado, setEstado] = useState<ListaDeClientesEstado>({
    items: [],
    siguiente: null,
    consulta: texto.trim(),
    cargando: true,
    cargandoMas: false,
    error: null,
  });
  const turno = useRef(0);
  const ultima = useRef(texto.trim());

  const cargar = useCallback(async (q: string, cursor: string | null) => {
    const este = ++turno.current;
    setEstado((e) => (cursor === null ? { ...e, cargando: true, cargandoMas: false } : { ...e, cargandoMas: true }));
    try {
      const pagina = await listarClientes({ q, cursor });
      if (este !== turno.current) return;
      setEstado((e) => {
        const vistos = new Set(e.items.map((c) => c.id));
        const items = cursor === null ? pagina.items : [...e.items, ...pagina.items.filter((c) => !vistos.has(c.id))];
        return { items, siguiente: pagina.siguiente, consulta: q, cargando: false, cargandoMas: false, error: null };
      });
    } catch (falla) {
      if (este !== turno.current) return;
      const error = mensajeDeError(falla, "No se pudo traer la lista de clientes.");
      setEstado((e) => ({ ...e, cargando: false, cargandoMas: false, error }));
    }
  }, []);

  // A search goes out once the typing pauses; clearing it lists everyone at once.
  useEffect(() => {
    const q = texto.trim();
    ultima.current = q;
    if (q === "") {
      void cargar("", null);
      return;
    }
    const reloj = setTimeout(() => void cargar(q, null), DEMORA_DE_BUSQUEDA_MS);
    return () => clearTimeout(reloj);
  }, [texto, cargar]);

  // Back from offline, the list is asked again.
  const antes = useRef(hayServidor);
  useEffect(() => {
    if (hayServidor && !antes.current) void cargar(ultima.current, null);
    antes.current = hayServidor;
  }, [hayServidor, cargar]);

  // An answer that arrives after the list went away is dropped too.
  useEffect(
    () => () => {
      turno.current++;
    },
    [],
  );

  return {
    ...estado,
    recargar: () => void cargar(ultima.current, null),
    verMas: () => {
      if (estado.siguiente !== null) void cargar(estado.consulta, estado.siguiente);
    },
  };
}

// The line under the title.
export function resumenDeClientes(e: Pick<ListaDeClientesEstado, "items" | "siguiente" | "consulta" | "cargando" | "error">): string {
  const cantidad = e.items.length;
  if (e.cargando && cantidad === 0) return "Buscando…";
  if (e.error !== null && cantidad === 0) return "";
  const hayMas = e.siguiente !== null;
  const prefijo = hayMas && cantidad > 1 ? "Los primeros " : "";
  const sufijo = hayMas && cantidad === 1 ? " (hay más)" : "";
  if (e.consulta !== "") {
    if (cantidad === 0) return `Nada para «${e.consulta}»`;
    return `${prefijo}${cantidad} ${cantidad === 1 ? "resultado" : "resultados"} para «${e.consulta}»${sufijo}`;
  }
  if (cantidad === 0) return "Todavía no hay clientes";
  return `${prefijo}${cantidad} ${cantidad === 1 ? "cliente" : "clientes"}${sufijo}`;
}
