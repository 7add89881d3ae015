// The dialog open over the credit screen, and what follows each one.
import type { TipoDeAjuste } from "../../peticiones/creditos/enumeraciones";
import type { Credito, CreditoDetalle, Pago } from "../../peticiones/creditos/registros";
import { DialogoDeAccion, type AccionDeDialogo, type DesenlaceDeAccion } from "../dialogos/DialogoDeAccion";
import { puede, type SesionDeCobro } from "../sesionDeCobro";
import { DialogoAjuste } from "./DialogoAjuste";
import { DialogoAnulacionDePago } from "./DialogoAnulacionDePago";
import { DialogoEdicion } from "./DialogoEdicion";
import { DialogoLiquidacion } from "./DialogoLiquidacion";
import { DialogoReestructura } from "./DialogoReestructura";

export type DialogoAbierto =
  | { tipo: AccionDeDialogo }
  | { tipo: "ajuste"; clase: TipoDeAjuste }
  | { tipo: "anular-pago"; pago: Pago }
  | { tipo: "edicion"; equipos: boolean }
  | { tipo: "liquidar" }
  | { tipo: "reestructurar" };

// A lock or unlock order reaches the phone in moments: the screen asks again then.
export const SEGUNDA_VUELTA_MS = 2500;

interface Props {
  abierto: DialogoAbierto;
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  alCerrar: () => void;
  alAbrir: (dialogo: DialogoAbierto) => void;
  alTomar: (credito: Credito) => void;
  alRefrescar: () => void;
  alAvisar: (texto: string) => void;
  alAbrirCredito: (creditoId: string) => void;
  alLiberar?: () => void;
}

export function DialogosDelCredito(p: Props) {
  const { abierto, sesion, credito, alCerrar } = p;
  const ordenes = puede(sesion, "equipos.ordenes");
  const alDesbloquear = ordenes ? () => p.alAbrir({ tipo: "desbloquear" }) : undefined;
  const alLiberar = p.alLiberar && (() => {
    alCerrar();
    p.alLiberar?.();
  });
  const ordenSalida = (texto: string) => {
    alCerrar();
    p.alAvisar(texto);
    p.alRefrescar();
    setTimeout(p.alRefrescar, SEGUNDA_VUELTA_MS);
  };
  const terminar = (d: DesenlaceDeAccion) => {
    switch (d.accion) {
      case "pago":
        return p.alTomar(d.resultado.credito);
      case "gestion":
        alCerrar();
        p.alAvisar("Gestión guardada.");
        return p.alRefrescar();
      case "bloquear":
        return ordenSalida("La orden salió: el equipo se bloquea en unos segundos.");
      case "desbloquear":
        return ordenSalida("La orden salió: el equipo se desbloquea en unos segundos.");
      case "anular":
        alCerrar();
        p.alAvisar(`El crédito ${credito.codigo} quedó anulado.`);
        return p.alTomar(d.credito);
    }
  };
  switch (abierto.tipo) {
    case "ajuste":
      return (
        <DialogoAjuste
          sesion={sesion}
          credito={credito}
          tipo={abierto.clase}
          alCerrar={alCerrar}
          alAjustado={(m) => p.alTomar(m.credito)}
          alYaRegistrado={p.alRefrescar}
        />
      );
    case "anular-pago":
      return (
        <DialogoAnulacionDePago
          sesion={sesion}
          credito={credito}
          pago={abierto.pago}
          alCerrar={alCerrar}
          alAnulado={(m) => p.alTomar(m.credito)}
          alBloquear={ordenes ? () => p.alAbrir({ tipo: "bloquear" }) : undefined}
        />
      );
    case "edicion":
      return (
        <DialogoEdicion
          sesion={sesion}
          credito={credito}
          enfocarEquipos={abierto.equipos}
          alCerrar={alCerrar}
          alGuardado={(c) => {
            alCerrar();
            p.alTomar(c);
            p.alAvisar("Cambios guardados.");
          }}
        />
      );
    case "liquidar":
      return (
        <DialogoLiquidacion
          sesion={sesion}
          credito={credito}
          alCerrar={alCerrar}
          alLiquidado={(r) => p.alTomar(r.credito)}
          alDesbloquear={alDesbloquear}
          alLiberar={alLiberar}
          alYaRegistrado={p.alRefrescar}
        />
      );
    case "reestructurar":
      return (
        <DialogoReestructura
          sesion={sesion}
          credito={credito}
          alCerrar={alCerrar}
          alReestructurado={(nuevo) => {
            alCerrar();
            p.alAbrirCredito(nuevo.id);
          }}
          alYaRegistrado={p.alRefrescar}
        />
      );
    default:
      return (
        <DialogoDeAccion
          accion={abierto.tipo}
          sesion={sesion}
          credito={credito}
          alCerrar={alCerrar}
          alTerminar={terminar}
          alDesbloquear={alDesbloquear}
          alLiberar={alLiberar}
          alYaRegistrado={p.alRefrescar}
        />
      );
  }
}
