// The date until which automatic locking leaves a device alone after an
// unlock: offered only for a credit in arrears that automatic locking would
// lock again, from today to 30 days ahead.
import { useState } from "react";
import { CampoFecha, fechaEnRango } from "../../kit/CampoFecha";
import { useSeBloqueaSolo } from "../../kit/useSeBloqueaSolo";
import { textoPausa } from "../../peticiones/creditos/textos";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { esFechaValida, sumarDias } from "../../peticiones/fechas";

const DIAS_DE_PAUSA = 30;
const PAUSA_INICIAL = 3;

interface Pausa {
  ofrecida: boolean;
  valor: string;
  setValor: (fecha: string) => void;
  valida: boolean;
  // What goes to the back end: the date, only when offered.
  pausaHasta: string | undefined;
}

// `bloqueoDelNegocio`: the business's automatic-locking switch;
// `bloqueoDelCredito`: the credit's own, when the caller knows it (else it is
// read from the credit, and no pause is offered until it is known).
export function usePausa(equipo: Pick<Equipo, "credito">, hoy: string, bloqueoDelNegocio: boolean, bloqueoDelCredito?: boolean): Pausa {
  const credito = equipo.credito === null ? null : { ...equipo.credito, bloqueoAutomatico: bloqueoDelCredito };
  const ofrecida = useSeBloqueaSolo(credito, bloqueoDelNegocio) && esFechaValida(hoy);
  // Ready before it is offered: the credit's switch may arrive later.
  const [valor, setValor] = useState(() => (esFechaValida(hoy) ? sumarDias(hoy, PAUSA_INICIAL) : ""));
  const valida = !ofrecida || fechaEnRango(valor, hoy, sumarDias(hoy, DIAS_DE_PAUSA));
  return { ofrecida, valor, setValor, valida, pausaHasta: ofrecida ? valor : undefined };
}

interface Props {
  pausa: Pausa;
  hoy: string;
  estadoCobro: string;
  deshabilitado?: boolean;
}

export function CampoPausa({ pausa, hoy, estadoCobro, deshabilitado }: Props) {
  return (
    <CampoFecha
      etiqueta="¿Hasta cuándo no se vuelve a bloquear solo?"
      valor={pausa.valor}
      alCambiar={pausa.setValor}
      min={hoy}
      max={sumarDias(hoy, DIAS_DE_PAUSA)}
      error={pausa.valida ? null : `Elegí una fecha de hoy a ${DIAS_DE_PAUSA} días.`}
      ayuda={pausa.valida ? textoPausa(pausa.valor, estadoCobro) : undefined}
      deshabilitado={deshabilitado}
    />
  );
}
