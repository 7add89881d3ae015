// Above the device list: a guide left half-way (desktop window only) and an
// enrolment still awaiting the server.
import { BandaAltaEnCamino } from "../kit/BandaAltaEnCamino";
import { BandaAltaPendiente } from "../telefonos/alta/BandaAltaPendiente";
import type { Alta } from "./VistasDeAlta";

export function BandasDeAlta({ alta, escritorio }: { alta: Alta; escritorio: boolean }) {
  return (
    <>
      {escritorio && alta.pendiente !== null && (
        <BandaAltaPendiente
          pendiente={alta.pendiente}
          alDescartar={alta.acciones.descartarPendiente}
          alContinuar={alta.acciones.continuarPendiente}
        />
      )}
      {alta.enCamino !== null && (
        <BandaAltaEnCamino
          etiqueta={alta.enCamino.etiqueta}
          vencida={alta.enCamino.vencida}
          rechazo={alta.enCamino.rechazo}
          alDescartar={alta.acciones.ocultarEnCamino}
        />
      )}
    </>
  );
}
