import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CampoForm } from "../../kit/CampoForm";
import { CodigoParaDictar } from "../../kit/CodigoParaDictar";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import type { Equipo } from "../../peticiones/equipos/equipo";
import type { CodigoSinInternet } from "../../peticiones/equipos/llamadas";
import { mensajeDeError } from "../../peticiones/errores";
import { textoCodigosErrados } from "../lista/reglas";
import { CampoPausa, usePausa } from "./pausa";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

const MOTIVO_MINIMO = 3;
const MOTIVO_MAXIMO = 200;

interface Props {
  equipo: Equipo;
  hoy: string;
  // The business's automatic locking and the credit's own (when the caller
  // knows it): a pause after the code means something only when both are on.
  bloqueoAutomatico: boolean;
  bloqueoDelCredito?: boolean;
  alPedir: (motivo: string, pausaHasta?: string) => Promise<CodigoSinInternet>;
  alCerrar: () => void;
}

function Codigo({ codigo }: { codigo: CodigoSinInternet }) {
  return (
    <>
      <CodigoParaDictar codigo={codigo.codigo} formateado={codigo.formateado} />
      <ul className="lista-consecuencias">
        <li>Dictáselo al cliente: en la pantalla de bloqueo toca «Tengo un código de desbloqueo» y lo escribe.</li>
        <li>Sirve una sola vez. Si hace falta otro, se pide otro.</li>
        <li>Si el teléfono tiene internet, se desbloquea solo en unos segundos y el código ya no hace falta.</li>
      </ul>
    </>
  );
}

export function DialogoCodigoSinInternet({ equipo, hoy, bloqueoAutomatico, bloqueoDelCredito, alPedir, alCerrar }: Props) {
  const [motivo, setMotivo] = useState("");
  const [codigo, setCodigo] = useState<CodigoSinInternet | null>(null);
  const pausa = usePausa(equipo, hoy, bloqueoAutomatico, bloqueoDelCredito);
  const envio = usarEnvio();
  const entrada = useRef<HTMLInputElement>(null);
  const puede = motivo.trim().length >= MOTIVO_MINIMO && pausa.valida && !envio.enviando;
  const errados = textoCodigosErrados(equipo.intentosFallidosOffline);

  if (codigo !== null) {
    const listo = <Boton variante="primario" onClick={alCerrar}>Listo</Boton>;
    return (
      <Dialogo titulo="Código de desbloqueo" alCerrar={alCerrar} alAceptar={alCerrar} pie={listo}>
        <FichaDeDialogo equipo={equipo} />
        <Codigo codigo={codigo} />
      </Dialogo>
    );
  }

  const pedir = () => {
    if (!puede) return;
    void envio.correr(() => alPedir(motivo.trim(), pausa.pausaHasta)).then((r) => {
      if (r.ok) setCodigo(r.valor);
    });
  };
  return (
    <Dialogo
      titulo="Código sin internet"
      subtitulo={equipo.credito !== null ? `Crédito ${equipo.credito.codigo}` : undefined}
      ocupado={envio.enviando}
      primerFoco={entrada}
      alCerrar={alCerrar}
      alAceptar={puede ? pedir : undefined}
      pie={
        <PieDeEnvio texto="Pedir el código" enviandoTexto="Pidiendo…" enviando={envio.enviando} apagado={!puede} alCancelar={alCerrar} alEnviar={pedir} />
      }
    >
      <FichaDeDialogo equipo={equipo} />
      <p>
        Para un teléfono bloqueado que no tiene datos ni wifi: le dictás ocho dígitos y se desbloquea sin internet. Queda
        registrado quién lo pidió y por qué.
      </p>
      {errados !== null && <Bloque titulo="Antes de dictar">{errados}</Bloque>}
      <CampoForm etiqueta="¿Por qué se desbloquea?" className="campo-dialogo">
        {(atributos) => (
          <input
            {...atributos}
            ref={entrada}
            value={motivo}
            maxLength={MOTIVO_MAXIMO}
            autoComplete="off"
            placeholder="Ej. pagó en el local, prometió pagar el viernes"
            disabled={envio.enviando}
            onChange={(e) => setMotivo(e.target.value)}
          />
        )}
      </CampoForm>
      {pausa.ofrecida && <CampoPausa pausa={pausa} hoy={hoy} estadoCobro={equipo.credito?.estadoCobro ?? ""} deshabilitado={envio.enviando} />}
      {envio.error !== null && (
        <Bloque titulo="No se pudo" alerta>
          {mensajeDeError(envio.error, "No se pudo pedir el código. Revisá la conexión y volvé a intentar.")}
        </Bloque>
      )}
    </Dialogo>
  );
}
