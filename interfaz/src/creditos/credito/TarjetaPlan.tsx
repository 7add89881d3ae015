import type { Cuota } from "../../peticiones/creditos/registros";
import { textoEstadoCuota } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";

const TONOS: Readonly<Record<string, string>> = { PAGADA: "al-dia", VENCIDA: "atrasado", PARCIAL: "por-vencer" };

function EstadoDeCuota({ cuota }: { cuota: Cuota }) {
  const extra =
    cuota.estado === "VENCIDA" && cuota.diasAtraso > 0
      ? ` · ${cuota.diasAtraso} d`
      : cuota.estado === "PAGADA" && cuota.pagadaEn !== null
        ? ` ${formatearFecha(cuota.pagadaEn)}`
        : "";
  return (
    <span className={`chip cobro chico ${TONOS[cuota.estado] ?? "cerrado"}`}>
      {textoEstadoCuota(cuota.estado)}
      {extra}
    </span>
  );
}

export function TarjetaPlan({ cuotas, clave }: { cuotas: readonly Cuota[]; clave: string }) {
  const $ = (monto: number) => formatearMonto(monto, clave);
  const conRecargo = cuotas.some((c) => c.recargo > 0);
  return (
    <section className="panel" aria-label="Plan de cuotas">
      <h3>Plan de cuotas</h3>
      <div className="tabla-desplazable plan">
        <table className="tabla-compacta">
          <thead>
            <tr>
              <th>Cuota</th>
              <th>Vence</th>
              <th>Monto</th>
              <th>Pagado</th>
              {conRecargo && <th>Recargo</th>}
              <th>Saldo</th>
              <th>Estado</th>
            </tr>
          </thead>
          <tbody>
            {cuotas.map((c) => (
              <tr key={c.numero}>
                <td>{c.numero}</td>
                <td>{formatearFecha(c.vence)}</td>
                <td className="cifra-col">{$(c.monto)}</td>
                <td className="cifra-col" title={c.descontado > 0 ? `Incluye ${$(c.descontado)} de descuento` : undefined}>
                  {$(c.pagado + c.descontado)}
                </td>
                {conRecargo && (
                  <td className="cifra-col" title={c.recargo > 0 ? `Pagado ${$(c.recargoPagado)}, perdonado ${$(c.recargoCondonado)}` : undefined}>
                    {c.recargo > 0 ? $(c.recargo) : ""}
                  </td>
                )}
                <td className="cifra-col">{$(c.saldo)}</td>
                <td>
                  <EstadoDeCuota cuota={c} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
