// One entry to the five action dialogs, for the screens that offer them on a
// credit (the collections dashboard, the credit screen): the screen keeps which
// action is open and hears one outcome, tagged with its action.
import type { ResultadoDePago } from "../../peticiones/creditos/llamadas";
import type { Credito, Gestion } from "../../peticiones/creditos/registros";
import type { SesionDeCobro } from "../sesionDeCobro";
import { DialogoAnulacion } from "./DialogoAnulacion";
import { DialogoBloqueo } from "./DialogoBloqueo";
import { DialogoDesbloqueo } from "./DialogoDesbloqueo";
import { DialogoGestion } from "./DialogoGestion";
import { DialogoPago } from "./DialogoPago";

export type AccionDeDialogo = "pago" | "gestion" | "bloquear" | "desbloquear" | "anular";

export type DesenlaceDeAccion =
  | { accion: "pago"; resultado: ResultadoDePago }
  | { accion: "gestion"; gestion: Gestion }
  | { accion: "bloquear"; commandIds: string[] }
  | { accion: "desbloquear"; commandIds: string[] }
  | { accion: "anular"; credito: Credito };

interface Props {
  accion: AccionDeDialogo;
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  // Every outcome but the payment's means the dialog is done: the caller closes it.
  // The payment stays open on its result until its own "Listo".
  alTerminar: (desenlace: DesenlaceDeAccion) => void;
  // From the payment's result: the suggested next step on the phones.
  alDesbloquear?: () => void;
  alLiberar?: () => void;
  // A payment's or collection action's key was already used by a first
  // attempt with other data: the caller reloads what it shows.
  alYaRegistrado?: () => void;
}

export function DialogoDeAccion({ accion, sesion, credito, alCerrar, alTerminar, alDesbloquear, alLiberar, alYaRegistrado }: Props) {
  const comunes = { sesion, credito, alCerrar };
  switch (accion) {
    case "pago":
      return (
        <DialogoPago
          {...comunes}
          alPagado={(resultado) => alTerminar({ accion, resultado })}
          alDesbloquear={alDesbloquear}
          alLiberar={alLiberar}
          alYaRegistrado={alYaRegistrado}
        />
      );
    case "gestion":
      return <DialogoGestion {...comunes} alGuardada={(gestion) => alTerminar({ accion, gestion })} alYaRegistrado={alYaRegistrado} />;
    case "bloquear":
      return <DialogoBloqueo {...comunes} alBloqueado={(commandIds) => alTerminar({ accion, commandIds })} />;
    case "desbloquear":
      return <DialogoDesbloqueo {...comunes} alDesbloqueado={(commandIds) => alTerminar({ accion, commandIds })} />;
    case "anular":
      return <DialogoAnulacion {...comunes} alAnulado={(anulado) => alTerminar({ accion, credito: anulado })} />;
  }
}
