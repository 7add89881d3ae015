// What the device list tells about each device: its health notice, the row's
// notice, whether it needs attention, what can be done with it, and the
// failed offline codes typed on its lock screen. All pure.
import type { Equipo } from "../../peticiones/equipos/equipo";
import { avisoDeMora } from "../../kit/avisoDeMora";

export interface AvisoDeEquipo {
  texto: string;
  leyenda: string;
  alerta: boolean;
}

const LEYENDAS = {
  exencion:
    "A este teléfono le falta sacar nuestra aplicación del ahorro de energía de Android. Mientras le falte, cuando pase horas guardado sin usarse el sistema le corta la red a la aplicación, y una orden de bloqueo puede tardar horas en llegar en vez de segundos. Ojo: esto NO se ve en «Última señal», porque el teléfono igual reporta cada vez que su dueño lo usa. Se arregla con el equipo en el mostrador: conectalo por cable y volvé a darlo de alta.",
  frenado:
    "Este teléfono avisó que el sistema le tiene frenada nuestra aplicación en segundo plano. Así puede no contestar una orden de bloqueo, o contestarla horas más tarde. Revisá en el teléfono que la aplicación tenga el inicio automático permitido y el ahorro de batería sin restricciones.",
  oem: "El «Desbloqueo de OEM» está encendido en Opciones de desarrollador de este teléfono. Mientras siga así, el sistema ignora la protección contra restablecimiento de fábrica aunque esté puesta: si alguien borra el equipo, se puede volver a usar sin la cuenta del negocio.",
  muroFallo:
    "Este teléfono intentó guardar la lista nueva de cuentas de rescate y no pudo, así que sigue con la anterior. Se puede reintentar sin traer el equipo: en los tres puntos de esta fila, «Reintentar la cuenta de rescate». Si vuelve a fallar, avisale a Brenik.",
  muroEnCamino:
    "Cambiaste las cuentas de rescate del negocio y este teléfono todavía no aplicó la lista nueva: hasta que lo haga sigue exigiendo la anterior. Casi siempre es que está apagado o sin internet, y se arregla solo en cuanto se conecte. No hay nada que hacer.",
  sinProteccion:
    "Si alguien restablece este teléfono de fábrica, queda utilizable sin pedir ninguna cuenta del negocio. El equipo soporta la protección, pero todavía no la tiene puesta. Se la podés poner desde acá, sin traer el teléfono: en los tres puntos de esta fila, «Poner la cuenta de rescate».",
};

// True when some device of the whole list, released ones included, is protected.
export function seUsaElMuro(equipos: readonly Equipo[]): boolean {
  return equipos.some((e) => e.protegidoAnteReset);
}

export function estadoDeSalud(equipo: Equipo, muroEnUso: boolean): AvisoDeEquipo | null {
  if (equipo.liberado) return null;
  if (equipo.faltaExencionDeAhorro) return { texto: "Sin exención de ahorro de energía", leyenda: LEYENDAS.exencion, alerta: true };
  if (equipo.segundoPlanoFrenado === true) return { texto: "El sistema lo tiene frenado", leyenda: LEYENDAS.frenado, alerta: true };
  if (equipo.desbloqueoOemActivo) return { texto: "El sistema ignora la protección", leyenda: LEYENDAS.oem, alerta: true };
  if (equipo.muroFallo) return { texto: "No se pudo cambiar la cuenta de rescate", leyenda: LEYENDAS.muroFallo, alerta: true };
  if (equipo.muroEnCamino) return { texto: "Cuenta de rescate sin actualizar", leyenda: LEYENDAS.muroEnCamino, alerta: false };
  if (muroEnUso && !equipo.protegidoAnteReset && equipo.puedeProteger) {
    return { texto: "Sin protección ante reset", leyenda: LEYENDAS.sinProteccion, alerta: false };
  }
  return null;
}

// A health alert outranks arrears, and arrears outrank the quiet health notices.
export function avisoDeFila(equipo: Equipo, muroEnUso: boolean): AvisoDeEquipo | null {
  if (equipo.liberado) return null;
  const salud = estadoDeSalud(equipo, muroEnUso);
  if (salud?.alerta) return salud;
  const mora = avisoDeMora(equipo.credito);
  if (mora !== null) return { ...mora, alerta: true };
  return salud;
}

// Arrears alone do not count.
export function necesitaAtencion(equipo: Equipo, muroEnUso: boolean): boolean {
  if (equipo.liberado) return false;
  return equipo.liberacionFallo || estadoDeSalud(equipo, muroEnUso)?.alerta === true;
}

export function esAdministrable(equipo: Equipo): boolean {
  return !equipo.liberado && !equipo.liberacionEnCamino;
}

export function puedePonerMuro(equipo: Equipo): boolean {
  return !equipo.liberado && equipo.puedeProteger && (equipo.muroFallo || equipo.muroEnCamino || !equipo.protegidoAnteReset);
}

export function puedeDarDeBaja(equipo: Equipo): boolean {
  return !equipo.liberado && (equipo.estado === "sin-senal" || equipo.liberacionEnCamino || equipo.liberacionFallo);
}

// Every five wrong codes the phone makes the next one wait longer.
export function esperaPorCodigos(intentos: number): string | null {
  if (intentos >= 20) return "4 horas";
  if (intentos >= 15) return "30 minutos";
  if (intentos >= 10) return "5 minutos";
  if (intentos >= 5) return "30 segundos";
  return null;
}

export function textoCodigosErrados(intentos: number | null): string | null {
  if (intentos === null || intentos <= 0) return null;
  const cabeza = intentos === 1 ? "Se escribió 1 código equivocado" : `Se escribieron ${intentos} códigos equivocados`;
  const espera = esperaPorCodigos(intentos);
  if (espera === null) return `${cabeza} en la pantalla de bloqueo desde el último correcto.`;
  return `${cabeza} en la pantalla de bloqueo. Cada cinco errores el teléfono hace esperar antes de aceptar otro; ahora, hasta ${espera}.`;
}

// The handlers the row menu can offer; one not given offers nothing.
export interface AccionesDisponibles {
  alAbrirCredito?: (creditoId: string) => void;
  alCodigoSinInternet?: (equipo: Equipo) => void;
  alProbarContacto?: (equipo: Equipo) => void;
  alPonerMuro?: (equipo: Equipo) => void;
  alEnviarAviso?: (equipo: Equipo) => void;
  alAutorizacion?: (equipo: Equipo) => void;
  alLiberar?: (equipo: Equipo) => void;
  alDarDeBaja?: (equipo: Equipo) => void;
}

interface AccionDeFila {
  texto: string;
  alElegir: () => void;
}

export function accionesDeFila(equipo: Equipo, acciones: AccionesDisponibles): AccionDeFila[] {
  const lista: AccionDeFila[] = [];
  const agregar = (cuando: boolean, texto: string, fn: ((e: Equipo) => void) | undefined) => {
    if (cuando && fn !== undefined) lista.push({ texto, alElegir: () => fn(equipo) });
  };
  const administrable = esAdministrable(equipo);
  const credito = equipo.credito;
  if (credito !== null && acciones.alAbrirCredito !== undefined) {
    const abrir = acciones.alAbrirCredito;
    lista.push({ texto: `Ver el crédito ${credito.codigo}`, alElegir: () => abrir(credito.id) });
  }
  const restringido = equipo.estadoDeseado === "restringido" || equipo.estadoReportado === "restringido";
  agregar(administrable && restringido, "Código sin internet", acciones.alCodigoSinInternet);
  agregar(administrable, "Probar contacto", acciones.alProbarContacto);
  agregar(
    administrable && puedePonerMuro(equipo),
    equipo.muroFallo ? "Reintentar la cuenta de rescate" : "Poner la cuenta de rescate",
    acciones.alPonerMuro,
  );
  agregar(administrable, "Mandar un aviso", acciones.alEnviarAviso);
  agregar(!equipo.liberado, "Autorización del cliente", acciones.alAutorizacion);
  agregar(administrable, equipo.liberacionFallo ? "Reintentar la liberación" : "Liberar equipo", acciones.alLiberar);
  agregar(puedeDarDeBaja(equipo), "Dar de baja sin el teléfono", acciones.alDarDeBaja);
  return lista;
}
