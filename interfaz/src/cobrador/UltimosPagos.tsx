import { textoMetodo } from "../peticiones/creditos/enumeraciones";
import type { Pago } from "../peticiones/creditos/registros";
import { formatearMonto } from "../peticiones/dinero";
import { formatearFecha } from "../peticiones/fechas";

// The three newest payments that stand, newest first.
function ultimosPagos(pagos: readonly Pago[]): Pago[] {
  return pagos
    .filter((p) => p.anulado === null)
    .sort((a, b) => (a.registradoAt < b.registradoAt ? 1 : a.registradoAt > b.registradoAt ? -1 : 0))
    .slice(0, 3);
}

// Without the payments (the credit as a payment's answer left it, before the
// file loads again), placeholder lines.
export function UltimosPagos({ pagos, clave }: { pagos: readonly Pago[] | undefined; clave: string }) {
  const lista = pagos === undefined ? null : ultimosPagos(pagos);
  return (
    <section className="movil-bloque" aria-labelledby="movil-pagos" aria-busy={lista === null}>
      <h2 id="movil-pagos" className="movil-subtitulo">
        Últimos pagos
      </h2>
      {lista === null ? (
        <span className="hueso movil-hueso-largo" aria-hidden="true" />
      ) : lista.length === 0 ? (
        <p className="movil-nota">Todavía no hay pagos.</p>
      ) : (
        <ul className="movil-pagos">
          {lista.map((p) => (
            <li key={p.id}>
              <span>
                {formatearFecha(p.fecha)} · {textoMetodo(p.metodo)}
              </span>
              <strong>{formatearMonto(p.monto, clave)}</strong>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
