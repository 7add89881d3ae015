// The enrolment as the window hosts it: what it knows of the session, the
// phones and the device list, handed to the enrolment flow.
import { useState } from "react";
import { imprimirAutorizacion } from "../creditos/impresion/imprimir";
import { telefonoDeLaDemostracion } from "../peticiones/demostracion";
import type { Equipo } from "../peticiones/equipos/equipo";
import { leerAjustesDeRescate, listarEquipos, renombrarEquipo } from "../peticiones/equipos/llamadas";
import { ponerMuro } from "../peticiones/equipos/ordenes";
import { hoyEnPais } from "../peticiones/fechas";
import { esEscritorio } from "../peticiones/host";
import type { Telefono } from "../peticiones/telefonos";
import { tienePermiso, type Sesion } from "../peticiones/sesion/sesion";
import { impedimentoDeAlta } from "../telefonos/alta/reglas";
import type { ServiciosDeEquipos } from "../telefonos/alta/correrAlta";
import { useAlta } from "../telefonos/alta/useAlta";
import type { Vista } from "./navegacion";
import type { useEquipos } from "./useEquipos";

const SERVICIOS: ServiciosDeEquipos<Equipo> = { listarEquipos, renombrarEquipo, leerAjustesDeRescate, ponerMuro };

interface Entrada {
  sesion: Sesion | null;
  vista: Vista;
  irA: (vista: Vista) => void;
  telefonos: readonly Telefono[];
  equipos: ReturnType<typeof useEquipos>;
  otroDialogo: boolean;
}

export function useAltaDeLaVentana({ sesion, vista, irA, telefonos, equipos, otroDialogo }: Entrada) {
  const [escritorio] = useState(esEscritorio);
  const [demostracion] = useState(() => telefonoDeLaDemostracion() !== null);
  const hayServidor = equipos.conexion === "conectado";
  // Offline there is no permission list: the phones are all there is.
  const puede = (nombre: Parameters<typeof tienePermiso>[1]) => sesion === null || tienePermiso(sesion, nombre);
  const puedeAlta = puede("equipos.alta");
  const puedeLiberar = puede("equipos.liberar");
  const { refrescarEquipos, setEquipos } = equipos;
  const alta = useAlta({
    escritorio,
    demostracion,
    negocioId: sesion?.negocio.id ?? null,
    puede: { alta: puedeAlta, liberar: puedeLiberar, clientesVer: sesion !== null && tienePermiso(sesion, "clientes.ver") },
    telefonos,
    equipos: equipos.equipos,
    hayServidor,
    ultimaCarga: equipos.ultimoContacto,
    vista,
    irA,
    otroDialogo,
    servicios: SERVICIOS,
    alEquipos: setEquipos,
    refrescarEquipos: () => void refrescarEquipos(),
  });
  const negocio = sesion?.negocio ?? null;
  return {
    alta,
    escritorio,
    hayServidor,
    puedeAlta,
    puedeLiberar,
    puedeOrdenar: puede("equipos.ordenes"),
    hoy: negocio?.hoy || hoyEnPais(negocio?.pais ?? "HN"),
    impedimento: impedimentoDeAlta(negocio, sesion?.usuario.rol ?? null),
    imprimirClausula:
      negocio !== null ? () => imprimirAutorizacion(negocio.nombre, negocio.documentoFiscal, negocio.telefono) : undefined,
  };
}
