// Registering a payment, from the collections dashboard or the credit screen.
// Once the back end took it, the dialog shows its result and never goes back
// to the form, so one dialog can never send a payment twice.
import { useState } from "react";
import type { ResultadoDePago as Pagado } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import type { SesionDeCobro } from "../sesionDeCobro";
import { FormularioDelPago } from "./FormularioDelPago";
import { ResultadoDePago } from "./ResultadoDePago";

interface PropsDialogoPago {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  // The back end's answer, as soon as it arrives (the caller refreshes what it shows).
  alPagado?: (resultado: Pagado) => void;
  alDesbloquear?: () => void;
  alLiberar?: () => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

export function DialogoPago({ sesion, credito, alCerrar, alPagado, alDesbloquear, alLiberar, alYaRegistrado }: PropsDialogoPago) {
  const [resultado, setResultado] = useState<Pagado | null>(null);
  if (resultado !== null) {
    return (
      <ResultadoDePago sesion={sesion} resultado={resultado} alCerrar={alCerrar} alDesbloquear={alDesbloquear} alLiberar={alLiberar} />
    );
  }
  return (
    <FormularioDelPago
      sesion={sesion}
      credito={credito}
      alCerrar={alCerrar}
      alYaRegistrado={alYaRegistrado}
      alRegistrado={(r) => {
        setResultado(r);
        alPagado?.(r);
      }}
    />
  );
}
