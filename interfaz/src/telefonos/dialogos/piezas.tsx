// Pieces every device dialog shares: the device card, a labelled block and
// the error mark.
import type { ReactNode } from "react";
import { Boton } from "../../kit/Boton";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { FichaEquipo } from "../FichaEquipo";
import type { Equipo } from "../../peticiones/equipos/equipo";

// The dialogs show the device's state without the in-transit forms.
export function FichaDeDialogo({ equipo }: { equipo: Equipo }) {
  return <FichaEquipo equipo={{ nombre: equipo.nombre, modelo: equipo.modelo, estado: equipo.estado, enTransito: false }} />;
}

interface PropsBloque {
  titulo: string;
  children: ReactNode;
  alerta?: boolean;
  className?: string;
}

export function Bloque({ titulo, children, alerta = false, className }: PropsBloque) {
  return (
    <div className={["bloque", className].filter(Boolean).join(" ")} role={alerta ? "alert" : undefined}>
      <div className="bloque-titulo">{titulo}</div>
      <div className="bloque-texto">{children}</div>
    </div>
  );
}

export function MarcaDeError() {
  return (
    <div className="marcas-error" aria-hidden="true">
      !
    </div>
  );
}

// The footer of a dialog that failed: close, or try again.
export function PieDeReintento({ alCerrar, alReintentar }: { alCerrar: () => void; alReintentar: () => void }) {
  return (
    <>
      <Boton onClick={alCerrar}>Cerrar</Boton>
      <Boton variante="primario" onClick={alReintentar}>
        Reintentar
      </Boton>
    </>
  );
}

interface PropsPieDeEnvio {
  texto: string;
  enviandoTexto?: string;
  enviando: boolean;
  // The request cannot go yet (an empty field, a box unticked).
  apagado: boolean;
  alCancelar: () => void;
  alEnviar: () => void;
}

// The footer of a dialog that sends: cancel, and the main action with its
// sending state; neither works while the request runs.
export function PieDeEnvio({ texto, enviandoTexto, enviando, apagado, alCancelar, alEnviar }: PropsPieDeEnvio) {
  return (
    <>
      <Boton disabled={enviando} onClick={alCancelar}>
        Cancelar
      </Boton>
      <Boton variante="primario" disabled={apagado || enviando} onClick={alEnviar}>
        <TextoEnviando enviando={enviando} texto={texto} enviandoTexto={enviandoTexto} />
      </Boton>
    </>
  );
}
