export function operar(internos: InternosMorvasta, op: OperacionVentana): Promise<void> {
  return internos.ventana(op);
}
