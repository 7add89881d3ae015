import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { MOTIVO_YA_REGISTRADO, type RechazoDeAlta } from "../../peticiones/altas";
import { MarcaDeError } from "./MarcaDeError";
import { RC, type EquipoDeAlta } from "./reglas";
import { SelectorDeReemplazo } from "./SelectorDeReemplazo";

interface Props {
  etiqueta: string;
  rechazo: RechazoDeAlta;
  equipos: readonly EquipoDeAlta[];
  puedeReprovisionar: boolean;
  conectado: boolean;
  alReprovisionar: (deviceId: string) => void;
  alVolver: () => void;
}

// The lock is on but the server refused the phone: the way back when it is
// one of the shop's own devices.
export function CierreRechazado({ etiqueta, rechazo, equipos, puedeReprovisionar, conectado, alReprovisionar, alVolver }: Props) {
  const [elegido, setElegido] = useState("");
  const yaRegistrado = rechazo.motivo === MOTIVO_YA_REGISTRADO;
  const ofrece = yaRegistrado && puedeReprovisionar;
  return (
    <section className="cierre" role="alert">
      <MarcaDeError />
      <h2>El candado de {etiqueta} quedó puesto, pero no se registró</h2>
      <p className="motivo">{rechazo.mensaje}</p>
      {yaRegistrado && !puedeReprovisionar && (
        <div className="bloque-marca">
          <strong>Qué hacer</strong>
          <p>{RC}</p>
        </div>
      )}
      {ofrece && (
        <>
          <SelectorDeReemplazo equipos={equipos} valor={elegido} alCambiar={setElegido} />
          <p className="pista-reemplazo">
            Al configurarlo de nuevo reemplaza a ese equipo: conserva su historial y su crédito, y los códigos sin internet que se
            dictaron antes dejan de servir.
            {!conectado && " Volvé a conectar el teléfono por cable para seguir."}
          </p>
        </>
      )}
      <div className="cierre-pie">
        <Boton variante={ofrece ? "suave" : "primario"} onClick={alVolver}>
          Volver a Equipos
        </Boton>
        {ofrece && (
          <Boton variante="primario" disabled={elegido === "" || !conectado} onClick={() => alReprovisionar(elegido)}>
            Volver a configurarlo
          </Boton>
        )}
      </div>
    </section>
  );
}
