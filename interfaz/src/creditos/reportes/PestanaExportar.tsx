// The portfolio as it stands today, and the payments of a period, as CSV files.
import { useState } from "react";
import { periodoPredefinido, nombreDeExportacion, revisarPeriodo, type Periodo } from "./periodos";
import { rutaDeExportacion } from "../../peticiones/reportes";
import { hoyDe, type SesionDeCobro } from "../sesionDeCobro";
import { BloqueDeDescarga } from "./BloqueDeDescarga";
import { ElegirPeriodo } from "./ElegirPeriodo";

export function PestanaExportar({ sesion }: { sesion: SesionDeCobro }) {
  const hoy = hoyDe(sesion);
  const [periodo, setPeriodo] = useState<Periodo>(() => periodoPredefinido("mes", hoy));
  const problema = revisarPeriodo(periodo, hoy, false);
  return (
    <div className="pestana-exportar">
      <section className="panel exportar-tarjeta" aria-label="Cartera de créditos">
        <h3>Cartera de créditos</h3>
        <p className="panel-nota">
          Todos los créditos con su cliente, saldo, vencido, estado y próxima cuota, tal como están hoy. Es la foto que pide el
          contador a fin de mes.
        </p>
        <BloqueDeDescarga ruta={rutaDeExportacion("creditos")} nombre={nombreDeExportacion("creditos")} />
      </section>
      <section className="panel exportar-tarjeta" aria-label="Pagos">
        <h3>Pagos</h3>
        <p className="panel-nota">Cada pago del período con su recibo, fecha, forma de pago, quién lo cobró y si se anuló.</p>
        <ElegirPeriodo etiqueta="Período de los pagos" periodo={periodo} hoy={hoy} problema={problema} alCambiar={setPeriodo} />
        <BloqueDeDescarga
          ruta={rutaDeExportacion("pagos", periodo)}
          nombre={nombreDeExportacion("pagos", periodo)}
          deshabilitado={problema !== null}
        />
      </section>
    </div>
  );
}
