import type { Cuota } from "../../peticiones/creditos/registros";
import { textoEstadoCuota } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { TablaDeCuotas, type ColumnaDeCuota } from "../piezas/TablaDeCuotas";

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
  const columnas: ColumnaDeCuota<Cuota>[] = [
    {
      titulo: "Pagado",
      cifra: true,
      celda: (c) => $(c.pagado + c.descontado),
      pista: (c) => (c.descontado > 0 ? `Incluye ${$(c.descontado)} de descuento` : undefined),
    },
  ];
  if (cuotas.some((c) => c.recargo > 0)) {
    columnas.push({
      titulo: "Recargo",
      cifra: true,
      celda: (c) => (c.recargo > 0 ? $(c.recargo) : ""),
      pista: (c) => (c.recargo > 0 ? `Pagado ${$(c.recargoPagado)}, perdonado ${$(c.recargoCondonado)}` : undefined),
    });
  }
  columnas.push({ titulo: "Saldo", cifra: true, celda: (c) => $(c.saldo) }, { titulo: "Estado", celda: (c) => <EstadoDeCuota cuota={c} /> });
  return (
    <section className="panel" aria-label="Plan de cuotas">
      <h3>Plan de cuotas</h3>
      <div className="tabla-desplazable plan">
        <TablaDeCuotas cuotas={cuotas} clave={clave} columnas={columnas} />
      </div>
    </section>
  );
}
