// Annulling a credit sold by mistake or undone; the back end refuses it while
// a payment stands, and the dialog says so before anyone tries.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { anularCredito } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearFecha } from "../../peticiones/fechas";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { BotonEnviar } from "../piezas/BotonEnviar";
import { CampoTexto } from "../piezas/CampoTexto";
import { revisarMotivo } from "../reglas/motivos";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";
import { consecuenciasDeAnular } from "./textos";

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  alAnulado: (credito: Credito) => void;
}

export function DialogoAnulacion({ sesion, credito, alCerrar, alAnulado }: Props) {
  const [motivo, setMotivo] = useState("");
  const [errorMotivo, setErrorMotivo] = useState<string | null>(null);
  const envio = usarEnvio();
  const campoMotivo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);

  const anular = async () => {
    const falta = revisarMotivo(motivo);
    setErrorMotivo(falta);
    if (falta !== null) return;
    const hecho = await envio.correr(() => anularCredito(credito.id, motivo.trim()));
    if (hecho.ok) alAnulado(hecho.valor);
  };

  const pie = (
    <>
      <Boton onClick={alCerrar} disabled={envio.enviando}>
        Cancelar
      </Boton>
      <BotonEnviar enviando={envio.enviando} texto="Anular el crédito" enviandoTexto="Anulando…" onClick={() => void anular()} />
    </>
  );
  return (
    <Dialogo
      titulo="Anular el crédito"
      subtitulo={`${credito.codigo} · ${credito.cliente.nombre} · Vendido el ${formatearFecha(credito.fechaVenta)}`}
      primerFoco={campoMotivo}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void anular()}
      pie={pie}
    >
      <div className="credito-dialogo">
        <p>Es para una venta que se cargó por error o que se deshizo. Al anularla:</p>
        <ul className="lista-consecuencias">
          {consecuenciasDeAnular(credito, claveDe(sesion)).map((texto) => (
            <li key={texto}>{texto}</li>
          ))}
        </ul>
        <CampoTexto
          ref={campoMotivo}
          etiqueta="Motivo"
          placeholder="Ej. el cliente devolvió el equipo el mismo día"
          maximo={200}
          valor={motivo}
          alCambiar={(v) => {
            setMotivo(v);
            setErrorMotivo(null);
          }}
          error={errorMotivo}
        />
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
