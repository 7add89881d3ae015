// What the program window hands the enrolment: its session, lists and
// ways back.
import type { MarcaDeTiempo } from "../../kit/marcaDeTiempo";
import type { Telefono } from "../../peticiones/telefonos";
import type { ServiciosDeEquipos } from "./correrAlta";
import type { EquipoDeAlta } from "./reglas";
import type { DestinoDeAlta } from "./vistas";

export interface EntradaDeAlta<E extends EquipoDeAlta> {
  escritorio: boolean;
  demostracion: boolean;
  negocioId: string | null;
  puede: { alta: boolean; liberar: boolean; clientesVer: boolean };
  telefonos: readonly Telefono[];
  equipos: readonly E[];
  hayServidor: boolean;
  ultimaCarga: MarcaDeTiempo;
  vista: { en: string };
  irA: (vista: DestinoDeAlta) => void;
  // Another dialog of the window (a lock, its failure) holds the screen.
  otroDialogo: boolean;
  servicios: ServiciosDeEquipos<E>;
  alEquipos: (lista: E[]) => void;
  refrescarEquipos: () => void;
}
