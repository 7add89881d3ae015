// Records for the credit side's tests: a signed-in session of a business in
// Honduras on a fixed day, and credits in each state a dialog cares about.
import type { Credito } from "../peticiones/creditos/registros";
import type { SesionDeCobro } from "../creditos/sesionDeCobro";

export const HOY = "2026-03-11";

export function sesionDePrueba(permisos: readonly string[], cambios: Partial<SesionDeCobro["negocio"]> = {}): SesionDeCobro {
  return {
    usuario: { id: "u1", nombre: "Marta Duarte", correo: "marta@tienda.hn" },
    permisos,
    negocio: {
      nombre: "Celulares Centro",
      pais: "HN",
      moneda: "HNL",
      zonaHoraria: "America/Tegucigalpa",
      documentoFiscal: "08011999123456",
      tieneLogo: false,
      hoy: HOY,
      marca: {},
      cobranza: { maxDiasPromesa: 7, desbloquearAlPagar: true },
      ...cambios,
    },
  };
}

export const TODOS_LOS_PERMISOS = [
  "clientes.ver",
  "clientes.editar",
  "creditos.crear",
  "creditos.editar",
  "creditos.anular",
  "pagos.registrar",
  "pagos.anular",
  "ajustes.credito",
  "gestiones.registrar",
  "equipos.ordenes",
  "equipos.liberar",
  "reportes.ver",
  "usuarios.gestionar",
];

export function creditoDePrueba(cambios: Partial<Credito> = {}): Credito {
  return {
    id: "c1",
    codigo: "C-0012",
    cliente: { id: "k1", nombre: "José Peña", telefono: "9999-8888" },
    articulo: "Samsung A15",
    fechaVenta: "2026-01-05",
    estado: "ACTIVO",
    estadoCobro: "EN_MORA",
    diasAtraso: 9,
    saldo: 150000,
    total: 240000,
    vencido: 30000,
    proximoVence: "2026-03-20",
    proximoMonto: 30000,
    promesa: null,
    equipos: [{ id: "e1", nombre: "Galaxy A15", estado: "restringido", liberado: false, bloqueadoPorMora: true }],
    bloqueadoPorMora: true,
    pausaBloqueoHasta: null,
    saldoAFavor: 0,
    ...cambios,
  };
}
