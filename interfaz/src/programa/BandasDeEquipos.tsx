import { abrirBitacora } from "../peticiones/programa";
import { BandaAgente } from "./BandaAgente";
import { BandaDelCable } from "./BandaDelCable";
import { BandaSinConexion } from "./BandaSinConexion";
import type { Vista } from "./navegacion";
import type { useTelefonos } from "./useTelefonos";

const SIN_CONEXION_EN: ReadonlySet<Vista["en"]> = new Set(["tablero", "cobros", "clientes", "asistente"]);

interface Props {
  vista: Vista;
  cable: ReturnType<typeof useTelefonos>;
  reintentandoServidor: boolean;
  alReintentarServidor: () => void;
}

// The bands of the phone side above the view: the cable's diagnosis and the
// agent update (over the device list), and the lost server.
export function BandasDeEquipos({ vista, cable, reintentandoServidor, alReintentarServidor }: Props) {
  const enTablero = vista.en === "tablero";
  return (
    <>
      {enTablero && cable.diagnostico !== null && (
        <BandaDelCable
          diagnostico={cable.diagnostico}
          reintentando={cable.reintentando}
          alReintentar={() => void cable.reintentarCable()}
          alVerDiagnostico={() => void abrirBitacora().catch(() => {})}
        />
      )}
      {enTablero && cable.avisoAgente !== null && <BandaAgente aviso={cable.avisoAgente} />}
      {reintentandoServidor && SIN_CONEXION_EN.has(vista.en) && (
        <BandaSinConexion donde={vista.en === "asistente" ? "asistente" : "tablero"} alReintentar={alReintentarServidor} />
      )}
    </>
  );
}
