import { Boton } from "../kit/Boton";
import { formatearCodigo, type AccionesDelCobro } from "../peticiones/creditos/acciones";
import { textoMetodo } from "../peticiones/creditos/enumeraciones";
import type { ResultadoDePago } from "../peticiones/creditos/llamadas";
import { formatearMonto } from "../peticiones/dinero";

const CIERRE = "Lo escribe en «Tengo un código de desbloqueo», en la pantalla de bloqueo.";

function CodigosParaDictar({ acciones }: { acciones: AccionesDelCobro }) {
  const { desbloqueo } = acciones;
  if (desbloqueo === null) return null;
  if (desbloqueo.codigo !== null) {
    const formateado = desbloqueo.formateado?.trim() ? desbloqueo.formateado : formatearCodigo(desbloqueo.codigo);
    return (
      <div className="movil-codigo" role="alert">
        <p>El teléfono se desbloquea solo en cuanto tenga señal. Si no tiene datos, dictale este código:</p>
        <p className="codigo-dictar-movil">{formateado}</p>
        <p>{CIERRE}</p>
      </div>
    );
  }
  if (desbloqueo.codigos.length > 0) {
    return (
      <div className="movil-codigo" role="alert">
        <p>Los teléfonos se desbloquean solos en cuanto tengan señal. Si alguno no tiene datos, dictale el código de ESE teléfono:</p>
        <ul>
          {desbloqueo.codigos.map((c) => (
            <li key={c.deviceId || c.codigo} className="movil-codigo-equipo">
              <span>{c.equipo}</span>
              <span className="codigo-dictar-movil">{c.formateado}</span>
            </li>
          ))}
        </ul>
        <p>{CIERRE}</p>
      </div>
    );
  }
  return <p className="movil-nota">El desbloqueo ya salió: el teléfono lo aplica en cuanto tenga señal.</p>;
}

interface Props {
  resultado: ResultadoDePago;
  clave: string;
  alAgenda: () => void;
  alFicha: () => void;
}

// What the payment did: its receipt, what is still owed, and the codes to
// dictate when the client's phone has no data to receive its unlock.
export function ResultadoCobrador({ resultado, clave, alAgenda, alFicha }: Props) {
  const { pago, credito, acciones } = resultado;
  return (
    <div className="movil-resultado">
      <p className="movil-listo" role="status">
        Pago registrado
      </p>
      <h1 className="movil-titulo movil-monto">{formatearMonto(pago.monto, clave)}</h1>
      <p className="movil-venta">
        Recibo {pago.recibo} · {credito.cliente.nombre} · {textoMetodo(pago.metodo)}
      </p>
      <dl className="movil-cifras">
        <div className="movil-cifra">
          <dt>Saldo que queda</dt>
          <dd>{formatearMonto(credito.saldo, clave)}</dd>
        </div>
        <div className={credito.vencido > 0 ? "movil-cifra atencion" : "movil-cifra"}>
          <dt>Vencido</dt>
          <dd>{formatearMonto(credito.vencido, clave)}</dd>
        </div>
      </dl>
      <CodigosParaDictar acciones={acciones} />
      {acciones.sugerirLiberar && (
        <p className="movil-nota">Terminó de pagar. El equipo se libera desde la computadora, con la ficha del crédito.</p>
      )}
      <div className="movil-pie">
        <Boton variante="primario" onClick={alAgenda}>
          Volver a la agenda
        </Boton>
        <Boton onClick={alFicha}>Ver la ficha</Boton>
      </div>
    </div>
  );
}
