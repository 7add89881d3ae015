import { useManejadoresEstables } from "../kit/useManejadoresEstables";
import { esEscritorio } from "../peticiones/host";
import type { Sesion } from "../peticiones/sesion/sesion";
import { SinEquipos } from "../telefonos/lista/SinEquipos";
import { TablaDeEquipos } from "../telefonos/lista/TablaDeEquipos";
import { permitirManejadores, type ManejadoresDeEquipos } from "../telefonos/lista/manejadores";
import { PulsoDeLista } from "../telefonos/lista/pulsoDeLista";
import type { useEquipos } from "./useEquipos";

interface Props {
  lista: ReturnType<typeof useEquipos>;
  sesion: Sesion | null;
  manejadores: ManejadoresDeEquipos;
  sinPuerto: boolean;
  alDescargar: () => void;
}

// The device view: the first-run screen or the list of the business's
// devices. A phone on the cable announces itself in its detection dialog.
export function Tablero({ lista, sesion, manejadores, sinPuerto, alDescargar }: Props) {
  // The window makes its handlers anew at each render; the list keeps one set.
  const estables = useManejadoresEstables(manejadores);
  const primeraVez = !lista.cargando && lista.equipos.length === 0 && lista.conexion === "conectado";
  return primeraVez ? (
    <SinEquipos
      escritorio={esEscritorio()}
      sinPuerto={sinPuerto}
      alDescargar={alDescargar}
      daDeAlta={permitirManejadores(estables, sesion?.permisos).alAgregar !== undefined}
    />
  ) : (
    <PulsoDeLista.Provider value={lista.ultimoContacto}>
      <TablaDeEquipos
        equipos={lista.equipos}
        cargando={lista.cargando}
        hayServidor={lista.conexion === "conectado"}
        permisos={sesion?.permisos}
        zonaHoraria={sesion?.negocio.zonaHoraria}
        manejadores={estables}
      />
    </PulsoDeLista.Provider>
  );
}
