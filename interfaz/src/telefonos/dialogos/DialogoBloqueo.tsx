import { Dialogo } from "../../kit/Dialogo";
import { textoDias } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import type { Equipo } from "../../peticiones/equipos/equipo";
import type { AccionDeBloqueo } from "../../peticiones/equipos/ordenes";
import { CampoPausa, usePausa } from "./pausa";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

interface Props {
  equipo: Equipo;
  accion: AccionDeBloqueo;
  enviando: boolean;
  hoy: string;
  // The business's automatic locking and the credit's own (when the caller
  // knows it): a pause after the unlock means something only when both are on.
  bloqueoAutomatico: boolean;
  bloqueoDelCredito?: boolean;
  // The business's money profile; without it no amount is shown.
  clave: string | null;
  alConfirmar: (pausaHasta?: string) => void;
  alCancelar: () => void;
}

function AvisoDeCredito({ equipo, clave }: { equipo: Equipo; clave: string | null }) {
  const credito = equipo.credito;
  if (credito === null || (credito.estadoCobro !== "EN_MORA" && credito.estadoCobro !== "ATRASADO")) return null;
  const estado = credito.estadoCobro === "EN_MORA" ? "En mora" : "Atrasado";
  const hace = credito.diasAtraso > 0 ? ` hace ${textoDias(credito.diasAtraso)}` : "";
  const vencido = clave !== null && credito.vencido > 0 ? `, con ${formatearMonto(credito.vencido, clave)} vencidos.` : ".";
  return (
    <Bloque titulo={`Crédito ${credito.codigo}`} className="bloque-aviso">
      {estado}
      {hace}
      {vencido}
    </Bloque>
  );
}

export function DialogoBloqueo({ equipo, accion, enviando, hoy, bloqueoAutomatico, bloqueoDelCredito, clave, alConfirmar, alCancelar }: Props) {
  const bloquear = accion === "bloquear";
  // A lock has no pause: the credit is not even asked about it.
  const pausa = usePausa(equipo, hoy, !bloquear && bloqueoAutomatico, bloqueoDelCredito);
  const verbo = bloquear ? "Bloquear" : "Desbloquear";
  const puede = !enviando && (bloquear || pausa.valida);
  const confirmar = () => alConfirmar(bloquear ? undefined : pausa.pausaHasta);
  return (
    <Dialogo
      titulo={`${verbo} el equipo de ${equipo.nombre}`}
      ocupado={enviando}
      alCerrar={alCancelar}
      alAceptar={puede ? confirmar : undefined}
      pie={<PieDeEnvio texto={`${verbo} equipo`} enviando={enviando} apagado={!puede} alCancelar={alCancelar} alEnviar={confirmar} />}
    >
      <FichaDeDialogo equipo={equipo} />
      <AvisoDeCredito equipo={equipo} clave={clave} />
      {bloquear ? (
        <>
          <p>
            El teléfono queda restringido en unos segundos. La persona va a poder hacer llamadas de emergencia y llamar a tu
            negocio, y nada más. En la pantalla le va a aparecer un aviso con tus datos de contacto.
          </p>
          <p>Lo podés desbloquear vos mismo, en cualquier momento, desde la lista.</p>
        </>
      ) : (
        <>
          <p>El teléfono vuelve a funcionar normal en unos segundos y el aviso desaparece de su pantalla.</p>
          {pausa.ofrecida ? (
            <CampoPausa pausa={pausa} hoy={hoy} estadoCobro={equipo.credito?.estadoCobro ?? ""} deshabilitado={enviando} />
          ) : (
            <p>Vas a poder seguir viendo dónde está y hacerlo sonar, como hasta ahora.</p>
          )}
        </>
      )}
    </Dialogo>
  );
}
