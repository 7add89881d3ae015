import { esEscritorio } from "../peticiones/host";
import type { Telefono } from "../peticiones/telefonos";
import type { Sesion } from "../sesion/sesion";
import { SinEquipos } from "../telefonos/lista/SinEquipos";
import { TablaDeEquipos } from "../telefonos/lista/TablaDeEquipos";
import type { ManejadoresDeEquipos } from "../telefonos/lista/manejadores";
import { TelefonosEnElCable } from "./TelefonosEnElCable";
import type { useEquipos } from "./useEquipos";

interface Props {
  lista: ReturnType<typeof useEquipos>;
  sesion: Sesion | null;
  manejadores: ManejadoresDeEquipos;
  telefonos: readonly Telefono[];
  sinPuerto: boolean;
  alConfigurar: (telefono: Telefono) => void;
  alDescargar: () => void;
}

// The device view: the phones on the cable with their way into the set-up
// guide, then the first-run screen or the list of the business's devices.
export function Tablero({ lista, sesion, manejadores, telefonos, sinPuerto, alConfigurar, alDescargar }: Props) {
  const primeraVez = !lista.cargando && lista.equipos.length === 0 && lista.conexion === "conectado";
  return (
    <>
      <TelefonosEnElCable telefonos={telefonos} alConfigurar={alConfigurar} />
      {primeraVez ? (
        <SinEquipos escritorio={esEscritorio()} sinPuerto={sinPuerto} alDescargar={alDescargar} />
      ) : (
        <TablaDeEquipos
          equipos={lista.equipos}
          cargando={lista.cargando}
          hayServidor={lista.conexion === "conectado"}
          permisos={sesion?.permisos}
          zonaHoraria={sesion?.negocio.zonaHoraria}
          manejadores={manejadores}
        />
      )}
    </>
  );
}
