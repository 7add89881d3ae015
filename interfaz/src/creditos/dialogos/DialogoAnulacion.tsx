// Annulling a credit sold by mistake or undone; the back end refuses it while
// a payment stands, and the dialog says so before anyone tries.
import { useRef } from "react";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { anularCredito } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearFecha } from "../../peticiones/fechas";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";
import { CampoMotivo, useMotivo } from "./CampoMotivo";
import { PieDeEnvio } from "./PieDeEnvio";
import { consecuenciasDeAnular } from "./textos";

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  alAnulado: (credito: Credito) => void;
}

export function DialogoAnulacion({ sesion, credito, alCerrar, alAnulado }: Props) {
  const motivo = useMotivo();
  const envio = usarEnvio();
  const campoMotivo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);

  const anular = async () => {
    const limpio = motivo.revisar();
    if (limpio === null) return;
    const hecho = await envio.correr(() => anularCredito(credito.id, limpio));
    if (hecho.ok) alAnulado(hecho.valor);
  };

  const pie = (
    <PieDeEnvio enviando={envio.enviando} texto="Anular el crédito" enviandoTexto="Anulando…" alCancelar={alCerrar} alEnviar={() => void anular()} />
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
        <CampoMotivo ref={campoMotivo} etiqueta="Motivo" placeholder="Ej. el cliente devolvió el equipo el mismo día" estado={motivo} />
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
