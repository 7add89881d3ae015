// A credit as the demo business would print it: its contract job and the
// receipt of its fourth payment, with the business's logo.
export const LOGO = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAHgAAAAwCAIAAABVDSmEAAAA+ElEQVR42u3bsRHCMAyFYc9AQUXJQAxAzQBMySRUTEAjGIAzsq17KOh/pwm+cxKdpTQjkjQIgAaa/BD6eLqhGQ/9ZvUUvvPQTmK456EniOEeg14khtsFHahc2bqJlctaN71yTes2oRzVpQANtAo68KnnBbIKfX88+wX0F2jndywEum+92x+2W0DngPZ3ZlHQHWuggQYa6OK9B9BA/zH00H1QIHQFa0400EDLoM+Xa4YCGmiggc4Cner2DuiwCUudu39GWUAzBWcKDvQGoY1NJRm0sXsngza2SWXQxn60DDqE22qHf1iyQg9x47sK/ZEeTQU0ARroSnkB+TIlwLsH6qQAAAAASUVORK5CYII=";

const NEGOCIO = {
  nombre: "Celulares La Esperanza",
  direccion: "Barrio El Centro, 2.ª avenida, frente al parque",
  telefono: "2772-1040",
  documentoFiscal: "RTN 0801-2019-004512",
  pais: "HN",
  moneda: "HNL",
};

export const RECIBO = {
  negocio: NEGOCIO,
  pago: {
    recibo: "R-000184",
    fecha: "2026-03-05",
    monto: 205000,
    metodo: "TRANSFERENCIA",
    referencia: "BAC 55120987",
    registradoPor: { nombre: "Marta Rivera" },
    anulado: null,
  },
  cliente: { nombre: "Ana Lucía <b>Mejía</b> Torres", documento: "0801-1994-02231" },
  credito: { codigo: "C-0012", articulo: "Samsung Galaxy A15 128 GB", numeroCuotas: 12 },
  foto: {
    aplicado: [
      { cuota: 3, capital: 0, recargo: 5000 },
      { cuota: 4, capital: 150000, recargo: 0 },
      { cuota: 5, capital: 50000, recargo: 0 },
    ],
    saldoAntes: 1255000,
    saldoDespues: 1050000,
    cuotasPagadas: 4,
    proximoVence: "2026-04-05",
    proximoMonto: 100000,
  },
};

const CLAUSULA = [
  "EL CLIENTE reconoce que el equipo descrito en este documento se adquiere al crédito y que, hasta el pago total del precio convenido, EL NEGOCIO mantiene sobre él una herramienta de administración instalada con su conocimiento.",
  "EL CLIENTE autoriza expresamente a EL NEGOCIO a restringir el uso del equipo cuando exista una o más cuotas vencidas y no pagadas según el plan de pagos pactado. Mientras el equipo esté restringido podrá realizar llamadas de emergencia en todo momento y verá los datos de contacto de EL NEGOCIO.",
  "La restricción se levanta cuando EL CLIENTE se pone al día con sus pagos. Una vez pagado el total, EL NEGOCIO retirará la herramienta de administración y el equipo quedará libre de toda restricción.",
].join("\n\n");

export const CONTRATO = {
  negocio: NEGOCIO,
  cliente: {
    nombre: "Ana Lucía <b>Mejía</b> Torres",
    documento: "0801-1994-02231",
    telefono: "9988-7766",
    direccion: "Colonia Kennedy, bloque 14, casa 22",
  },
  credito: {
    codigo: "C-0012",
    fechaVenta: "2025-11-05",
    articulo: "Samsung Galaxy A15 128 GB",
    precio: 1650000,
    prima: 250000,
    primaMetodo: "EFECTIVO",
    financiado: 1400000,
    cargoFinanciamiento: 180000,
    tasaBp: 1286,
    total: 1580000,
    numeroCuotas: 12,
    frecuencia: "MENSUAL",
    mora: { tipo: "FIJO", valor: 5000 },
    diasGracia: 3,
  },
  cuotas: Array.from({ length: 12 }, (_, i) => {
    const mes = 12 + i;
    const anio = 2025 + Math.floor((mes - 1) / 12);
    const m = ((mes - 1) % 12) + 1;
    return { numero: i + 1, vence: `${anio}-${String(m).padStart(2, "0")}-05`, monto: i === 11 ? 131663 : 131667 };
  }),
  clausula: { titulo: "Autorización de administración del equipo financiado", texto: CLAUSULA, version: "2026-09-27" },
};

// Long names and the widest dates, for the tables' lines: a name of many
// words, one with no space to break at, and the last days of long months.
const NOMBRE_LARGO = "María de los Ángeles Guadalupe Villanueva Hernández de la Cruz";
const NOMBRE_SIN_ESPACIOS = "Mariadelosangelesguadalupevillanuevahernandez";
const FECHA_LARGA = "2027-03-31";
const CLIENTE_LARGO = { ...CONTRATO.cliente, nombre: NOMBRE_LARGO, direccion: "Colonia Kennedy, bloque 14, casa 22, frente a la pulpería de doña Rosa" };

export const RECIBO_LARGO = {
  ...RECIBO,
  pago: { ...RECIBO.pago, recibo: "R-000380", fecha: FECHA_LARGA, registradoPor: { nombre: NOMBRE_LARGO } },
  cliente: { nombre: NOMBRE_SIN_ESPACIOS, documento: RECIBO.cliente.documento },
  credito: { ...RECIBO.credito, articulo: "Samsung Galaxy A15 128 GB con funda, cargador y protector de pantalla" },
  foto: { ...RECIBO.foto, proximoVence: "2027-05-31" },
};

// Monthly from the 31st: each instalment on its month's last day.
const ULTIMOS_DIAS = Array.from({ length: 12 }, (_, i) => new Date(Date.UTC(2027, 3 + i, 0)).toISOString().slice(0, 10));

export const CONTRATO_LARGO = {
  ...CONTRATO,
  cliente: CLIENTE_LARGO,
  credito: { ...CONTRATO.credito, fechaVenta: FECHA_LARGA, articulo: RECIBO_LARGO.credito.articulo },
  cuotas: CONTRATO.cuotas.map((q, i) => ({ ...q, vence: ULTIMOS_DIAS[i] })),
};

const pago = (numero, cliente, fecha, metodo, monto, anulado = false) => ({
  id: `p${numero}`,
  recibo: `R-000${numero}`,
  fecha,
  registradoAt: `${fecha}T15:00:00Z`,
  cliente: { nombre: cliente },
  creditoId: `c${numero}`,
  creditoCodigo: `C-0${numero}`,
  metodo,
  registradoPor: { id: "u1", nombre: NOMBRE_LARGO },
  monto,
  anulado,
});

// A month's closing whose payments carry long names, a short one and the
// month's widest date, with the largest amounts a shop takes.
export const CIERRE = {
  caja: {
    desde: "2027-03-01",
    hasta: FECHA_LARGA,
    total: 154_321_000,
    porMetodo: [
      { metodo: "TRANSFERENCIA", cantidad: 2, monto: 123_456_700 },
      { metodo: "EFECTIVO", cantidad: 1, monto: 30_864_300 },
    ],
    porUsuario: [
      { usuario: { id: "u1", nombre: NOMBRE_LARGO }, cantidad: 2, monto: 123_456_700 },
      { usuario: { id: "u2", nombre: "Marta Rivera" }, cantidad: 1, monto: 30_864_300 },
    ],
    primas: { cantidad: 1, monto: 25_000_000 },
    anulaciones: { cantidad: 1, monto: 500_000 },
    pagos: [
      pago(380, NOMBRE_LARGO, FECHA_LARGA, "TRANSFERENCIA", 98_456_700),
      pago(381, NOMBRE_SIN_ESPACIOS, FECHA_LARGA, "TRANSFERENCIA", 25_000_000),
      pago(382, "Ana Ruiz", "2027-03-30", "EFECTIVO", 30_864_300),
      pago(383, "Luis Mejía", FECHA_LARGA, "DEPOSITO", 500_000, true),
    ],
  },
  periodo: { desde: "2027-03-01", hasta: FECHA_LARGA },
  negocio: { nombre: NEGOCIO.nombre, documentoFiscal: NEGOCIO.documentoFiscal, zonaHoraria: "America/Tegucigalpa" },
  deQuien: "Todo el negocio",
  imprimeQuien: NOMBRE_LARGO,
  clave: "HN",
  ahora: Date.UTC(2027, 2, 31, 20, 0),
};
