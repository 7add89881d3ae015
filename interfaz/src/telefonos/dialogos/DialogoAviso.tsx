import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CampoForm } from "../../kit/CampoForm";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { mensajeDeError } from "../../peticiones/errores";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

const LARGO_DEL_TITULO = 60;
const LARGO_DEL_MENSAJE = 240;

interface Props {
  equipo: Equipo;
  alEnviar: (titulo: string, mensaje: string) => Promise<unknown>;
  alCerrar: () => void;
}

export function DialogoAviso({ equipo, alEnviar, alCerrar }: Props) {
  const [titulo, setTitulo] = useState("");
  const [mensaje, setMensaje] = useState("");
  const [enviado, setEnviado] = useState(false);
  const envio = usarEnvio();
  const primero = useRef<HTMLInputElement>(null);
  const puede = titulo.trim() !== "" && mensaje.trim() !== "" && !envio.enviando;

  if (enviado) {
    return (
      <Dialogo titulo="Aviso enviado" alCerrar={alCerrar} alAceptar={alCerrar} pie={<Boton variante="primario" onClick={alCerrar}>Listo</Boton>}>
        <FichaDeDialogo equipo={equipo} />
        <p>
          El teléfono lo muestra como una notificación en cuanto le llega. Si ahora no tiene señal, lo recibe cuando se conecte,
          durante el próximo día.
        </p>
      </Dialogo>
    );
  }

  const enviar = () => {
    if (!puede) return;
    void envio.correr(() => alEnviar(titulo.trim(), mensaje.trim())).then((r) => setEnviado(r.ok));
  };
  return (
    <Dialogo
      titulo="Mandar un aviso al teléfono"
      ocupado={envio.enviando}
      primerFoco={primero}
      alCerrar={alCerrar}
      alAceptar={puede ? enviar : undefined}
      pie={
        <PieDeEnvio texto="Mandar el aviso" enviandoTexto="Mandando…" enviando={envio.enviando} apagado={!puede} alCancelar={alCerrar} alEnviar={enviar} />
      }
    >
      <FichaDeDialogo equipo={equipo} />
      <p>Le llega al cliente como una notificación, esté el teléfono bloqueado o no. Queda registrado quién lo mandó.</p>
      <CampoForm etiqueta="Título" className="campo-dialogo">
        {(atributos) => (
          <input
            {...atributos}
            ref={primero}
            value={titulo}
            maxLength={LARGO_DEL_TITULO}
            autoComplete="off"
            placeholder="Ej. Tu cuota vence el viernes"
            disabled={envio.enviando}
            onChange={(e) => setTitulo(e.target.value)}
          />
        )}
      </CampoForm>
      <CampoForm etiqueta="Mensaje" className="campo-dialogo">
        {(atributos) => (
          <textarea
            {...atributos}
            rows={3}
            value={mensaje}
            maxLength={LARGO_DEL_MENSAJE}
            placeholder="Ej. Podés pagar en el local o por transferencia. Cualquier duda, escribinos."
            disabled={envio.enviando}
            onChange={(e) => setMensaje(e.target.value)}
          />
        )}
      </CampoForm>
      {envio.error !== null && (
        <Bloque titulo="No se pudo" alerta>
          {mensajeDeError(envio.error, "No se pudo mandar el aviso. Revisá la conexión y volvé a intentar.")}
        </Bloque>
      )}
    </Dialogo>
  );
}
