import { Boton } from "../../kit/Boton";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { formatearFecha } from "../../peticiones/fechas";
import type { AccionPermitida } from "../reglas/accionesDelCredito";
import { bandaDePagado } from "./detalle";

interface Props {
  credito: CreditoDetalle;
  zona: string;
  pendientes: ReadonlySet<string>;
  liberar: AccionPermitida | null;
  alLiberar: () => void;
  alAbrirCredito: (creditoId: string) => void;
}

// What a closed credit says above everything: paid, annulled or restructured.
export function BandaDelCredito({ credito, zona, pendientes, liberar, alLiberar, alAbrirCredito }: Props) {
  if (credito.estadoCobro === "PAGADO") {
    const banda = bandaDePagado(credito, pendientes);
    return (
      <div className="banda-credito bien" role="status">
        <span>{banda.texto}</span>
        {banda.ofreceLiberar && liberar !== null && (
          <Boton disabled={!liberar.permitida} title={liberar.motivo ?? undefined} onClick={alLiberar}>
            Liberar el equipo
          </Boton>
        )}
      </div>
    );
  }
  if (credito.anulado !== null) {
    return (
      <div className="banda-credito" role="status">
        {`Anulado el ${formatearFecha(credito.anulado.en, zona)}: ${credito.anulado.motivo}`}
      </div>
    );
  }
  if (credito.reestructuradoEn !== null) {
    const nuevo = credito.reestructuradoEn;
    return (
      <div className="banda-credito" role="status">
        <span>{`Se reestructuró: el saldo pasó al crédito ${nuevo.codigo}.`}</span>
        <Boton onClick={() => alAbrirCredito(nuevo.id)}>{`Ver ${nuevo.codigo}`}</Boton>
      </div>
    );
  }
  return null;
}
