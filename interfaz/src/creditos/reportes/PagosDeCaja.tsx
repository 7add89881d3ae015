import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha, horaEnZona } from "../../peticiones/fechas";
import type { PagoDeCaja } from "../../peticiones/reportes";

interface Props {
  pagos: readonly PagoDeCaja[];
  clave: string;
  zona: string;
  // The column of who collected, in the whole business's cash only.
  conCobrador: boolean;
  alAbrirCredito: (creditoId: string) => void;
}

// Every payment of the period; the annulled ones struck through.
export function PagosDeCaja({ pagos, clave, zona, conCobrador, alAbrirCredito }: Props) {
  if (pagos.length === 0) return <p className="caja-vacia">No hay pagos en el período.</p>;
  return (
    <table className="tabla-compacta caja-pagos">
      <thead>
        <tr>
          <th>Recibo</th>
          <th>Cuándo</th>
          <th>Cliente</th>
          <th>Crédito</th>
          <th>Forma</th>
          {conCobrador && <th>Cobró</th>}
          <th className="cifra-col">Monto</th>
        </tr>
      </thead>
      <tbody>
        {pagos.map((p) => (
          <tr key={p.id} className={p.anulado ? "anulado" : undefined}>
            <td className="caja-recibo">{p.recibo}</td>
            <td>
              {formatearFecha(p.fecha)} <span className="caja-hora">{horaEnZona(p.registradoAt, zona)}</span>
            </td>
            <td>{p.cliente.nombre}</td>
            <td>
              {p.creditoId === null ? (
                p.creditoCodigo
              ) : (
                <button
                  type="button"
                  className="boton-texto"
                  aria-label={`Abrir el crédito ${p.creditoCodigo}`}
                  onClick={() => alAbrirCredito(p.creditoId!)}
                >
                  {p.creditoCodigo}
                </button>
              )}
            </td>
            <td>
              {textoMetodo(p.metodo)}
              {p.anulado && <span className="marca-anulado">Anulado</span>}
            </td>
            {conCobrador && <td>{p.registradoPor.nombre}</td>}
            <td className="cifra-col">{formatearMonto(p.monto, clave)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
