import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import type { DatosDeAlta } from "../../peticiones/altas";
import type { Credito } from "../../peticiones/creditos/registros";
import { CONSENTIMIENTO_INICIAL, datosDeAlta } from "./consentimiento";
import { FormularioDeConsentimiento } from "./FormularioDeConsentimiento";

interface Props {
  creditos: readonly Credito[] | null;
  hoy: string;
  alImprimirClausula?: () => void;
  alConfirmar: (datos: DatosDeAlta) => void;
  alCancelar: () => void;
}

// Asked when the guide ends without the client's consent recorded.
export function DialogoConsentimiento({ creditos, hoy, alImprimirClausula, alConfirmar, alCancelar }: Props) {
  const [valor, setValor] = useState(CONSENTIMIENTO_INICIAL);
  const confirmar = () => {
    if (valor.firmado) alConfirmar(datosDeAlta(valor, hoy));
  };
  return (
    <Dialogo
      titulo="Antes de configurar: lo que firmó el cliente"
      alCerrar={alCancelar}
      alAceptar={valor.firmado ? confirmar : undefined}
      pie={
        <>
          <Boton onClick={alCancelar}>Cancelar</Boton>
          <Boton variante="primario" disabled={!valor.firmado} onClick={confirmar}>
            Configurar el equipo
          </Boton>
        </>
      }
    >
      <p>
        El teléfono queda registrado con la autorización que firmó el cliente. Marcala para seguir; si todavía no la firmó,
        imprimila ahora.
      </p>
      <FormularioDeConsentimiento valor={valor} alCambiar={setValor} creditos={creditos} alImprimirClausula={alImprimirClausula} />
    </Dialogo>
  );
}
