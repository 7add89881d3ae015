import { Casilla } from "../kit/Casilla";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import type { PoliticaDeCobranza } from "../peticiones/sesion/negocio";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { CampoConUnidad } from "./CampoConUnidad";
import { explicacionDelBloqueo, type FormularioCobranza } from "./cobranza";

interface Props {
  formulario: FormularioCobranza;
  politica: PoliticaDeCobranza;
  cambiar: (parcial: Partial<FormularioCobranza>) => void;
  apagado: boolean;
}

export function BloqueBloqueo({ formulario: f, politica, cambiar, apagado }: Props) {
  const explicable =
    Number.isInteger(politica.diasGracia) && Number.isInteger(politica.bloqueoAutomatico.diasDeAtraso);
  return (
    <BloqueDeAjuste titulo="Bloqueo y desbloqueo automáticos">
      <Casilla marcada={f.bloqueoActivo} alCambiar={(bloqueoActivo) => cambiar({ bloqueoActivo })} deshabilitada={apagado}>
        Bloquear automáticamente los equipos de los créditos en mora.
      </Casilla>
      {f.bloqueoActivo && (
        <>
          <CampoConUnidad
            etiqueta="Bloquear a partir de"
            unidad="días de atraso"
            valor={f.diasDeAtraso}
            alCambiar={(diasDeAtraso) => cambiar({ diasDeAtraso })}
            deshabilitado={apagado}
          />
          {explicable && <LineaDeAviso tono="nota">{explicacionDelBloqueo(politica)}</LineaDeAviso>}
          <p className="campo-pista">
            Nunca se bloquea el mismo día de la venta, ni un crédito con una promesa de pago vigente. Si un crédito se creó
            con el bloqueo automático apagado, se enciende desde ese crédito.
          </p>
        </>
      )}
      <Casilla
        marcada={f.desbloquearAlPagar}
        alCambiar={(desbloquearAlPagar) => cambiar({ desbloquearAlPagar })}
        deshabilitada={apagado}
      >
        Desbloquear automáticamente cuando un pago saca al crédito de la mora. Si el teléfono no tiene datos, el recibo trae
        un código de 8 dígitos para dictarle al cliente.
      </Casilla>
    </BloqueDeAjuste>
  );
}
