export function registrar(
  internos: InternosMorvasta,
  evento: string,
  fn: (datos: unknown) => void,
): Promise<() => void> {
  return internos.escuchar(evento, fn);
}
