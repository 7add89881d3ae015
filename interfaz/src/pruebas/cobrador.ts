// Test fixtures of the collector: a session of each kind, a credit in arrears
// with one locked phone, and a day's agenda.
import { leerSesion, type Sesion } from "../peticiones/sesion/sesion";

export const HOY = "2026-05-20";

export const PERMISOS_COBRADOR = ["clientes.ver", "pagos.registrar", "gestiones.registrar", "caja.propia"];

export function sesionDeCobro(rol = "COBRADOR", cambios: { negocio?: Record<string, unknown>; permisos?: string[]; negocios?: unknown[] } = {}): Sesion {
  return leerSesion({
    usuario: { id: "u1", nombre: "Carlos Ruiz", correo: "cobrador@tienda.hn", rol },
    negocio: { id: "n1", nombre: "Celulares La Esperanza", pais: "HN", hoy: HOY, correoVerificado: true, ...cambios.negocio },
    permisos: cambios.permisos ?? PERMISOS_COBRADOR,
    negocios: cambios.negocios,
  });
}

export const PAGOS = [
  { id: "p1", recibo: "R-000101", fecha: "2026-03-02", monto: 75_000, metodo: "EFECTIVO", registradoAt: "2026-03-02T15:00:00Z", anulado: null },
  { id: "p2", recibo: "R-000102", fecha: "2026-04-03", monto: 20_000, metodo: "TRANSFERENCIA", registradoAt: "2026-04-03T15:00:00Z", anulado: null },
  { id: "p3", recibo: "R-000103", fecha: "2026-04-20", monto: 30_000, metodo: "EFECTIVO", registradoAt: "2026-04-20T15:00:00Z", anulado: { en: "2026-04-20T16:00:00Z", motivo: "error" } },
  { id: "p4", recibo: "R-000104", fecha: "2026-02-01", monto: 75_000, metodo: "DEPOSITO", registradoAt: "2026-02-01T15:00:00Z", anulado: null },
  { id: "p5", recibo: "R-000105", fecha: "2026-01-15", monto: 75_000, metodo: "EFECTIVO", registradoAt: "2026-01-15T15:00:00Z", anulado: null },
];

// In arrears, with an instalment due today: overdue 1,500, today's 750, balance 4,500.
export const CREDITO = {
  id: "c1",
  codigo: "C-0012",
  cliente: { id: "k1", nombre: "Marta Díaz", telefono: "+504 9999-8888" },
  articulo: "Samsung A15",
  fechaVenta: "2026-01-10",
  estado: "ACTIVO",
  estadoCobro: "EN_MORA",
  diasAtraso: 12,
  saldo: 450_000,
  total: 600_000,
  vencido: 150_000,
  proximoVence: HOY,
  proximoMonto: 75_000,
  promesa: null,
  equipos: [
    { id: "d1", nombre: "A15 de Marta", estado: "restringido", liberado: false },
    { id: "d2", nombre: "El viejo", estado: "activo", liberado: true },
  ],
  pagos: PAGOS,
};

const item = (id: string, nombre: string, extra: Record<string, unknown> = {}) => ({
  id,
  codigo: `C-${id}`,
  cliente: { id: `k-${id}`, nombre, telefono: null },
  articulo: "Redmi 13C",
  estadoCobro: "AL_DIA",
  saldo: 300_000,
  vencido: 0,
  equipos: [],
  ...extra,
});

export const AGENDA = {
  fecha: HOY,
  promesasHoy: [item("c2", "Rosa Mejía", { promesa: { monto: 40_000, fecha: HOY }, estadoCobro: "ATRASADO", vencido: 80_000 })],
  vencenHoy: [item("c3", "Luis Pineda", { proximoVence: HOY, proximoMonto: 50_000 })],
  atrasados: [
    item("c2", "Rosa Mejía", { estadoCobro: "ATRASADO", vencido: 80_000, diasAtraso: 2 }),
    CREDITO,
  ],
  porLiberar: [],
};

// The day's cash counts a sale's down payment too; the line counts payments only.
export const CAJA = {
  desde: HOY,
  hasta: HOY,
  total: 150_000,
  primas: { cantidad: 1, monto: 25_000 },
  pagos: [
    { id: "q1", monto: 75_000, anulado: false },
    { id: "q2", monto: 50_000, anulado: false },
    { id: "q3", monto: 10_000, anulado: true },
  ],
};
