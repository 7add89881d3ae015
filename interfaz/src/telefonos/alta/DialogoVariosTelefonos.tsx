import { useRef } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { FichaSimple } from "../../kit/FichaSimple";
import type { Telefono } from "../../peticiones/telefonos";
import { nombreOSinIdentificar } from "../../peticiones/nombreDelTelefono";

interface Props {
  elegido: Telefono;
  cuantos: number;
  alConfirmar: () => void;
  alCancelar: () => void;
}

// Several phones ready at once: the lock must reach the one in the operator's hand.
export function DialogoVariosTelefonos({ elegido, cuantos, alConfirmar, alCancelar }: Props) {
  const cancelar = useRef<HTMLButtonElement>(null);
  return (
    <Dialogo
      titulo="Hay más de un teléfono conectado"
      alarma
      primerFoco={cancelar}
      alCerrar={alCancelar}
      pie={
        <>
          <Boton ref={cancelar} onClick={alCancelar}>
            Cancelar
          </Boton>
          <Boton variante="primario" onClick={alConfirmar}>
            Sí, configurar este
          </Boton>
        </>
      }
    >
      <p>
        Hay {cuantos} teléfonos enchufados y listos al mismo tiempo. Lo más seguro es desconectar todos menos el que estás
        configurando, y volver a intentar.
      </p>
      <FichaSimple
        titulo={nombreOSinIdentificar(elegido.fabricante, elegido.modelo)}
        detalle={`Serie ${elegido.serial}`}
      />
      <div className="bloque-marca">
        <strong>Si seguís</strong>
        <p>
          El candado se le pone a ESE equipo, el de arriba. Si no es el que tenés en la mano, el cliente se va a llevar un
          teléfono sin candado.
        </p>
      </div>
    </Dialogo>
  );
}
