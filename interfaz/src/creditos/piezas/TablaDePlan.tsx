import type { CuotaDelPlan } from "../../peticiones/creditos/planes";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";

interface Props {
  cuotas: readonly CuotaDelPlan[];
  clave: string;
  alto?: "normal" | "bajo";
}

export function TablaDePlan({ cuotas, clave, alto = "normal" }: Props) {
  return (
    <div className={alto === "bajo" ? "caja-plan baja" : "caja-plan"}>
      <table className="tabla-compacta">
        <thead>
          <tr>
            <th scope="col">Cuota</th>
            <th scope="col">Vence</th>
            <th scope="col" className="cifra-col">
              Monto
            </th>
          </tr>
        </thead>
        <tbody>
          {cuotas.map((c) => (
            <tr key={c.numero}>
              <td>{c.numero}</td>
              <td>{formatearFecha(c.vence)}</td>
              <td className="cifra-col">{formatearMonto(c.monto, clave)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
