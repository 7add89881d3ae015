import { useRef } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { TextoEnviando } from "../../kit/TextoEnviando";
import type { Sesion } from "../../peticiones/sesion/sesion";
import { useCodigo } from "../useCodigo";
import { CampoCodigo } from "./CampoCodigo";

interface Props {
  correo?: string;
  alVerificado: (sesion: Sesion) => void;
  alCerrar: () => void;
}

// Opened from the program window once the business exists; the verified
// session goes back to the opener, which closes the dialog.
export function DialogoVerificarCorreo({ correo, alVerificado, alCerrar }: Props) {
  const c = useCodigo(alVerificado);
  const campo = useRef<HTMLInputElement>(null);
  const pie = (
    <>
      <Boton variante="plano" disabled={c.reenvio === "enviando"} onClick={() => void c.reenviar()}>
        <TextoEnviando enviando={c.reenvio === "enviando"} texto="Mandame otro código" enviandoTexto="Mandando…" />
      </Boton>
      <Boton disabled={c.verificando} onClick={alCerrar}>
        Ahora no
      </Boton>
      <Boton variante="primario" disabled={c.verificando} onClick={() => void c.verificar()}>
        <TextoEnviando enviando={c.verificando} texto="Verificar" enviandoTexto="Verificando…" />
      </Boton>
    </>
  );
  return (
    <Dialogo
      titulo="Verificá el correo del negocio"
      subtitulo={correo ? `El código se mandó a ${correo}.` : undefined}
      primerFoco={campo}
      ocupado={c.verificando}
      alCerrar={alCerrar}
      alAceptar={() => void c.verificar()}
      pie={pie}
    >
      <p>Hasta que lo escribas no se pueden dar de alta equipos. Todo lo demás funciona igual.</p>
      <CampoCodigo
        ref={campo}
        valor={c.codigo}
        alCambiar={c.setCodigo}
        error={c.errorCampo}
        reenviado={c.reenvio === "enviado"}
        deshabilitado={c.verificando}
      />
      {c.error !== null && (
        <div className="bloque-aviso" role="alert">
          <div className="bloque-aviso-titulo">No se pudo verificar</div>
          <p>{c.error}</p>
        </div>
      )}
    </Dialogo>
  );
}
