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
