import { Boton } from "../../kit/Boton";
import { MenuDeFila, type ItemDeMenu } from "../../kit/MenuDeFila";
import type { Credito } from "../../peticiones/creditos/registros";
import type { AccionDeDialogo } from "../dialogos/DialogoDeAccion";
import { accionesDelCredito, type AccionPermitida } from "../reglas/accionesDelCredito";

export interface OpcionesDeFila {
  permisos: readonly string[];
  hayServidor: boolean;
  alAbrirCredito: (credito: Credito) => void;
  alAbrirCliente: (credito: Credito) => void;
  alDialogo: (accion: AccionDeDialogo, credito: Credito) => void;
  alRecordar: (credito: Credito) => void;
}

const apagado = (a: AccionPermitida) => (a.permitida ? undefined : (a.motivo ?? undefined));

// A row's one button (pay, release or open) and its menu of further actions,
// each as the credit's rules allow it.
export function AccionesDeFila({ credito, permisos, hayServidor, alAbrirCredito, alAbrirCliente, alDialogo, alRecordar }: OpcionesDeFila & { credito: Credito }) {
  const acciones = accionesDelCredito(credito, { permisos, hayServidor });
  const items: ItemDeMenu[] = [
    { texto: "Ver el crédito", alElegir: () => alAbrirCredito(credito) },
    { texto: "Ver el cliente", alElegir: () => alAbrirCliente(credito) },
  ];
  const agregar = (accion: AccionPermitida | null, texto: string, alElegir: () => void) => {
    if (accion !== null) items.push({ texto, alElegir, motivoApagado: apagado(accion) });
  };
  agregar(acciones.gestion, "Registrar gestión", () => alDialogo("gestion", credito));
  agregar(acciones.whatsapp, "Recordatorio por WhatsApp", () => alRecordar(credito));
  agregar(acciones.bloquear, "Bloquear por mora", () => alDialogo("bloquear", credito));
  agregar(acciones.desbloquear, "Desbloquear", () => alDialogo("desbloquear", credito));
  agregar(acciones.anular, "Anular el crédito", () => alDialogo("anular", credito));

  const liberar = acciones.liberar;
  const boton =
    acciones.pago !== null ? (
      <Boton disabled={!acciones.pago.permitida} title={apagado(acciones.pago)} onClick={() => alDialogo("pago", credito)}>
        Registrar pago
      </Boton>
    ) : (
      <Boton onClick={() => alAbrirCredito(credito)}>{liberar?.permitida ? "Liberar equipo" : "Ver crédito"}</Boton>
    );
  return (
    <div className="acciones-fila">
      {boton}
      <MenuDeFila titulo={`Más acciones para ${credito.codigo}`} items={items} />
    </div>
  );
}
