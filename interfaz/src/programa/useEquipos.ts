// The window's reload of the device list, which is also how it knows whether
// the server answers: fast while it does not, slower while it does, and at
// once whenever that changes. Actions that change a device reload it once
// more a little later, when the phone may have answered.
import { useCallback, useEffect, useRef, useState } from "react";
import { crearMarcaDeTiempo } from "../kit/marcaDeTiempo";
import { conservarIguales } from "../kit/mismoValor";
import type { Equipo } from "../peticiones/equipos/equipo";
import { listarEquipos } from "../peticiones/equipos/llamadas";
import type { Conexion } from "./BarraDeEstado";

export const CADA_CONECTADO_MS = 20_000;
export const CADA_SIN_CONEXION_MS = 15_000;
export const RECARGA_TRAS_ACCION_MS = 2_500;

export function useEquipos() {
  const [equipos, setEquipos] = useState<Equipo[]>([]);
  const [conexion, setConexion] = useState<Conexion>("comprobando");
  // The last good load: only what shows or follows it draws again at each one.
  const [ultimoContacto] = useState(crearMarcaDeTiempo);
  const [cargando, setCargando] = useState(true);
  const vigente = useRef(true);
  const luego = useRef(new Set<ReturnType<typeof setTimeout>>());
  // Reloads overlap and may answer out of order: once a newer one has
  // answered, an older answer would bring back a list from before an action.
  const pedidas = useRef(0);
  const contestada = useRef(0);

  // A failed reload keeps the last good list.
  const refrescarEquipos = useCallback(async () => {
    const numero = ++pedidas.current;
    const vale = () => vigente.current && numero > contestada.current;
    try {
      const lista = await listarEquipos();
      if (!vale()) return;
      contestada.current = numero;
      // The same records keep the same objects: the list is not drawn again.
      setEquipos((antes) => conservarIguales(antes, lista));
      setConexion("conectado");
      ultimoContacto.fijar(Date.now());
    } catch {
      if (!vale()) return;
      contestada.current = numero;
      setConexion("reintentando");
    } finally {
      if (vigente.current) setCargando(false);
    }
  }, [ultimoContacto]);

  useEffect(() => {
    vigente.current = true;
    const pendientes = luego.current;
    return () => {
      vigente.current = false;
      for (const reloj of pendientes) clearTimeout(reloj);
      pendientes.clear();
    };
  }, []);

  // At start, and again on every change into or out of "conectado", with the
  // period of the new state.
  const conectado = conexion === "conectado";
  useEffect(() => {
    void refrescarEquipos();
    const cada = setInterval(() => void refrescarEquipos(), conectado ? CADA_CONECTADO_MS : CADA_SIN_CONEXION_MS);
    return () => clearInterval(cada);
  }, [conectado, refrescarEquipos]);

  const recargarLuego = useCallback(() => {
    const reloj = setTimeout(() => {
      luego.current.delete(reloj);
      void refrescarEquipos();
    }, RECARGA_TRAS_ACCION_MS);
    luego.current.add(reloj);
  }, [refrescarEquipos]);

  // Changes one device until the next good reload brings the back end's record.
  const cambiarEquipo = useCallback((id: string, cambio: (equipo: Equipo) => Equipo) => {
    setEquipos((lista) => lista.map((e) => (e.id === id ? cambio(e) : e)));
  }, []);

  return { equipos, setEquipos, conexion, ultimoContacto, cargando, refrescarEquipos, recargarLuego, cambiarEquipo };
}
