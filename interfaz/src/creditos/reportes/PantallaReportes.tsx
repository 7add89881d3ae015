// The reports (opened from "Cobros"): the portfolio's summary, the cash of
// any period with its closing sheet, and the exports; a collector who sees
// only their own cash gets that alone.
import { useState } from "react";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { puede, type SesionDeCobro } from "../sesionDeCobro";
import { useEscapeParaVolver } from "../useEscapeParaVolver";
import { PestanaCaja } from "./PestanaCaja";
import { PestanaExportar } from "./PestanaExportar";
import { PestanaResumen } from "./PestanaResumen";

type PestanaDeReportes = "resumen" | "caja" | "exportar";

function pestanasDeReportes(sesion: SesionDeCobro): { valor: PestanaDeReportes; texto: string }[] {
  if (puede(sesion, "reportes.ver")) {
    return [
      { valor: "resumen", texto: "Resumen" },
      { valor: "caja", texto: "Caja" },
      { valor: "exportar", texto: "Exportar" },
    ];
  }
  if (puede(sesion, "caja.propia")) return [{ valor: "caja", texto: "Mi caja" }];
  return [];
}

interface Props {
  sesion: SesionDeCobro;
  alVolver: () => void;
  alAbrirCredito: (creditoId: string) => void;
}

export function PantallaReportes({ sesion, alVolver, alAbrirCredito }: Props) {
  const pestanas = pestanasDeReportes(sesion);
  const [pestana, setPestana] = useState<PestanaDeReportes | null>(pestanas[0]?.valor ?? null);
  useEscapeParaVolver(alVolver);
  const soloCaja = pestanas.length === 1 && pestanas[0]!.valor === "caja";

  return (
    <section className="reportes" aria-label={soloCaja ? "Mi caja" : "Reportes"}>
      <CabeceraConMigas migas={["Morvasta", "Cobros", soloCaja ? "Mi caja" : "Reportes"]} alVolver={alVolver} textoVolver="Volver a Cobros">
        {pestanas.length > 1 && pestana !== null && (
          <ControlSegmentado opciones={pestanas} valor={pestana} alCambiar={setPestana} etiqueta="Qué reporte ver" />
        )}
      </CabeceraConMigas>
      <div className="reportes-cuerpo">
        {pestana === null && <p className="reportes-sin-permiso">Los reportes los ve el dueño o un administrador del negocio.</p>}
        {pestana === "resumen" && <PestanaResumen sesion={sesion} alVerCaja={() => setPestana("caja")} />}
        {pestana === "caja" && <PestanaCaja sesion={sesion} alAbrirCredito={alAbrirCredito} />}
        {pestana === "exportar" && <PestanaExportar sesion={sesion} />}
      </div>
    </section>
  );
}
