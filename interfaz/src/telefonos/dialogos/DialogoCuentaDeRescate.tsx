import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { TextoEnviando } from "../../kit/TextoEnviando";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { FichaDeDialogo } from "./piezas";

export type PasoDeRescate = "enviando" | "enviada" | "sin-cuentas" | "fallo";

interface Props {
  equipo: Equipo;
  paso: PasoDeRescate;
  alAbrirAjustes: () => void;
  alReintentar: () => void;
  alCerrar: () => void;
}

function Pie({ paso, alAbrirAjustes, alReintentar, alCerrar }: Omit<Props, "equipo">) {
  switch (paso) {
    case "enviando":
      return (
        <Boton variante="primario" disabled>
          <TextoEnviando enviando texto="" />
        </Boton>
      );
    case "sin-cuentas":
      return (
        <>
          <Boton onClick={alCerrar}>Ahora no</Boton>
          <Boton variante="primario" onClick={alAbrirAjustes}>
            Abrir Ajustes
          </Boton>
        </>
      );
    case "fallo":
      return (
        <>
          <Boton onClick={alCerrar}>Cerrar</Boton>
          <Boton variante="primario" onClick={alReintentar}>
            Reintentar
          </Boton>
        </>
      );
    case "enviada":
      return (
        <Boton variante="primario" onClick={alCerrar}>
          Entendido
        </Boton>
      );
  }
}

export function DialogoCuentaDeRescate(props: Props) {
  const { equipo, paso } = props;
  return (
    <Dialogo titulo="Cuenta de rescate" ocupado={paso === "enviando"} alarma={paso === "fallo"} alCerrar={props.alCerrar} pie={<Pie {...props} />}>
      <FichaDeDialogo equipo={equipo} />
      {paso === "enviando" && <p>Mandando la cuenta de rescate al equipo…</p>}
      {paso === "enviada" && (
        <>
          <p>
            La orden ya salió. El teléfono aplica la cuenta de rescate en cuanto tenga internet: no hace falta el cable ni
            traerlo al local.
          </p>
          <p>Mientras tanto, en la lista este equipo dice «Cuenta de rescate sin actualizar». El aviso se apaga solo cuando el teléfono confirme.</p>
        </>
      )}
      {paso === "sin-cuentas" && (
        <p>
          Tu negocio todavía no tiene ninguna cuenta de rescate conectada, así que no hay nada que mandarle al equipo. Se conecta
          UNA vez para todo el negocio, desde Ajustes, con la cuenta de Google del negocio.
        </p>
      )}
      {paso === "fallo" && (
        <p>No se pudo mandar la orden. Suele ser un corte de internet de esta computadora: revisá la conexión y reintentá.</p>
      )}
    </Dialogo>
  );
}
