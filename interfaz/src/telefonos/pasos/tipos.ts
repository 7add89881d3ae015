// One step of the set-up guide, as the catalogue of each skin lists it.
type Comprobacion = "depuracion" | "interruptores-extra" | "modo-archivos" | "autorizado" | "sin-cuentas";

export interface PreguntaDeAyuda {
  pregunta: string;
  respuesta: string;
}

export interface AvisoDePaso {
  titulo: string;
  texto: string;
}

export interface PasoAsistente {
  pantalla: string;
  inicial?: boolean;
  titulo: string;
  instruccion: string;
  variantes?: string;
  queVaAPasar?: string;
  repeticiones?: number;
  aviso?: AvisoDePaso;
  ayuda: readonly PreguntaDeAyuda[];
  comprobacion?: Comprobacion;
  // Switches the phone does not report (it lacks them) count as on: the
  // step asks for them only "si están".
  interruptorAusenteCumple?: boolean;
}

export const p = (pregunta: string, respuesta: string): PreguntaDeAyuda => ({ pregunta, respuesta });
