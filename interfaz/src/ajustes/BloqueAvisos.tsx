import { Casilla } from "../kit/Casilla";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { CampoConUnidad } from "./CampoConUnidad";
import { DIAS_DE_AVISO, MAXIMO_DIAS_DE_AVISO, textoDiaDeAviso, type FormularioCobranza } from "./cobranza";

interface Props {
  formulario: FormularioCobranza;
  cambiar: (parcial: Partial<FormularioCobranza>) => void;
  apagado: boolean;
}

export function BloqueAvisos({ formulario: f, cambiar, apagado }: Props) {
  const lleno = new Set(f.diasAntes).size >= MAXIMO_DIAS_DE_AVISO;
  const alternar = (dia: number) =>
    cambiar({ diasAntes: f.diasAntes.includes(dia) ? f.diasAntes.filter((d) => d !== dia) : [...f.diasAntes, dia] });
  return (
    <BloqueDeAjuste titulo="Avisos" pista="Vale para toda la cartera desde que guardás.">
      <CampoConUnidad
        etiqueta="Marcar «por vencer» con"
        unidad="días de anticipación"
        valor={f.diasPorVencer}
        alCambiar={(diasPorVencer) => cambiar({ diasPorVencer })}
        deshabilitado={apagado}
        ayuda="Un crédito figura como «por vencer» desde estos días antes del vencimiento. Sirve para llamar antes de que se atrase."
      />
      <Casilla
        marcada={f.recordatoriosActivos}
        alCambiar={(recordatoriosActivos) => cambiar({ recordatoriosActivos })}
        deshabilitada={apagado}
      >
        Mandar un aviso al teléfono del cliente antes de cada vencimiento. Le llega como una notificación, sin bloquear nada.
      </Casilla>
      {f.recordatoriosActivos && (
        <div className="dias-recordatorio" role="group" aria-label="Cuándo mandar el recordatorio">
          {DIAS_DE_AVISO.map((dia) => {
            const elegido = f.diasAntes.includes(dia);
            const tope = lleno && !elegido;
            return (
              <button
                key={dia}
                type="button"
                className={elegido ? "dia-recordatorio elegido" : "dia-recordatorio"}
                aria-pressed={elegido}
                disabled={apagado || tope}
                title={tope ? `Hasta ${MAXIMO_DIAS_DE_AVISO} avisos por cuota` : undefined}
                onClick={() => alternar(dia)}
              >
                {textoDiaDeAviso(dia)}
              </button>
            );
          })}
        </div>
      )}
    </BloqueDeAjuste>
  );
}
