// The collector's search: from two letters, a moment after the typing stops,
// and only the latest search's answer counts, so a slow answer to an older
// text never replaces the newer one on a bad signal.
import { useEffect, useRef, useState } from "react";
import { listarCreditos } from "../peticiones/creditos/llamadas";
import type { Credito } from "../peticiones/creditos/registros";

const PAUSA_DE_BUSQUEDA_MS = 400;
const LETRAS_PARA_BUSCAR = 2;

export interface Busqueda {
  activa: boolean;
  buscando: boolean;
  // null until the first answer of this search.
  resultados: Credito[] | null;
  fallo: boolean;
}

export function useBusqueda(texto: string): Busqueda {
  const q = texto.trim();
  const activa = q.length >= LETRAS_PARA_BUSCAR;
  const [resultados, setResultados] = useState<Credito[] | null>(null);
  const [buscando, setBuscando] = useState(false);
  const [fallo, setFallo] = useState(false);
  const turno = useRef(0);

  useEffect(() => {
    const este = ++turno.current;
    if (!activa) {
      setResultados(null);
      setBuscando(false);
      setFallo(false);
      return;
    }
    setBuscando(true);
    const reloj = setTimeout(() => {
      listarCreditos({ q }).then(
        ({ items }) => {
          if (este !== turno.current) return;
          setResultados(items);
          setFallo(false);
          setBuscando(false);
        },
        () => {
          if (este !== turno.current) return;
          setFallo(true);
          setBuscando(false);
        },
      );
    }, PAUSA_DE_BUSQUEDA_MS);
    return () => clearTimeout(reloj);
  }, [q, activa]);

  // An answer that arrives after the view went away is dropped too.
  useEffect(
    () => () => {
      turno.current++;
    },
    [],
  );

  return { activa, buscando, resultados, fallo };
}
