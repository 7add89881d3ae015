// The device dialogs the credit screen opens (offline code, release), which
// belong to the device side; the window puts them together here.
import { useState } from "react";
import { usarEnvio } from "../kit/usarEnvio";
import type { PedidoDeEquipo } from "../creditos/credito/PantallaCredito";
import { mandarOrden, pedirCodigoSinInternet } from "../peticiones/equipos/llamadas";
import { DialogoCodigoSinInternet } from "../telefonos/dialogos/DialogoCodigoSinInternet";
import { DialogoLiberar, type PasoDeLiberacion } from "../telefonos/dialogos/DialogoLiberar";

interface Props {
  pedido: PedidoDeEquipo;
  hoy: string;
  alCerrar: () => void;
  // The code also sends an unlock, the release its order: the credit screen
  // asks again once the phone has had time to apply it.
  alOrden: () => void;
}

function Liberacion({ pedido, alCerrar, alOrden }: Omit<Props, "hoy">) {
  const [paso, setPaso] = useState<PasoDeLiberacion>("confirmar");
  const envio = usarEnvio();
  const confirmar = () =>
    void envio.correr(() => mandarOrden(pedido.equipo.id, "RELEASE", pedido.motivo)).then((r) => {
      setPaso(r.ok ? "enviada" : "error");
      if (r.ok) alOrden();
    });
  return (
    <DialogoLiberar
      equipo={pedido.equipo}
      paso={paso}
      enviando={envio.enviando}
      falla={envio.error}
      alConfirmar={confirmar}
      alReintentar={() => setPaso("confirmar")}
      alCerrar={alCerrar}
    />
  );
}

export function DialogoDeEquipoDelCredito({ pedido, hoy, alCerrar, alOrden }: Props) {
  if (pedido.tipo === "liberar") return <Liberacion pedido={pedido} alCerrar={alCerrar} alOrden={alOrden} />;
  return (
    <DialogoCodigoSinInternet
      equipo={pedido.equipo}
      hoy={hoy}
      bloqueoAutomatico={pedido.bloqueoAutomatico}
      bloqueoDelCredito={pedido.bloqueoDelCredito}
      alPedir={(motivo, pausaHasta) =>
        pedirCodigoSinInternet(pedido.equipo.id, motivo, pausaHasta).then((codigo) => {
          alOrden();
          return codigo;
        })
      }
      alCerrar={alCerrar}
    />
  );
}
