import { CampoDinero } from "../kit/CampoDinero";
import { ControlSegmentado } from "../kit/ControlSegmentado";
import type { TipoDeMora } from "../peticiones/sesion/negocio";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { CampoConUnidad } from "./CampoConUnidad";
import { ejemploDeRecargo, leerPorcentajeDeRecargo, type FormularioCobranza } from "./cobranza";

interface Props {
  formulario: FormularioCobranza;
  cambiar: (parcial: Partial<FormularioCobranza>) => void;
  clave: string;
  apagado: boolean;
}

const TIPOS = [
  { valor: "NINGUNO", texto: "Sin recargo" },
  { valor: "FIJO", texto: "Monto fijo" },
  { valor: "PORCENTAJE", texto: "Porcentaje de la cuota" },
] as const;

function ayudaDelPorcentaje(texto: string, clave: string): string {
  const valor = leerPorcentajeDeRecargo(texto);
  if (valor === null) return "Por ejemplo, 5 o 5,5.";
  const { cuota, recargo } = ejemploDeRecargo(valor, clave);
  return `En una cuota de ${cuota} el recargo es de ${recargo}.`;
}

export function BloquePlazos({ formulario: f, cambiar, clave, apagado }: Props) {
  return (
    <BloqueDeAjuste titulo="Plazos y recargo" pista="Se guarda en cada venta al crearla: los créditos que ya existen siguen con lo que tenían.">
      <CampoConUnidad
        etiqueta="Días de gracia"
        unidad="días"
        valor={f.diasGracia}
        alCambiar={(diasGracia) => cambiar({ diasGracia })}
        deshabilitado={apagado}
        ayuda="Después del vencimiento, cuántos días pasan antes de que el crédito entre en mora. Mientras tanto figura como atrasado, sin recargo ni bloqueo."
      />
      <div className="campo-form">
        <span className="rotulo-campo">Recargo por mora</span>
        <ControlSegmentado<TipoDeMora>
          opciones={TIPOS}
          valor={f.moraTipo}
          etiqueta="Tipo de recargo por mora"
          deshabilitado={apagado}
          alCambiar={(moraTipo) => moraTipo !== f.moraTipo && cambiar({ moraTipo, moraValor: "" })}
        />
        <span className="nota-campo">
          Uno solo por cuota: se suma el día que la cuota pasa la gracia con capital pendiente, y no crece después.
        </span>
      </div>
      {f.moraTipo === "FIJO" && (
        <CampoDinero
          etiqueta="Monto del recargo por cuota"
          pais={clave}
          valor={f.moraValor}
          alCambiar={(moraValor) => cambiar({ moraValor })}
          deshabilitado={apagado}
        />
      )}
      {f.moraTipo === "PORCENTAJE" && (
        <CampoConUnidad
          etiqueta="Porcentaje de la cuota"
          unidad="%"
          decimal
          valor={f.moraValor}
          alCambiar={(moraValor) => cambiar({ moraValor })}
          deshabilitado={apagado}
          ayuda={ayudaDelPorcentaje(f.moraValor, clave)}
        />
      )}
    </BloqueDeAjuste>
  );
}
