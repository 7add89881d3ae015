import { useState } from "react";
import { Casilla } from "../../kit/Casilla";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { mensajeDeError } from "../../peticiones/errores";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

interface Props {
  equipo: Equipo;
  alConfirmar: () => Promise<unknown>;
  alCerrar: () => void;
}

// For a phone that will never answer again: it leaves the list, nothing is sent to it.
export function DialogoDarDeBaja({ equipo, alConfirmar, alCerrar }: Props) {
  const [confirmo, setConfirmo] = useState(false);
  const envio = usarEnvio();
  const confirmar = () => {
    if (!confirmo || envio.enviando) return;
    void envio.correr(alConfirmar).then((r) => {
      if (r.ok) alCerrar();
    });
  };
  return (
    <Dialogo
      titulo={`Dar de baja ${equipo.nombre}`}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={confirmo && !envio.enviando ? confirmar : undefined}
      pie={
        <PieDeEnvio texto="Dar de baja" enviandoTexto="Dando de baja…" enviando={envio.enviando} apagado={!confirmo} alCancelar={alCerrar} alEnviar={confirmar} />
      }
    >
      <FichaDeDialogo equipo={equipo} />
      <p>Para un teléfono que no va a volver a contestar: se restableció de fábrica, se perdió o se lo cambiaron al cliente.</p>
      <ul className="lista-consecuencias">
        <li>El equipo sale de la lista de equipos que administra tu negocio.</li>
        <li>Si el mismo teléfono vuelve restablecido, se da de alta por cable como un equipo nuevo.</li>
        <li>
          No se le manda nada al teléfono. Si todavía tiene Morvasta, queda como está y ya no recibe ninguna orden, ni para
          desbloquearlo: en ese caso, esperá a que tenga señal y usá «Liberar equipo».
        </li>
      </ul>
      <Casilla marcada={confirmo} deshabilitada={envio.enviando} alCambiar={setConfirmo}>
        Confirmo que este teléfono se restableció, se perdió o ya no está con el cliente
      </Casilla>
      {envio.error !== null && (
        <Bloque titulo="No se pudo" alerta>
          {mensajeDeError(envio.error, "No se pudo dar de baja. Revisá la conexión y volvé a intentar.")}
        </Bloque>
      )}
    </Dialogo>
  );
}
