import type { CuotaDelPlan } from "../../peticiones/creditos/planes";
import { TablaDeCuotas } from "./TablaDeCuotas";

interface Props {
  cuotas: readonly CuotaDelPlan[];
  clave: string;
  alto?: "normal" | "bajo";
}

export function TablaDePlan({ cuotas, clave, alto = "normal" }: Props) {
  return (
    <div className={alto === "bajo" ? "caja-plan baja" : "caja-plan"}>
      <TablaDeCuotas cuotas={cuotas} clave={clave} />
    </div>
  );
}
