import type { ComponentPropsWithRef } from "react";
import { Boton } from "../../kit/Boton";
import { TextoEnviando } from "../../kit/TextoEnviando";

type Props = Omit<ComponentPropsWithRef<"button">, "children"> & {
  enviando: boolean;
  texto: string;
  enviandoTexto?: string;
};

// The primary button that starts a request; it cannot be pressed again while sending.
export function BotonEnviar({ enviando, texto, enviandoTexto = "Enviando…", disabled, ...resto }: Props) {
  return (
    <Boton variante="primario" disabled={enviando || disabled} {...resto}>
      <TextoEnviando enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} />
    </Boton>
  );
}
