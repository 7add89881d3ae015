// A credit while its full screen is still to come: who, what it owes, and
// the actions of the credit's dialogs, each as the credit's rules allow it.
import { useState } from "react";
import { Boton } from "../kit/Boton";
import { ChipDeCobro } from "../kit/ChipDeCobro";
import { usarCarga } from "../kit/usarCarga";
import { DialogoDeAccion, type AccionDeDialogo } from "../creditos/dialogos/DialogoDeAccion";
import { accionesDelCredito } from "../creditos/reglas/accionesDelCredito";
import { claveDe } from "../creditos/sesionDeCobro";
import { traerCredito } from "../peticiones/creditos/llamadas";
import { formatearMonto } from "../peticiones/dinero";
import { mensajeDeError } from "../peticiones/errores";
import type { Sesion } from "../sesion/sesion";
import { VistaPendiente } from "./VistaPendiente";

const BOTONES: readonly { accion: AccionDeDialogo; texto: string }[] = [
  { accion: "pago", texto: "Registrar pago" },
  { accion: "gestion", texto: "Registrar gestión" },
  { accion: "bloquear", texto: "Bloquear" },
  { accion: "desbloquear", texto: "Desbloquear" },
  { accion: "anular", texto: "Anular" },
];

interface Props {
  sesion: Sesion;
  creditoId: string;
  hayServidor: boolean;
  alVolver: () => void;
}

export function CreditoProvisional({ sesion, creditoId, hayServidor, alVolver }: Props) {
  const carga = usarCarga(() => traerCredito(creditoId), [creditoId]);
  const [abierta, setAbierta] = useState<AccionDeDialogo | null>(null);
  const credito = carga.datos;
  const permitidas = credito === null ? null : accionesDelCredito(credito, { permisos: sesion.permisos, hayServidor });

  return (
    <VistaPendiente titulo={credito === null ? "Crédito" : `Crédito ${credito.codigo}`}>
      {credito === null ? (
        carga.error !== null && (
          <p role="alert">{mensajeDeError(carga.error, "No se pudo abrir el crédito.")}</p>
        )
      ) : (
        <div className="credito-provisional">
          <p>
            {credito.cliente.nombre} · {credito.articulo} · Saldo {formatearMonto(credito.saldo, claveDe(sesion))}
          </p>
          <ChipDeCobro estado={credito.estadoCobro} diasAtraso={credito.diasAtraso} />
        </div>
      )}
      <div className="vista-pendiente-acciones">
        {permitidas !== null &&
          BOTONES.map(({ accion, texto }) => {
            const permitida = permitidas[accion];
            if (permitida === null) return null;
            return (
              <Boton
                key={accion}
                disabled={!permitida.permitida}
                title={permitida.motivo ?? undefined}
                onClick={() => setAbierta(accion)}
              >
                {texto}
              </Boton>
            );
          })}
        <Boton variante="plano" onClick={alVolver}>
          Volver
        </Boton>
      </div>
      {abierta !== null && credito !== null && (
        <DialogoDeAccion
          accion={abierta}
          sesion={sesion}
          credito={credito}
          alCerrar={() => setAbierta(null)}
          alTerminar={(desenlace) => {
            carga.recargar();
            if (desenlace.accion !== "pago") setAbierta(null);
          }}
        />
      )}
    </VistaPendiente>
  );
}
