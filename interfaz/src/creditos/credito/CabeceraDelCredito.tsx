import { Boton } from "../../kit/Boton";
import { ChipDeCobro } from "../piezas/ChipDeCobro";
import { MenuDeFila, type ItemDeMenu } from "../../kit/MenuDeFila";
import { TextoEnviando } from "../../kit/TextoEnviando";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { IconoImpresora } from "../piezas/Iconos";
import type { AccionPermitida, NombreDeAccion } from "../reglas/accionesDelCredito";
import { lineaDelPlan } from "./detalle";

type AccionDelMenu = Extract<
  NombreDeAccion,
  "condonar" | "descontar" | "liquidar" | "reestructurar" | "whatsapp" | "liberar" | "editar" | "anular"
>;

const MENU: readonly [AccionDelMenu, string][] = [
  ["condonar", "Perdonar recargos"],
  ["descontar", "Descontar del saldo"],
  ["liquidar", "Liquidar (pagar todo hoy)"],
  ["reestructurar", "Reestructurar"],
  ["whatsapp", "Recordatorio por WhatsApp"],
  ["liberar", "Liberar el equipo"],
  ["editar", "Editar el crédito"],
  ["anular", "Anular el crédito"],
];

interface Props {
  credito: CreditoDetalle;
  clave: string;
  acciones: Record<NombreDeAccion, AccionPermitida | null>;
  hayServidor: boolean;
  imprimiendo: boolean;
  alPago: () => void;
  alGestion: () => void;
  alImprimir: () => void;
  // The menu's actions this screen can carry out; the others are left out.
  alMenu: Partial<Record<AccionDelMenu, () => void>>;
}

const apagado = (a: AccionPermitida) => (a.permitida ? undefined : (a.motivo ?? undefined));

export function CabeceraDelCredito({ credito, clave, acciones, hayServidor, imprimiendo, alPago, alGestion, alImprimir, alMenu }: Props) {
  const items: ItemDeMenu[] = [];
  for (const [accion, texto] of MENU) {
    const permitida = acciones[accion];
    const hacer = alMenu[accion];
    if (permitida !== null && hacer !== undefined) items.push({ texto, alElegir: hacer, motivoApagado: apagado(permitida) });
  }
  return (
    <div className="credito-cabecera">
      <div className="credito-titulo">
        <h1 tabIndex={-1}>
          {`${credito.codigo} · ${credito.cliente.nombre}`} <ChipDeCobro estado={credito.estadoCobro} diasAtraso={credito.diasAtraso} />
        </h1>
        <p className="dato-suave">{lineaDelPlan(credito, clave)}</p>
      </div>
      <div className="credito-botones">
        {acciones.pago !== null && (
          <Boton variante="primario" disabled={!acciones.pago.permitida} title={apagado(acciones.pago)} onClick={alPago}>
            Registrar pago
          </Boton>
        )}
        {acciones.gestion !== null && (
          <Boton disabled={!acciones.gestion.permitida} title={apagado(acciones.gestion)} onClick={alGestion}>
            Registrar gestión
          </Boton>
        )}
        <Boton disabled={imprimiendo || !hayServidor} onClick={alImprimir}>
          <IconoImpresora />
          <TextoEnviando enviando={imprimiendo} texto="Contrato y plan" enviandoTexto="Preparando…" />
        </Boton>
        <MenuDeFila titulo="Más acciones del crédito" etiquetaVisible="Más" items={items} />
      </div>
    </div>
  );
}
