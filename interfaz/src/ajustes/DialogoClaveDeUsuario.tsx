import { useRef, useState } from "react";
import { Dialogo } from "../kit/Dialogo";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { mensajeDeError } from "../peticiones/errores";
import { CampoClaveNueva } from "./CampoClaveNueva";
import { PieDeDialogo } from "./PieDeDialogo";
import { claveAlAzar, revisarClave } from "./claves";
import { cambiarUsuario } from "../peticiones/usuarios";
import type { Usuario } from "../peticiones/usuarios";
import { nombreVisible } from "./usuarios";

interface Props {
  usuario: Usuario;
  alCerrar: () => void;
  alCambiada: (usuario: Usuario) => void;
}

// Another person's password: the server closes their sessions.
export function DialogoClaveDeUsuario({ usuario, alCerrar, alCambiada }: Props) {
  const [clave, setClave] = useState(claveAlAzar);
  const [enviando, setEnviando] = useState(false);
  const [falla, setFalla] = useState<string | null>(null);
  const entrada = useRef<HTMLInputElement>(null);
  const problema = revisarClave(clave);

  const cambiar = () => {
    if (enviando || problema !== null) return;
    setEnviando(true);
    setFalla(null);
    cambiarUsuario(usuario.id, { clave }).then(alCambiada, (error: unknown) => {
      setFalla(mensajeDeError(error, "No se pudo cambiar la clave."));
      setEnviando(false);
    });
  };

  return (
    <Dialogo
      titulo={`Clave nueva para ${nombreVisible(usuario)}`}
      subtitulo="Se cierran sus sesiones abiertas: la próxima vez entra con esta."
      alCerrar={alCerrar}
      alAceptar={cambiar}
      ocupado={enviando}
      primerFoco={entrada}
      pie={
        <PieDeDialogo
          texto="Cambiar la clave"
          enviandoTexto="Cambiando…"
          enviando={enviando}
          apagado={problema !== null}
          alCancelar={alCerrar}
          alAceptar={cambiar}
        />
      }
    >
      <CampoClaveNueva
        etiqueta="Clave nueva"
        valor={clave}
        alCambiar={setClave}
        ayuda="Anotala antes de cerrar: no se vuelve a mostrar."
        error={clave === "" ? null : problema}
        deshabilitado={enviando}
        refEntrada={entrada}
      />
      {falla !== null && <LineaDeAviso tono="atencion">{falla}</LineaDeAviso>}
    </Dialogo>
  );
}
