// The import's counts as its cards say them.
import type { ResultadoEnPartes } from "./enPartes";

const plural = (n: number, uno: string, varios: string) => (n === 1 ? uno : varios);

export function textoDeRevision(validas: number, errores: number): string {
  const listas = validas === 0 ? "Ninguna fila se puede crear todavía." : `${validas} ${plural(validas, "fila está lista", "filas están listas")} para crear.`;
  return errores === 0 ? listas : `${listas} ${errores} ${plural(errores, "fila tiene", "filas tienen")} algo para corregir.`;
}

export const textoCrear = (n: number) => (n === 1 ? "Crear 1 crédito" : `Crear ${n} créditos`);

export function textoDeCorte(r: ResultadoEnPartes, creando: boolean): string {
  if (!creando) return `Se revisaron ${r.hechas} de ${r.total} filas antes del corte.`;
  if (r.hechas === 0) {
    return "La primera parte no terminó a tiempo y puede haber entrado igual. Revisá antes de volver a crear: la revisión marca lo que ya entró.";
  }
  const creados = r.creados === 1 ? "se creó 1 crédito" : `se crearon ${r.creados} créditos`;
  return `De las primeras ${r.hechas} de ${r.total} filas ${creados}. Las siguientes pueden haber entrado en parte: revisá antes de volver a crear.`;
}

// A done view with nothing created says so instead of "Se crearon 0 créditos".
export function tituloDeHecho(creados: number): string {
  if (creados === 0) return "No se creó ningún crédito";
  return creados === 1 ? "Se creó 1 crédito" : `Se crearon ${creados} créditos`;
}

export function textoNoCreadas(n: number): string {
  return n === 1
    ? "Esta fila no se creó. Si hay algo para corregir, corregila y volvé a importar solo esa."
    : `Estas ${n} filas no se crearon. Si hay algo para corregir, corregilas y volvé a importar solo esas.`;
}
