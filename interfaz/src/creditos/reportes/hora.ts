// The hour and minute of an instant in the business's zone, as 24-hour "HH:MM".
export function horaEnZona(instante: string | number, zona: string): string {
  const t = typeof instante === "number" ? instante : Date.parse(instante);
  if (!Number.isFinite(t)) return "";
  try {
    const partes = new Intl.DateTimeFormat("en-GB", { timeZone: zona, hour: "2-digit", minute: "2-digit", hourCycle: "h23" }).formatToParts(t);
    const parte = (tipo: string) => partes.find((p) => p.type === tipo)?.value ?? "";
    return `${parte("hour")}:${parte("minute")}`;
  } catch {
    return "";
  }
}
