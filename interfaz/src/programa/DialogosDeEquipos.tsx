import { DialogoAutorizacion } from "../telefonos/dialogos/DialogoAutorizacion";
import { DialogoAviso } from "../telefonos/dialogos/DialogoAviso";
import { DialogoBloqueo } from "../telefonos/dialogos/DialogoBloqueo";
import { DialogoCodigoSinInternet } from "../telefonos/dialogos/DialogoCodigoSinInternet";
import { DialogoCuentaDeRescate } from "../telefonos/dialogos/DialogoCuentaDeRescate";
import { DialogoDarDeBaja } from "../telefonos/dialogos/DialogoDarDeBaja";
import { DialogoFalloDeOrden } from "../telefonos/dialogos/DialogoFalloDeOrden";
import { DialogoNombre } from "../telefonos/dialogos/DialogoNombre";
import { DialogoPruebaDeContacto } from "../telefonos/dialogos/DialogoPruebaDeContacto";
import { DialogoSoloWindows } from "../telefonos/dialogos/DialogoSoloWindows";
import type { AccionesDeEquipos } from "./useAccionesDeEquipos";

interface Props {
  acciones: AccionesDeEquipos;
  hoy: string;
  // The business locks phones in arrears automatically.
  bloqueoAutomatico: boolean;
  // The business's money profile, for the arrears shown before a lock.
  clave: string | null;
  alImprimirAutorizacion?: () => void;
  alDescargar: () => void;
}

// The dialog of the device action under way, and the contact test's.
export function DialogosDeEquipos({ acciones, hoy, bloqueoAutomatico, clave, alImprimirAutorizacion, alDescargar }: Props) {
  const { dialogo, cerrar } = acciones;
  const prueba = acciones.contacto.prueba;
  return (
    <>
      {prueba !== null && dialogo === null && (
        <DialogoPruebaDeContacto equipo={prueba.equipo} paso={prueba.paso} ms={prueba.ms} alCerrar={acciones.contacto.cerrar} />
      )}
      {dialogo?.tipo === "bloqueo" && (
        <DialogoBloqueo
          equipo={dialogo.equipo}
          accion={dialogo.accion}
          enviando={acciones.enviando}
          hoy={hoy}
          bloqueoAutomatico={bloqueoAutomatico}
          clave={clave}
          alConfirmar={(pausa) => void acciones.confirmarBloqueo(pausa)}
          alCancelar={cerrar}
        />
      )}
      {dialogo?.tipo === "fallo-orden" && (
        <DialogoFalloDeOrden
          equipo={dialogo.equipo}
          accion={dialogo.accion}
          mensaje={dialogo.mensaje}
          incierto={dialogo.incierto}
          alReintentar={acciones.reintentarBloqueo}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "nombre" && (
        <DialogoNombre
          equipo={dialogo.equipo}
          enviando={acciones.enviando}
          error={dialogo.error}
          alGuardar={(texto) => void acciones.guardarNombre(texto)}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "rescate" && (
        <DialogoCuentaDeRescate
          equipo={dialogo.equipo}
          paso={dialogo.paso}
          alAbrirAjustes={acciones.abrirAjustesDeRescate}
          alReintentar={acciones.reintentarMuro}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "codigo" && (
        <DialogoCodigoSinInternet
          equipo={dialogo.equipo}
          hoy={hoy}
          bloqueoAutomatico={bloqueoAutomatico}
          alPedir={(motivo, pausa) => acciones.pedirCodigo(dialogo.equipo, motivo, pausa)}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "aviso" && (
        <DialogoAviso
          equipo={dialogo.equipo}
          alEnviar={(titulo, mensaje) => acciones.mandarAviso(dialogo.equipo, titulo, mensaje)}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "autorizacion" && (
        <DialogoAutorizacion
          equipo={dialogo.equipo}
          hoy={hoy}
          alImprimir={alImprimirAutorizacion}
          alGuardar={(firmas) => acciones.guardarAutorizacion(dialogo.equipo, firmas)}
          alCerrar={cerrar}
        />
      )}
      {dialogo?.tipo === "baja" && (
        <DialogoDarDeBaja equipo={dialogo.equipo} alConfirmar={() => acciones.darDeBaja(dialogo.equipo)} alCerrar={cerrar} />
      )}
      {dialogo?.tipo === "solo-windows" && <DialogoSoloWindows que="Dar de alta un equipo" alDescargar={alDescargar} alCerrar={cerrar} />}
    </>
  );
}
