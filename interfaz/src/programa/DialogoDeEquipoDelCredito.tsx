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
  // The code also sends an unlock: the credit screen follows it.
  alOrden: () => void;
}

function Liberacion({ pedido, alCerrar }: Omit<Props, "hoy" | "alOrden">) {
  const [paso, setPaso] = useState<PasoDeLiberacion>("confirmar");
  const envio = usarEnvio();
  const confirmar = () =>
    void envio.correr(() => mandarOrden(pedido.equipo.id, "RELEASE", pedido.motivo)).then((r) => setPaso(r.ok ? "enviada" : "error"));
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
  if (pedido.tipo === "liberar") return <Liberacion pedido={pedido} alCerrar={alCerrar} />;
  return (
    <DialogoCodigoSinInternet
      equipo={pedido.equipo}
      hoy={hoy}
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
