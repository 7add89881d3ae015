// Countries and currencies the product sells in, and the money profile a key names.

interface Pais {
  codigo: string;
  nombre: string;
  moneda: string;
  simbolo: string;
  espacioSimbolo: boolean;
  decimales: number;
  miles: string;
  decimal: string;
  locale: string;
  zonaHoraria: string;
  feriadosFijos: readonly string[];
}

interface Moneda {
  codigo: string;
  nombre: string;
  simbolo: string;
  espacioSimbolo: boolean;
  decimales: number;
}

export const ESPACIO_DURO = "\u00a0";

export const PAISES: readonly Pais[] = [
  {
    codigo: "HN", nombre: "Honduras", moneda: "HNL", simbolo: "L", espacioSimbolo: true, decimales: 2,
    miles: ",", decimal: ".", locale: "es-HN", zonaHoraria: "America/Tegucigalpa",
    feriadosFijos: ["01-01", "04-14", "05-01", "09-15", "10-03", "10-12", "10-21", "12-25"],
  },
  {
    codigo: "SV", nombre: "El Salvador", moneda: "USD", simbolo: "$", espacioSimbolo: false, decimales: 2,
    miles: ",", decimal: ".", locale: "es-SV", zonaHoraria: "America/El_Salvador",
    feriadosFijos: ["01-01", "05-01", "05-10", "06-17", "08-06", "09-15", "11-02", "12-25"],
  },
  {
    codigo: "GT", nombre: "Guatemala", moneda: "GTQ", simbolo: "Q", espacioSimbolo: true, decimales: 2,
    miles: ",", decimal: ".", locale: "es-GT", zonaHoraria: "America/Guatemala",
    feriadosFijos: ["01-01", "05-01", "06-30", "09-15", "10-20", "11-01", "12-25"],
  },
  {
    codigo: "NI", nombre: "Nicaragua", moneda: "NIO", simbolo: "C$", espacioSimbolo: false, decimales: 2,
    miles: ",", decimal: ".", locale: "es-NI", zonaHoraria: "America/Managua",
    feriadosFijos: ["01-01", "05-01", "07-19", "09-14", "09-15", "12-08", "12-25"],
  },
  {
    codigo: "CR", nombre: "Costa Rica", moneda: "CRC", simbolo: "₡", espacioSimbolo: false, decimales: 2,
    miles: ESPACIO_DURO, decimal: ",", locale: "es-CR", zonaHoraria: "America/Costa_Rica",
    feriadosFijos: ["01-01", "04-11", "05-01", "07-25", "08-02", "08-15", "08-31", "09-15", "12-01", "12-25"],
  },
];

export const MONEDAS: readonly Moneda[] = [
  { codigo: "USD", nombre: "Dólar estadounidense", simbolo: "$", espacioSimbolo: false, decimales: 2 },
  { codigo: "HNL", nombre: "Lempira", simbolo: "L", espacioSimbolo: true, decimales: 2 },
  { codigo: "GTQ", nombre: "Quetzal", simbolo: "Q", espacioSimbolo: true, decimales: 2 },
  { codigo: "NIO", nombre: "Córdoba", simbolo: "C$", espacioSimbolo: false, decimales: 2 },
  { codigo: "CRC", nombre: "Colón", simbolo: "₡", espacioSimbolo: false, decimales: 2 },
];

export function esPaisConocido(codigo: unknown): boolean {
  return PAISES.some((p) => p.codigo === codigo);
}

export function esMonedaConocida(codigo: unknown): boolean {
  return MONEDAS.some((m) => m.codigo === codigo);
}

const derivados = new Map<string, Pais>();

// "HN" names a country; "HN:USD" the same country paying in another currency,
// whose symbol and decimals come from the currency and the rest from the country.
export function perfilMonetario(clave: string): Pais {
  const [codigoPais = "", codigoMoneda] = clave.split(":", 2);
  const pais = PAISES.find((p) => p.codigo === codigoPais) ?? PAISES[0]!;
  const moneda = MONEDAS.find((m) => m.codigo === codigoMoneda);
  if (moneda === undefined || moneda.codigo === pais.moneda) return pais;
  const llave = `${pais.codigo}:${moneda.codigo}`;
  let derivado = derivados.get(llave);
  if (derivado === undefined) {
    derivado = {
      ...pais,
      moneda: moneda.codigo,
      simbolo: moneda.simbolo,
      espacioSimbolo: moneda.espacioSimbolo,
      decimales: moneda.decimales,
    };
    derivados.set(llave, derivado);
  }
  return derivado;
}

export function clavePerfil(negocio: { pais: string; moneda: string }): string {
  return negocio.moneda === perfilMonetario(negocio.pais).moneda ? negocio.pais : `${negocio.pais}:${negocio.moneda}`;
}
