import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import type { Caja } from "../../peticiones/reportes";

const veces = (n: number, una: string, varias: string) => `${n} ${n === 1 ? una : varias}`;

// How the period's money came in: by method (with the sales' down payments
// and the annulments apart) and, for the whole business, by person.
export function ResumenDeCaja({ caja, clave, porPersona }: { caja: Caja; clave: string; porPersona: boolean }) {
  const dinero = (monto: number) => formatearMonto(monto, clave);
  return (
    <div className="caja-paneles">
      <section className="panel caja-panel" aria-label="Por forma de pago">
        <h3>Por forma de pago</h3>
        {caja.porMetodo.length === 0 && <p className="caja-vacia">Sin cobros en el período.</p>}
        {/* One table, so that every count and amount of the card stand in one column. */}
        <table className="tabla-compacta">
          {caja.porMetodo.length > 0 && (
            <tbody>
              {caja.porMetodo.map((m) => (
                <tr key={m.metodo}>
                  <td>{textoMetodo(m.metodo)}</td>
                  <td className="cifra-col">{m.cantidad}</td>
                  <td className="cifra-col">{dinero(m.monto)}</td>
                </tr>
              ))}
            </tbody>
          )}
          <tbody className="caja-aparte">
            <tr>
              <td>
                Primas de ventas <span className="caja-nota">(ya incluidas)</span>
              </td>
              <td className="cifra-col">{caja.primas.cantidad}</td>
              <td className="cifra-col">{dinero(caja.primas.monto)}</td>
            </tr>
            <tr className={caja.anulaciones.cantidad > 0 ? "atencion" : undefined}>
              <td>Anulaciones en el período</td>
              <td className="cifra-col">{caja.anulaciones.cantidad}</td>
              <td className="cifra-col">{dinero(caja.anulaciones.monto)}</td>
            </tr>
          </tbody>
        </table>
      </section>
      {porPersona && (
        <section className="panel caja-panel" aria-label="Por persona">
          <h3>Por persona</h3>
          {caja.porUsuario.length === 0 ? (
            <p className="caja-vacia">Nadie cobró en el período.</p>
          ) : (
            <table className="tabla-compacta">
              <tbody>
                {caja.porUsuario.map((u) => (
                  <tr key={u.usuario.id}>
                    <td>{u.usuario.nombre}</td>
                    <td className="cifra-col">{veces(u.cantidad, "cobro", "cobros")}</td>
                    <td className="cifra-col">{dinero(u.monto)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </section>
      )}
    </div>
  );
}
