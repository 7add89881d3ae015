export function invocar(internos: InternosMorvasta, nombre: string, args: Record<string, unknown>): Promise<unknown> {
  return internos.invocar(nombre, args);
}
