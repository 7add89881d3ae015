// Whichever enrolment dialog is open over the window.
import type { useAlta } from "./useAlta";
import { DialogoConsentimiento } from "./DialogoConsentimiento";
import { DialogoDeDeteccion } from "./DialogoDeDeteccion";
import { DialogoInicioManual } from "./DialogoInicioManual";
import { DialogoRevisionPrevia } from "./DialogoRevisionPrevia";
import { DialogoVariosTelefonos } from "./DialogoVariosTelefonos";

interface Props {
  alta: ReturnType<typeof useAlta>;
  hoy: string;
  impedimento: string | null;
  alImprimirClausula?: () => void;
}

export function DialogosDeAlta({ alta, hoy, impedimento, alImprimirClausula }: Props) {
  const { deteccion, dialogo, creditos, acciones } = alta;
  if (deteccion !== null) {
    return (
      <DialogoDeDeteccion
        key={deteccion.telefono.serial}
        telefono={deteccion.telefono}
        modo={deteccion.modo}
        creditos={creditos}
        hoy={hoy}
        impedimentoDelNegocio={impedimento}
        etiquetaInicial={deteccion.etiquetaInicial}
        reemplaza={deteccion.reemplaza}
        elegirReemplazo={deteccion.elegirReemplazo}
        alImprimirClausula={alImprimirClausula}
        alComenzar={acciones.comenzarDeteccion}
        alDescartar={acciones.descartarDeteccion}
      />
    );
  }
  switch (dialogo?.tipo) {
    case "manual":
      return (
        <DialogoInicioManual
          creditos={creditos}
          hoy={hoy}
          alImprimirClausula={alImprimirClausula}
          impedimentoDelNegocio={impedimento}
          alEmpezar={acciones.empezarManual}
          alCerrar={acciones.cerrarDialogo}
        />
      );
    case "consentimiento":
      return (
        <DialogoConsentimiento
          creditos={creditos}
          hoy={hoy}
          alImprimirClausula={alImprimirClausula}
          alConfirmar={acciones.confirmarConsentimiento}
          alCancelar={acciones.cerrarDialogo}
        />
      );
    case "varios":
      return (
        <DialogoVariosTelefonos
          elegido={dialogo.telefono}
          cuantos={dialogo.cuantos}
          alConfirmar={acciones.confirmarVarios}
          alCancelar={acciones.cerrarDialogo}
        />
      );
    case "revision":
      return (
        <DialogoRevisionPrevia
          telefono={dialogo.telefono}
          problemas={dialogo.problemas}
          revisando={dialogo.revisando}
          alRevisarDeNuevo={() => void acciones.revisarDeNuevo()}
          alContinuar={acciones.continuarIgual}
          alCancelar={acciones.cerrarDialogo}
        />
      );
    default:
      return null;
  }
}
