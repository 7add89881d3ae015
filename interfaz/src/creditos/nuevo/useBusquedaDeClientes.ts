import { useEffect, useRef, useState } from "react";
import { usarDemora } from "../../kit/usarDemora";
import { listarClientes, type Cliente } from "../../peticiones/clientes";

// While a search runs, `clientes` still holds the previous answer's, so what
// is shown (and the keyboard on it) stays until the new answer.
type BusquedaDeClientes = { texto: string; estado: "buscando" | "falla" | "listo"; clientes: Cliente[] };

// The clients that match the text, asked 300 ms after the typing pauses and
// from 2 characters on. Only the latest answer counts.
export function useBusquedaDeClientes(texto: string): BusquedaDeClientes | null {
  const escrito = texto.trim();
  const objetivo = usarDemora(escrito, 300);
  const [busqueda, setBusqueda] = useState<BusquedaDeClientes | null>(null);
  const turno = useRef(0);
  useEffect(() => {
    const este = ++turno.current;
    if (objetivo.length < 2) return setBusqueda(null);
    setBusqueda((antes) => ({ texto: objetivo, estado: "buscando", clientes: antes?.clientes ?? [] }));
    listarClientes({ q: objetivo }).then(
      (p) => este === turno.current && setBusqueda({ texto: objetivo, estado: "listo", clientes: p.items }),
      () => este === turno.current && setBusqueda({ texto: objetivo, estado: "falla", clientes: [] }),
    );
  }, [objetivo]);
  return escrito.length < 2 ? null : busqueda;
}
