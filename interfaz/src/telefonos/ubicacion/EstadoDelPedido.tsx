import { textoEspera } from "./textos";
import type { Pedido } from "./usePedidoDeUbicacion";

interface Props {
  pedido: Pedido;
  segundos: number;
  hayPosicion: boolean;
}

function Espera({ tono, rotulo, texto }: { tono?: "mal" | "bien"; rotulo: string; texto: string }) {
  return (
    <div className={tono === undefined ? "espera" : `espera espera-${tono}`} role="status">
      <div className="espera-rotulo">{rotulo}</div>
      <p>{texto}</p>
    </div>
  );
}

// Where the last request for a position stands.
export function EstadoDelPedido({ pedido, segundos, hayPosicion }: Props) {
  switch (pedido.estado) {
    case "quieto":
      return null;
    case "no-salio":
    case "fallo":
      return <Espera tono="mal" rotulo="No se pudo" texto={pedido.motivo ?? "El teléfono recibió la orden pero no logró tomar una posición."} />;
    case "vencida":
      return (
        <Espera
          tono="mal"
          rotulo="Sin respuesta"
          texto={`El teléfono no contestó en 20 minutos y la orden venció. Suele ser que está apagado o sin señal. ${hayPosicion ? "Arriba sigue la última posición conocida." : ""} Se puede volver a pedir.`}
        />
      );
    case "llego":
      return <Espera tono="bien" rotulo="Listo" texto="El teléfono reportó su posición. Es la que se ve en el mapa." />;
    case "enviando":
      return <Espera rotulo="Pedido en camino" texto="Mandando la orden al teléfono…" />;
    case "en-camino":
      return (
        <Espera
          rotulo="Pedido en camino"
          texto={
            segundos <= 60
              ? `Esperando al teléfono (${textoEspera(segundos)}). Tiene que encender el GPS y tomar una posición, así que puede tardar hasta un minuto y medio.`
              : `Van ${textoEspera(segundos)} y el teléfono todavía no contesta. Si tiene señal, la orden le llega enseguida; si no, la recibe en su próximo reporte, que es cada quince minutos. Podés cerrar esta pantalla: la orden sigue en pie y la posición queda guardada cuando llegue.`
          }
        />
      );
  }
}
