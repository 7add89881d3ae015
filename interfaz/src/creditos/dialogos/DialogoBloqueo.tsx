// Locking a credit's phones for arrears; the motive is written for the user.
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { bloquearPorMora } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";
import { PieDeEnvio } from "./PieDeEnvio";
import { avisoDeAtraso, comoSeDesbloquea, equiposPorBloquear, fraseDeEquipos, motivoDeBloqueo } from "./textos";

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  // The ids of the orders sent to the phones.
  alBloqueado: (commandIds: string[]) => void;
}

export function DialogoBloqueo({ sesion, credito, alCerrar, alBloqueado }: Props) {
  const envio = usarEnvio();
  const atraso = avisoDeAtraso(credito, claveDe(sesion));
  const bloquear = async () => {
    const hecho = await envio.correr(() => bloquearPorMora(credito.id, motivoDeBloqueo(credito)));
    if (hecho.ok) alBloqueado(hecho.valor);
  };
  const pie = (
    <PieDeEnvio enviando={envio.enviando} texto="Bloquear" enviandoTexto="Bloqueando…" alCancelar={alCerrar} alEnviar={() => void bloquear()} />
  );
  return (
    <Dialogo
      titulo={`Bloquear ${fraseDeEquipos(equiposPorBloquear(credito))} de ${credito.cliente.nombre}`}
      subtitulo={credito.codigo}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void bloquear()}
      pie={pie}
    >
      <div className="credito-dialogo">
        {atraso !== null && (
          <div className="bloque-aviso">
            <div className="bloque-aviso-titulo">Crédito {credito.codigo}</div>
            <p>{atraso}</p>
          </div>
        )}
        <p>
          El teléfono queda restringido en unos segundos. Va a poder hacer llamadas de emergencia y llamar a tu negocio, y en la
          pantalla va a ver tus datos de contacto.
        </p>
        <p>{comoSeDesbloquea(credito.estadoCobro, sesion.negocio.cobranza.desbloquearAlPagar)}</p>
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
