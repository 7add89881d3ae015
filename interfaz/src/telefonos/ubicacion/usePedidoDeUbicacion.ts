// A position exists only when someone asks for it: the LOCATE order is sent
// and followed until the phone answers, the order ends, or 20 minutes pass.
import { useEffect, useRef, useState } from "react";
import { consultarEquipo, type UbicacionDeEquipo } from "../../peticiones/equipos/llamadas";
import { pedirUbicacion } from "../../peticiones/equipos/ordenes";
import { ErrorApi } from "../../peticiones/errores";

type EstadoDelPedido = "quieto" | "enviando" | "en-camino" | "llego" | "fallo" | "vencida" | "no-salio";

export interface Pedido {
  estado: EstadoDelPedido;
  ordenId: string | null;
  desde: number;
  motivo: string | null;
}

const PRIMERA_CONSULTA_MS = 3_000;
const CONSULTA_RAPIDA_MS = 3_000;
const CONSULTA_LENTA_MS = 8_000;
const MINUTO_RAPIDO_MS = 60_000;
const VENCE_A_LOS_MS = 1_200_000;

const QUIETO: Pedido = { estado: "quieto", ordenId: null, desde: 0, motivo: null };

const esperar = (ms: number) => new Promise<void>((listo) => setTimeout(listo, ms));

function nueva(mostrada: UbicacionDeEquipo | null, llegada: UbicacionDeEquipo | null, desde: number): boolean {
  if (llegada === null) return false;
  return mostrada === null || llegada.cuando > mostrada.cuando || llegada.cuando >= desde;
}

export function usePedidoDeUbicacion(equipoId: string) {
  const [ubicacion, setUbicacion] = useState<UbicacionDeEquipo | null>(null);
  const [pedido, setPedido] = useState<Pedido>(QUIETO);
  const mostrada = useRef<UbicacionDeEquipo | null>(null);
  const vigente = useRef(true);
  // Only the latest request is followed.
  const turno = useRef(0);
  const mostrar = (u: UbicacionDeEquipo) => {
    mostrada.current = u;
    setUbicacion(u);
  };

  // The last known position; a failure leaves "no reports yet".
  useEffect(() => {
    vigente.current = true;
    consultarEquipo(equipoId).then(
      (c) => {
        if (vigente.current && c.ubicacion !== null) mostrar(c.ubicacion);
      },
      () => {},
    );
    // Leaving the view stops the polling; the order stays on the back end.
    return () => {
      vigente.current = false;
    };
  }, [equipoId]);

  const seguir = async (ordenId: string, desde: number) => {
    const este = turno.current;
    const sigue = () => vigente.current && este === turno.current;
    const terminar = (estado: EstadoDelPedido, motivo: string | null = null) =>
      setPedido(estado === "quieto" ? QUIETO : { estado, ordenId, desde, motivo });
    let pausa = PRIMERA_CONSULTA_MS;
    for (;;) {
      await esperar(pausa);
      if (!sigue()) return;
      const consulta = await consultarEquipo(equipoId, ordenId).catch(() => null);
      if (!sigue()) return;
      const orden = consulta?.orden ?? null;
      if (consulta !== null && nueva(mostrada.current, consulta.ubicacion, desde)) {
        mostrar(consulta.ubicacion!);
        if (orden !== null && orden.estado !== "en-camino") return terminar("llego");
      } else if (orden !== null && orden.estado !== "en-camino") {
        const final = { aplicada: "llego", fallo: "fallo", vencida: "vencida", reemplazada: "quieto" } as const;
        return terminar(final[orden.estado], orden.motivo);
      } else if (Date.now() - desde > VENCE_A_LOS_MS) {
        return terminar("vencida");
      }
      pausa = Date.now() - desde < MINUTO_RAPIDO_MS ? CONSULTA_RAPIDA_MS : CONSULTA_LENTA_MS;
    }
  };

  const pedir = async () => {
    turno.current++;
    setPedido({ estado: "enviando", ordenId: null, desde: Date.now(), motivo: null });
    try {
      const { commandId } = await pedirUbicacion(equipoId);
      if (!vigente.current) return;
      const desde = Date.now();
      setPedido({ estado: "en-camino", ordenId: commandId, desde, motivo: null });
      void seguir(commandId, desde);
    } catch (falla) {
      if (!vigente.current) return;
      const motivo =
        falla instanceof ErrorApi && falla.tipo === "rechazado"
          ? falla.mensaje
          : "No se pudo mandar la orden. Revisá la conexión y volvé a intentar.";
      setPedido({ estado: "no-salio", ordenId: null, desde: Date.now(), motivo });
    }
  };

  return { ubicacion, pedido, pedir };
}

// Whole seconds since the request began, ticking while it waits.
export function useSegundosDeEspera(pedido: Pedido): number {
  const esperando = pedido.estado === "enviando" || pedido.estado === "en-camino";
  const [ahora, setAhora] = useState(() => Date.now());
  useEffect(() => {
    if (!esperando) return;
    setAhora(Date.now());
    const reloj = setInterval(() => setAhora(Date.now()), 1_000);
    return () => clearInterval(reloj);
  }, [esperando, pedido.desde]);
  return Math.max(0, Math.round((ahora - pedido.desde) / 1000));
}
