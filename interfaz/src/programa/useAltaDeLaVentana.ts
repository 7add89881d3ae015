// The enrolment as the window hosts it: what it knows of the session, the
// phones and the device list, handed to the enrolment flow.
import { useMemo, useState } from "react";
import { imprimirAutorizacion } from "../creditos/impresion/imprimir";
import { telefonoDeLaDemostracion } from "../peticiones/demostracion";
import { hoyEnPais } from "../peticiones/fechas";
import { esEscritorio } from "../peticiones/host";
import type { Telefono } from "../peticiones/telefonos";
import { tienePermiso, type Sesion } from "../sesion/sesion";
import { impedimentoDeAlta } from "../telefonos/alta/reglas";
import { useAlta } from "../telefonos/alta/useAlta";
import type { Vista } from "./navegacion";
import { leerEquipoDeAlta, serviciosDeAlta } from "./serviciosDeAlta";
import type { useEquipos } from "./useEquipos";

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
  const equiposDeAlta = useMemo(() => equipos.equipos.map(leerEquipoDeAlta), [equipos.equipos]);
  const hayServidor = equipos.conexion === "conectado";
  // Offline there is no permission list: the phones are all there is.
  const puede = (nombre: Parameters<typeof tienePermiso>[1]) => sesion === null || tienePermiso(sesion, nombre);
  const puedeAlta = puede("equipos.alta");
  const puedeLiberar = puede("equipos.liberar");
  const { refrescarEquipos } = equipos;
  const alta = useAlta({
    escritorio,
    demostracion,
    negocioId: sesion?.negocio.id ?? null,
    puede: { alta: puedeAlta, liberar: puedeLiberar, clientesVer: sesion !== null && tienePermiso(sesion, "clientes.ver") },
    telefonos,
    equipos: equiposDeAlta,
    hayServidor,
    ultimaCarga: equipos.ultimoContacto,
    vista,
    irA,
    otroDialogo,
    servicios: serviciosDeAlta,
    alEquipos: () => void refrescarEquipos(),
    refrescarEquipos: () => void refrescarEquipos(),
  });
  const negocio = sesion?.negocio ?? null;
  return {
    alta,
    escritorio,
    equiposDeAlta,
    hayServidor,
    puedeAlta,
    puedeLiberar,
    hoy: negocio?.hoy || hoyEnPais(negocio?.pais ?? "HN"),
    impedimento: impedimentoDeAlta(negocio, sesion?.usuario.rol ?? null),
    imprimirClausula:
      negocio !== null ? () => imprimirAutorizacion(negocio.nombre, negocio.documentoFiscal, negocio.telefono) : undefined,
  };
}
