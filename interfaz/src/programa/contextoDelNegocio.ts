// What the device actions need of the business: its today, its money
// profile, whether it locks phones automatically, the blank authorisation
// form and the program's download page.
import { imprimirAutorizacion } from "../creditos/impresion/imprimir";
import { direccionDeDescarga } from "../peticiones/actualizacion";
import { hoyEnPais } from "../peticiones/fechas";
import { clavePerfil } from "../peticiones/paises";
import { abrirEnlace } from "../peticiones/programa";
import type { Sesion } from "../peticiones/sesion/sesion";

interface ContextoDelNegocio {
  hoy: string;
  clave: string | null;
  bloqueoAutomatico: boolean;
  alImprimirAutorizacion?: () => void;
  alDescargar: () => void;
}

export function contextoDelNegocio(sesion: Sesion | null, urlDescarga: string | null): ContextoDelNegocio {
  const alDescargar = () => void abrirEnlace(direccionDeDescarga(urlDescarga)).catch(() => {});
  if (sesion === null) return { hoy: hoyEnPais("HN"), clave: null, bloqueoAutomatico: false, alDescargar };
  const { negocio } = sesion;
  const clave = clavePerfil(negocio);
  return {
    hoy: negocio.hoy !== "" ? negocio.hoy : hoyEnPais(clave),
    clave,
    bloqueoAutomatico: negocio.cobranza.bloqueoAutomatico.activo,
    alImprimirAutorizacion: () => imprimirAutorizacion(negocio.nombre, negocio.documentoFiscal, negocio.telefono),
    alDescargar,
  };
}
