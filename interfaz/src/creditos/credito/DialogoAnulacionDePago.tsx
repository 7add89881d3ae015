// Annulling a payment recorded by mistake: the amount goes back to the
// balance, the receipt stays marked, and a credit back in mora may relock.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { anularPago, type MovimientoDeCobro } from "../../peticiones/creditos/llamadas";
import type { CreditoDetalle, Pago } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { CampoMotivo, useMotivo } from "../dialogos/CampoMotivo";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { PanelDeAcciones } from "../piezas/PanelDeAcciones";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";

interface Props {
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  pago: Pago;
  alCerrar: () => void;
  alAnulado: (movimiento: MovimientoDeCobro) => void;
  alBloquear?: () => void;
}

function FichaDelPago({ pago, clave }: { pago: Pago; clave: string }) {
  return (
    <div className="ficha-pago">
      <div>
        <strong>{`Recibo ${pago.recibo}`}</strong>
        <span className="dato-suave">{[formatearFecha(pago.fecha), textoMetodo(pago.metodo), pago.registradoPor.nombre].join(" · ")}</span>
      </div>
      <strong>{formatearMonto(pago.monto, clave)}</strong>
    </div>
  );
}

export function DialogoAnulacionDePago({ sesion, credito, pago, alCerrar, alAnulado, alBloquear }: Props) {
  const clave = claveDe(sesion);
  const motivo = useMotivo();
  const envio = usarEnvio();
  const [hecho, setHecho] = useState<MovimientoDeCobro | null>(null);
  const campo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);

  if (hecho !== null) {
    return (
      <Dialogo
        titulo="Pago anulado"
        subtitulo={`${credito.codigo} · ${credito.cliente.nombre}`}
        alCerrar={alCerrar}
        alAceptar={alCerrar}
        pie={<Boton variante="primario" onClick={alCerrar}>Listo</Boton>}
      >
        <div className="credito-dialogo">
          <FichaDelPago pago={pago} clave={clave} />
          <dl className="resumen-movimiento">
            <div>
              <dt>Saldo ahora</dt>
              <dd>
                <strong>{formatearMonto(hecho.credito.saldo, clave)}</strong>
              </dd>
            </div>
            {hecho.credito.vencido > 0 && (
              <div>
                <dt>Vencido</dt>
                <dd>{formatearMonto(hecho.credito.vencido, clave)}</dd>
              </div>
            )}
          </dl>
          <PanelDeAcciones acciones={hecho.acciones} alBloquear={alBloquear} />
        </div>
      </Dialogo>
    );
  }

  const anular = async () => {
    const limpio = motivo.revisar();
    if (limpio === null) return;
    const r = await envio.correr(() => anularPago(pago.id, limpio));
    if (!r.ok) return;
    setHecho(r.valor);
    alAnulado(r.valor);
  };
  return (
    <Dialogo
      titulo="Anular el pago"
      subtitulo={pago.recibo}
      primerFoco={campo}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void anular()}
      pie={<PieDeEnvio enviando={envio.enviando} texto="Anular el pago" enviandoTexto="Anulando…" alCancelar={alCerrar} alEnviar={() => void anular()} />}
    >
      <div className="credito-dialogo">
        <FichaDelPago pago={pago} clave={clave} />
        <ul className="lista-consecuencias">
          <li>El monto vuelve al saldo del crédito y sale de la caja del día.</li>
          <li>El recibo queda marcado como anulado; si se reimprime, lo dice.</li>
          <li>Si el crédito vuelve a quedar en mora y ese pago había desbloqueado el equipo, se vuelve a bloquear.</li>
        </ul>
        <CampoMotivo ref={campo} etiqueta="Motivo" placeholder="Ej. se registró dos veces, la transferencia no entró" estado={motivo} />
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
