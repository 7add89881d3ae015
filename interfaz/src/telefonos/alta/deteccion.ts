// What the detection dialog decides from the phone alone: whether it can be
// configured, whether the guide solves what stops it, and the start button.
import type { Telefono } from "../../peticiones/telefonos";

// "completar": one of this business's devices, back for what it lacks.
export type ModoDeDeteccion = "nuevo" | "retomar" | "completar";

export function rotuloDeDeteccion(modo: ModoDeDeteccion): string {
  if (modo === "retomar") return "Teléfono sin registrar";
  return modo === "completar" ? "Teléfono de tu lista" : "Teléfono detectado";
}

// The host's advice for a state it does not know, for a phone that comes
// without advice.
const QUE_HACER_DESCONOCIDO = "Desconectá el cable, esperá cinco segundos y volvé a conectarlo.";

export interface ProblemaDelTelefono {
  titulo: string;
  texto: string;
  guiaLoResuelve: boolean;
}

export function problemaDelTelefono(t: Telefono, modo: ModoDeDeteccion): ProblemaDelTelefono | null {
  const guiaLoResuelve =
    !t.duplicado && !t.yaConfigurado && t.otroAdministrador === "" && t.situacion !== "serial-invalido";
  if (t.duplicado) {
    return {
      titulo: "Hay dos teléfonos con el mismo número de serie",
      texto: "Así no hay manera de saber a cuál le estamos hablando. Desconectá todos menos el que estás configurando y volvé a intentar.",
      guiaLoResuelve,
    };
  }
  if (t.situacion !== "listo") {
    return {
      titulo: t.problema || "Todavía no se puede configurar este teléfono",
      texto: t.queHacer || QUE_HACER_DESCONOCIDO,
      guiaLoResuelve,
    };
  }
  if (t.yaConfigurado && modo === "nuevo") {
    return {
      titulo: "Este equipo ya está configurado por vos",
      texto:
        "Ya lo estás administrando y aparece en tu lista de equipos. Si lo querés volver a dar de alta, primero liberalo desde la lista.",
      guiaLoResuelve,
    };
  }
  if (t.otroAdministrador !== "") {
    return {
      titulo: "Este teléfono ya tiene otro programa de administración",
      texto: "Android no permite dos. Hay que restablecerlo de fábrica y, en el asistente de bienvenida, no iniciar sesión en ninguna cuenta.",
      guiaLoResuelve,
    };
  }
  return null;
}

export interface Reemplazo {
  nombre: string;
  codigo: string | null;
  puede: boolean;
}

export interface EleccionDeReemplazo<E> {
  equipos: readonly E[];
  puede: boolean;
}

interface Situacion {
  modo: ModoDeDeteccion;
  problema: ProblemaDelTelefono | null;
  reemplaza: Reemplazo | null;
  elegirReemplazo: { puede: boolean } | null;
}

// Informative only: nothing the operator can start from here.
export function estaBloqueado({ problema, reemplaza, elegirReemplazo }: Situacion): boolean {
  if (problema !== null && !problema.guiaLoResuelve) return true;
  return (reemplaza !== null && !reemplaza.puede) || (elegirReemplazo !== null && !elegirReemplazo.puede);
}

export function textoDeComienzo({ modo, problema, reemplaza, elegirReemplazo }: Situacion): string {
  if (elegirReemplazo !== null) return "Volver a configurarlo";
  if (modo !== "nuevo") return "Retomar el alta";
  if (problema !== null && problema.guiaLoResuelve) return "Ver cómo preparar el teléfono";
  if (reemplaza !== null) return "Volver a configurarlo";
  return "Comenzar configuración";
}
