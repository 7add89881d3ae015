// The window's reload of the device list, which is also how it knows whether
// the server answers: fast while it does not, slower while it does.
import { useCallback, useEffect, useRef, useState } from "react";
import { pedirApi } from "../peticiones/api";
import { esObjeto } from "../peticiones/errores";
import type { Conexion } from "./BarraDeEstado";

export const CADA_CONECTADO_MS = 20_000;
export const CADA_SIN_CONEXION_MS = 15_000;

async function listarEquipos(): Promise<unknown[]> {
  const respuesta = await pedirApi("/api/devices");
  if (Array.isArray(respuesta)) return respuesta;
  return esObjeto(respuesta) && Array.isArray(respuesta.devices) ? respuesta.devices : [];
}

export function useEquipos() {
  const [equipos, setEquipos] = useState<unknown[]>([]);
  const [conexion, setConexion] = useState<Conexion>("comprobando");
  const [ultimoContacto, setUltimoContacto] = useState<number | null>(null);
  const [cargando, setCargando] = useState(true);
  const vigente = useRef(true);

  // A failed reload keeps the last good list.
  const refrescarEquipos = useCallback(async () => {
    try {
      const lista = await listarEquipos();
      if (!vigente.current) return;
      setEquipos(lista);
      setConexion("conectado");
      setUltimoContacto(Date.now());
    } catch {
      if (vigente.current) setConexion("reintentando");
    } finally {
      if (vigente.current) setCargando(false);
    }
  }, []);

  useEffect(() => {
    vigente.current = true;
    void refrescarEquipos();
    return () => {
      vigente.current = false;
    };
  }, [refrescarEquipos]);

  const conectado = conexion === "conectado";
  useEffect(() => {
    const cada = setInterval(() => void refrescarEquipos(), conectado ? CADA_CONECTADO_MS : CADA_SIN_CONEXION_MS);
    return () => clearInterval(cada);
  }, [conectado, refrescarEquipos]);

  return { equipos, conexion, ultimoContacto, cargando, refrescarEquipos };
}
