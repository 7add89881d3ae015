import { useEffect, useRef, useState } from "react";
import { usarDemora } from "../../kit/usarDemora";
import { listarClientes, type Cliente } from "../../peticiones/clientes";

type BusquedaDeClientes = { texto: string; estado: "buscando" | "falla" | "listo"; clientes: Cliente[] };

// The clients that match the text, asked 300 ms after the typing pauses and
// from 2 characters on; `buscarYa` asks at once (Enter in the box), also again
// for the same text after a failure. Only the latest answer counts.
export function useBusquedaDeClientes(texto: string): { busqueda: BusquedaDeClientes | null; buscarYa: () => void } {
  const escrito = texto.trim();
  const quieto = usarDemora(escrito, 300);
  const [ya, setYa] = useState({ texto: "", vez: 0 });
  const objetivo = ya.texto === escrito ? escrito : quieto;
  const [busqueda, setBusqueda] = useState<BusquedaDeClientes | null>(null);
  const turno = useRef(0);
  useEffect(() => {
    const este = ++turno.current;
    if (objetivo.length < 2) return setBusqueda(null);
    setBusqueda({ texto: objetivo, estado: "buscando", clientes: [] });
    listarClientes({ q: objetivo }).then(
      (p) => este === turno.current && setBusqueda({ texto: objetivo, estado: "listo", clientes: p.items }),
      () => este === turno.current && setBusqueda({ texto: objetivo, estado: "falla", clientes: [] }),
    );
  }, [objetivo, ya.vez]);
  return {
    busqueda: escrito.length < 2 ? null : busqueda,
    buscarYa: () => setYa((antes) => ({ texto: escrito, vez: antes.vez + 1 })),
  };
}
