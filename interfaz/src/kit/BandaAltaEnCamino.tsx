import { Banda } from "./Banda";
import { Boton } from "./Boton";

interface Props {
  etiqueta?: string | null;
  rechazo?: string | null;
  vencida?: boolean;
  alDescartar: () => void;
}

const CONECTALO = "Conectalo por cable a esta computadora: el programa lo reconoce";

export function BandaAltaEnCamino({ etiqueta, rechazo, vencida = false, alDescartar }: Props) {
  const nombre = etiqueta?.trim() ? `«${etiqueta}»` : "Un equipo";
  const ocultar = (
    <Boton variante="plano" onClick={alDescartar}>
      Ocultar
    </Boton>
  );
  if (rechazo) {
    return (
      <Banda tono="atencion" titulo={`${nombre} no se pudo registrar`} acciones={ocultar}>
        {`${rechazo} ${CONECTALO} y te deja resolverlo.`}
      </Banda>
    );
  }
  if (vencida) {
    return (
      <Banda tono="atencion" titulo={`${nombre} no llegó a registrarse`} acciones={ocultar}>
        {`El candado está puesto, pero el permiso para registrarse venció antes de que el teléfono tuviera internet. ${CONECTALO} y retoma el alta.`}
      </Banda>
    );
  }
  return (
    <Banda titulo={`${nombre} todavía no aparece en la lista`} acciones={ocultar}>
      El candado quedó puesto. El teléfono se registra solo en cuanto tenga internet y ahí aparece acá.
    </Banda>
  );
}
