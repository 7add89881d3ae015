// Names in Spanish order, from one collator made on first use: the page's
// first locale object sets up the engine's locale data, and the program's
// start should not wait for a list nobody has opened yet.
let colacion: Intl.Collator | null = null;

export function compararEnEspanol(a: string, b: string): number {
  colacion ??= new Intl.Collator("es");
  return colacion.compare(a, b);
}
