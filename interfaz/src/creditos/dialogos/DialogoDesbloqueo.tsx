// Unlocking a credit's phones; one in arrears that automatic locking would
// lock again may also pause it for a few days, so it does not lock again the
// next morning. With automatic locking off (the business's or the credit's)
// nothing locks it again, and no pause is offered or sent.
import { useRef, useState } from "react";
import { CampoFecha, fechaEnRango } from "../../kit/CampoFecha";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { useSeBloqueaSolo } from "../../kit/useSeBloqueaSolo";
import { desbloquearCredito } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { textoPausa } from "../../peticiones/creditos/textos";
import { sumarDias } from "../../peticiones/fechas";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { hoyDe, type SesionDeCobro } from "../sesionDeCobro";
import { CampoMotivo, useMotivo } from "./CampoMotivo";
import { PieDeEnvio } from "./PieDeEnvio";
import { equiposPorDesbloquear, fraseDeEquipos } from "./textos";

const DIAS_DE_PAUSA = 30;

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  alDesbloqueado: (commandIds: string[]) => void;
}

export function DialogoDesbloqueo({ sesion, credito, alCerrar, alDesbloqueado }: Props) {
  const hoy = hoyDe(sesion);
  // A list item (a Cobros row) lacks the credit's own switch: it is read from
  // the credit, and no pause is offered until then.
  const conPausa = useSeBloqueaSolo(credito, sesion.negocio.cobranza.bloqueoAutomatico?.activo ?? false);
  const motivo = useMotivo();
  const [pausa, setPausa] = useState(() => sumarDias(hoy, 3));
  const envio = usarEnvio();
  const campoMotivo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const pausaValida = !conPausa || fechaEnRango(pausa, hoy, sumarDias(hoy, DIAS_DE_PAUSA));

  const desbloquear = async () => {
    if (!pausaValida) return;
    const limpio = motivo.revisar();
    if (limpio === null) return;
    const hecho = await envio.correr(() => desbloquearCredito(credito.id, limpio, conPausa ? pausa : undefined));
    if (hecho.ok) alDesbloqueado(hecho.valor);
  };

  const pie = (
    <PieDeEnvio
      enviando={envio.enviando}
      texto="Desbloquear"
      enviandoTexto="Desbloqueando…"
      deshabilitado={!pausaValida}
      alCancelar={alCerrar}
      alEnviar={() => void desbloquear()}
    />
  );
  return (
    <Dialogo
      titulo={`Desbloquear ${fraseDeEquipos(equiposPorDesbloquear(credito))} de ${credito.cliente.nombre}`}
      subtitulo={credito.codigo}
      primerFoco={campoMotivo}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void desbloquear()}
      pie={pie}
    >
      <div className="credito-dialogo">
        <p>El teléfono vuelve a funcionar normal en unos segundos y el aviso desaparece de su pantalla.</p>
        <CampoMotivo ref={campoMotivo} etiqueta="¿Por qué se desbloquea?" placeholder="Ej. prometió pagar el viernes" estado={motivo} />
        {conPausa && (
          <CampoFecha
            etiqueta="¿Hasta cuándo no se vuelve a bloquear solo?"
            valor={pausa}
            min={hoy}
            max={sumarDias(hoy, DIAS_DE_PAUSA)}
            alCambiar={setPausa}
            ayuda={pausaValida ? textoPausa(pausa, credito.estadoCobro) : undefined}
            error={pausaValida ? null : `Elegí una fecha de hoy a ${DIAS_DE_PAUSA} días.`}
          />
        )}
        <p>Si el teléfono no tiene internet, pedí el código sin internet desde el equipo y dictáselo.</p>
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
