// The one rule for which actions a credit offers the signed-in user, and why
// a refused one is refused: a missing permission first, then no server, then
// the action's own rule. The back end enforces the same; this only explains.
import { enMora, esCreditoAbierto } from "../../peticiones/creditos/enumeraciones";
import type { Credito } from "../../peticiones/creditos/registros";

export type NombreDeAccion =
  | "pago"
  | "gestion"
  | "bloquear"
  | "desbloquear"
  | "whatsapp"
  | "condonar"
  | "descontar"
  | "liquidar"
  | "reestructurar"
  | "anular"
  | "liberar"
  | "editar"
  | "imprimir";

// Allowed, or refused with the reason the disabled control shows as its tooltip.
export interface AccionPermitida {
  permitida: boolean;
  motivo: string | null;
}

interface ContextoDeAcciones {
  permisos: readonly string[];
  // The back end answered the last time it was asked.
  hayServidor: boolean;
}

const TEXTOS_DE_PERMISO: Readonly<Record<string, string>> = {
  "equipos.ordenes": "Bloquear y desbloquear equipos lo hace un administrador.",
  "equipos.liberar": "Liberar un equipo lo hace un administrador.",
  "clientes.editar": "Crear o editar clientes no está habilitado para tu usuario.",
  "creditos.crear": "Registrar ventas al crédito no está habilitado para tu usuario.",
  "creditos.editar": "Reestructurar o cambiar un crédito lo hace un administrador.",
  "creditos.anular": "Anular un crédito lo hace un administrador.",
  "creditos.importar": "Importar cartera lo hace un administrador.",
  "pagos.registrar": "Registrar pagos no está habilitado para tu usuario.",
  "pagos.anular": "Anular un pago lo hace un administrador.",
  "ajustes.credito": "Perdonar recargos, descontar o liquidar lo hace un administrador.",
  "gestiones.registrar": "Registrar gestiones no está habilitado para tu usuario.",
  "reportes.ver": "Los reportes los ve un administrador.",
};

export const TEXTO_SIN_SERVIDOR = "Sin conexión con el servidor. Se puede apenas vuelva internet.";

// Also what a whole view says when the user may not open it (new credit, import).
export function motivoDePermiso(permiso: string): string {
  return TEXTOS_DE_PERMISO[permiso] ?? "Tu usuario no puede hacer esto.";
}

const PERMITIDA: AccionPermitida = { permitida: true, motivo: null };
const rechazada = (motivo: string): AccionPermitida => ({ permitida: false, motivo });

function decidir(ctx: ContextoDeAcciones, permiso: string, reglaPropia: string | null): AccionPermitida {
  if (!ctx.permisos.includes(permiso)) return rechazada(motivoDePermiso(permiso));
  if (!ctx.hayServidor) return rechazada(TEXTO_SIN_SERVIDOR);
  return reglaPropia === null ? PERMITIDA : rechazada(reglaPropia);
}

export function accionesDelCredito(
  credito: Credito,
  ctx: ContextoDeAcciones,
): Record<NombreDeAccion, AccionPermitida | null> {
  const cobrable = esCreditoAbierto(credito.estadoCobro) && (credito.estado === undefined || credito.estado === "ACTIVO");
  const equipos = credito.equipos.filter((e) => !e.liberado);
  const algunoBloqueado = equipos.some((e) => e.estado === "restringido");
  const si = (ofrecida: boolean, permiso: string, regla: string | null = null) =>
    ofrecida ? decidir(ctx, permiso, regla) : null;
  const conPagosVivos = credito.pagos?.some((p) => p.anulado === null) ?? false;

  return {
    pago: si(cobrable, "pagos.registrar", credito.saldo > 0 ? null : "No tiene saldo pendiente."),
    gestion: si(cobrable, "gestiones.registrar"),
    bloquear: si(
      cobrable && enMora(credito.estadoCobro) && equipos.length > 0 && equipos.some((e) => e.estado !== "restringido"),
      "equipos.ordenes",
    ),
    desbloquear: si(algunoBloqueado, "equipos.ordenes"),
    whatsapp: cobrable ? PERMITIDA : null,
    condonar: si(cobrable && (credito.totales === undefined || credito.totales.recargosPendientes > 0), "ajustes.credito"),
    descontar: si(cobrable, "ajustes.credito"),
    liquidar: si(cobrable, "ajustes.credito"),
    reestructurar: si(cobrable, "creditos.editar"),
    anular: si(cobrable, "creditos.anular", conPagosVivos ? "Tiene pagos registrados. Primero se anulan los pagos." : null),
    liberar: si(credito.estadoCobro === "PAGADO" && equipos.length > 0, "equipos.liberar"),
    editar: decidir(ctx, "creditos.editar", null),
    imprimir: PERMITIDA,
  };
}
