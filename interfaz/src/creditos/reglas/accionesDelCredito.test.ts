import { expect, it } from "vitest";
import { leerCredito, type Credito } from "../../peticiones/creditos/registros";
import { accionesDelCredito, motivoDePermiso, type NombreDeAccion } from "./accionesDelCredito";

const TODOS = [
  "equipos.ordenes",
  "equipos.liberar",
  "creditos.editar",
  "creditos.anular",
  "pagos.registrar",
  "ajustes.credito",
  "gestiones.registrar",
];
const COBRADOR = ["pagos.registrar", "gestiones.registrar"];

const SIN_RED = "Sin conexión con el servidor. Se puede apenas vuelva internet.";
const P = {
  ordenes: "Bloquear y desbloquear equipos lo hace un administrador.",
  liberar: "Liberar un equipo lo hace un administrador.",
  editar: "Reestructurar o cambiar un crédito lo hace un administrador.",
  anular: "Anular un crédito lo hace un administrador.",
  pagos: "Registrar pagos no está habilitado para tu usuario.",
  ajustes: "Perdonar recargos, descontar o liquidar lo hace un administrador.",
  gestiones: "Registrar gestiones no está habilitado para tu usuario.",
};

const equipo = (estado: string, liberado = false) => ({ id: `e-${estado}`, nombre: "Moto", estado, liberado });
const credito = (extra: object): Credito =>
  leerCredito({ id: "c1", codigo: "C-1", estadoCobro: "EN_MORA", saldo: 40000, equipos: [equipo("activo")], ...extra });

// "-" not offered, "ok" allowed, else the reason shown.
function resumen(c: Credito, permisos: string[], hayServidor: boolean): Record<NombreDeAccion, string> {
  const acciones = accionesDelCredito(c, { permisos, hayServidor });
  return Object.fromEntries(
    Object.entries(acciones).map(([nombre, a]) => [nombre, a === null ? "-" : a.permitida ? "ok" : a.motivo]),
  ) as Record<NombreDeAccion, string>;
}

const TODO_BIEN: Record<NombreDeAccion, string> = {
  pago: "ok",
  gestion: "ok",
  bloquear: "ok",
  desbloquear: "-",
  whatsapp: "ok",
  condonar: "ok",
  descontar: "ok",
  liquidar: "ok",
  reestructurar: "ok",
  anular: "ok",
  liberar: "-",
  editar: "ok",
  imprimir: "ok",
};

it.each<[string, Credito, string[], boolean, Partial<Record<NombreDeAccion, string>>]>([
  ["en mora, con todo", credito({}), TODOS, true, {}],
  [
    "en mora, sin servidor: el chat y la impresión siguen",
    credito({}),
    TODOS,
    false,
    { pago: SIN_RED, gestion: SIN_RED, bloquear: SIN_RED, condonar: SIN_RED, descontar: SIN_RED, liquidar: SIN_RED, reestructurar: SIN_RED, anular: SIN_RED, editar: SIN_RED },
  ],
  [
    "un cobrador sin servidor: el permiso se dice antes que la conexión",
    credito({}),
    COBRADOR,
    false,
    { pago: SIN_RED, gestion: SIN_RED, bloquear: P.ordenes, condonar: P.ajustes, descontar: P.ajustes, liquidar: P.ajustes, reestructurar: P.editar, anular: P.anular, editar: P.editar },
  ],
  [
    "sin ningún permiso",
    credito({}),
    [],
    true,
    { pago: P.pagos, gestion: P.gestiones, bloquear: P.ordenes, condonar: P.ajustes, descontar: P.ajustes, liquidar: P.ajustes, reestructurar: P.editar, anular: P.anular, editar: P.editar },
  ],
  ["todos los equipos bloqueados", credito({ equipos: [equipo("restringido"), equipo("restringido")] }), TODOS, true, { bloquear: "-", desbloquear: "ok" }],
  ["uno bloqueado y otro no", credito({ equipos: [equipo("restringido"), equipo("sin-senal")] }), TODOS, true, { desbloquear: "ok" }],
  ["el bloqueado ya liberado no cuenta", credito({ equipos: [equipo("restringido", true)] }), TODOS, true, { bloquear: "-" }],
  ["atrasado también se bloquea", credito({ estadoCobro: "ATRASADO" }), TODOS, true, {}],
  ["al día no se bloquea", credito({ estadoCobro: "AL_DIA" }), TODOS, true, { bloquear: "-" }],
  ["sin equipos no se bloquea", credito({ equipos: [] }), TODOS, true, { bloquear: "-" }],
  ["abierto sin saldo", credito({ estadoCobro: "AL_DIA", saldo: 0 }), TODOS, true, { pago: "No tiene saldo pendiente.", bloquear: "-" }],
  ["abierto sin saldo y sin servidor: primero la conexión", credito({ estadoCobro: "AL_DIA", saldo: 0 }), ["pagos.registrar"], false, {
    pago: SIN_RED, gestion: P.gestiones, bloquear: "-", condonar: P.ajustes, descontar: P.ajustes, liquidar: P.ajustes, reestructurar: P.editar, anular: P.anular, editar: P.editar,
  }],
  ["sin recargos pendientes no se condona", credito({ totales: { recargosPendientes: 0 } }), TODOS, true, { condonar: "-" }],
  ["con recargos pendientes se condona", credito({ totales: { recargosPendientes: 500 } }), TODOS, true, {}],
  ["con un pago vivo no se anula", credito({ pagos: [{ id: "p1", anulado: { en: 1, motivo: "x" } }, { id: "p2", anulado: null }] }), TODOS, true, { anular: "Tiene pagos registrados. Primero se anulan los pagos." }],
  ["con pagos todos anulados se anula", credito({ pagos: [{ id: "p1", anulado: { en: 1, motivo: "x" } }] }), TODOS, true, {}],
  ["con un pago vivo y sin permiso: el permiso", credito({ pagos: [{ id: "p2", anulado: null }] }), COBRADOR, true, {
    bloquear: P.ordenes, condonar: P.ajustes, descontar: P.ajustes, liquidar: P.ajustes, reestructurar: P.editar, anular: P.anular, editar: P.editar,
  }],
  [
    "pagado con su equipo",
    credito({ estadoCobro: "PAGADO", saldo: 0 }),
    TODOS,
    true,
    { pago: "-", gestion: "-", bloquear: "-", whatsapp: "-", condonar: "-", descontar: "-", liquidar: "-", reestructurar: "-", anular: "-", liberar: "ok" },
  ],
  [
    "pagado sin permiso de liberar",
    credito({ estadoCobro: "PAGADO", saldo: 0 }),
    COBRADOR,
    true,
    { pago: "-", gestion: "-", bloquear: "-", whatsapp: "-", condonar: "-", descontar: "-", liquidar: "-", reestructurar: "-", anular: "-", liberar: P.liberar, editar: P.editar },
  ],
  [
    "pagado con el equipo ya liberado",
    credito({ estadoCobro: "PAGADO", saldo: 0, equipos: [equipo("activo", true)] }),
    TODOS,
    true,
    { pago: "-", gestion: "-", bloquear: "-", whatsapp: "-", condonar: "-", descontar: "-", liquidar: "-", reestructurar: "-", anular: "-" },
  ],
  [
    "anulado con un equipo bloqueado: solo desbloquear",
    credito({ estadoCobro: "ANULADO", equipos: [equipo("restringido")] }),
    TODOS,
    true,
    { pago: "-", gestion: "-", bloquear: "-", desbloquear: "ok", whatsapp: "-", condonar: "-", descontar: "-", liquidar: "-", reestructurar: "-", anular: "-" },
  ],
  [
    "el registro anulado aunque el cobro diga al día",
    credito({ estadoCobro: "AL_DIA", estado: "ANULADO" }),
    TODOS,
    true,
    { pago: "-", gestion: "-", bloquear: "-", whatsapp: "-", condonar: "-", descontar: "-", liquidar: "-", reestructurar: "-", anular: "-" },
  ],
])("%s", (_caso, c, permisos, hayServidor, cambios) => {
  expect(resumen(c, permisos, hayServidor)).toStrictEqual({ ...TODO_BIEN, ...cambios });
});

it.each([
  ["creditos.crear", "Registrar ventas al crédito no está habilitado para tu usuario."],
  ["creditos.importar", "Importar cartera lo hace un administrador."],
  ["reportes.ver", "Los reportes los ve un administrador."],
  ["clientes.editar", "Crear o editar clientes no está habilitado para tu usuario."],
  ["pagos.anular", "Anular un pago lo hace un administrador."],
  ["negocio.editar", "Tu usuario no puede hacer esto."],
])("motivoDePermiso(%s)", (permiso, texto) => {
  expect(motivoDePermiso(permiso)).toBe(texto);
});
