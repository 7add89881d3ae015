// The enrolment's views in the window's body: the guide, the run's progress
// and its three closing screens.
import type { Equipo } from "../peticiones/equipos/equipo";
import type { Telefono } from "../peticiones/telefonos";
import { CierreFallido } from "../telefonos/alta/CierreFallido";
import { CierreListo } from "../telefonos/alta/CierreListo";
import { CierreRechazado } from "../telefonos/alta/CierreRechazado";
import { PantallaDeProgreso } from "../telefonos/alta/PantallaDeProgreso";
import { equiposParaReemplazo, type EquipoDeAlta } from "../telefonos/alta/reglas";
import type { useAlta } from "../telefonos/alta/useAlta";
import type { VistaDeAlta } from "../telefonos/alta/vistas";
import { GuiaDeTelefono } from "./GuiaDeTelefono";

export type Alta = ReturnType<typeof useAlta<Equipo>>;

interface Props {
  vista: VistaDeAlta;
  alta: Alta;
  telefonos: readonly Telefono[];
  equipos: readonly EquipoDeAlta[];
  puedeLiberar: boolean;
  hayServidor: boolean;
  alProbarContacto?: (equipo: EquipoDeAlta) => void;
}

export function VistasDeAlta({ vista, alta, telefonos, equipos, puedeLiberar, hayServidor, alProbarContacto }: Props) {
  const a = alta.acciones;
  switch (vista.en) {
    case "asistente":
      return (
        <GuiaDeTelefono
          vista={vista}
          telefonos={telefonos}
          alCambiarPaso={a.alCambiarPaso}
          alCancelar={a.cancelarGuia}
          alTerminar={(telefono) => a.terminarGuia(telefono, vista.etiqueta, vista.alta)}
        />
      );
    case "instalando":
      return <PantallaDeProgreso etiqueta={vista.etiqueta} progreso={alta.progreso} />;
    case "alta-lista": {
      const equipo = vista.equipo;
      return (
        <CierreListo
          etiqueta={vista.etiqueta}
          telefono={vista.telefono}
          usoCuentaMi={vista.cuentaMi}
          advertencias={vista.avisos}
          cuentaRescate={vista.cuentaRescate}
          exentoDeAhorro={vista.exentoDeAhorro}
          enCamino={vista.enCamino}
          sinEnlazar={vista.sinEnlazar}
          alReintentarExencion={() => a.reintentarExencion(vista.telefono.serial)}
          alProbarContacto={equipo !== undefined && hayServidor && alProbarContacto ? () => alProbarContacto(equipo) : undefined}
          alConfigurarOtro={a.configurarOtro}
          alVolver={a.volver}
        />
      );
    }
    case "alta-fallida":
      return (
        <CierreFallido
          motivo={vista.motivo}
          quedoComoEstaba={vista.quedoComoEstaba}
          alVerDiagnostico={a.verDiagnostico}
          alReintentar={() => a.reintentar(vista)}
          alVolver={a.volver}
        />
      );
    case "alta-rechazada":
      return (
        <CierreRechazado
          etiqueta={vista.etiqueta}
          rechazo={vista.rechazo}
          equipos={equiposParaReemplazo(equipos)}
          puedeReprovisionar={puedeLiberar}
          conectado={telefonos.some((t) => t.serial === vista.telefono.serial && t.situacion === "listo")}
          alReprovisionar={(id) => a.reprovisionar(vista, id)}
          alVolver={a.volver}
        />
      );
  }
}
