// An instant as the Spanish locale writes a date and time ("13/12/2026,
// 5:43:14"), the same text as toLocaleString("es"), from one formatter kept
// for the page's life: every row of a list writes one on each reload.
let formato: Intl.DateTimeFormat | null = null;

export function fechaYHora(instante: number | Date): string {
  formato ??= new Intl.DateTimeFormat("es", {
    year: "numeric",
    month: "numeric",
    day: "numeric",
    hour: "numeric",
    minute: "numeric",
    second: "numeric",
  });
  return formato.format(instante);
}
