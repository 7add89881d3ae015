// The views of an enrolment, as the program window routes them.
import type { DatosDeAlta, RechazoDeAlta } from "../../peticiones/altas";
import type { Telefono } from "../../peticiones/telefonos";
import type { CuentaRescate } from "./CierreListo";
import type { EquipoDeAlta } from "./reglas";

export type VistaAsistente = { en: "asistente"; telefono: Telefono; etiqueta: string; paso?: number; alta?: DatosDeAlta };

type VistaAltaLista = {
  en: "alta-lista";
  telefono: Telefono;
  etiqueta: string;
  avisos: string[];
  equipo?: EquipoDeAlta;
  enCamino: boolean;
  sinEnlazar: boolean;
  exentoDeAhorro: boolean;
  cuentaRescate: CuentaRescate;
  cuentaMi: boolean;
};

export type VistaDeAlta =
  | VistaAsistente
  | { en: "instalando"; telefono: Telefono; etiqueta: string }
  | VistaAltaLista
  | { en: "alta-fallida"; telefono: Telefono; etiqueta: string; alta: DatosDeAlta; motivo: string; quedoComoEstaba: boolean }
  | { en: "alta-rechazada"; telefono: Telefono; etiqueta: string; alta: DatosDeAlta; rechazo: RechazoDeAlta };

// Where an enrolment may send the window besides its own views.
export type DestinoDeAlta = VistaDeAlta | { en: "tablero" };
