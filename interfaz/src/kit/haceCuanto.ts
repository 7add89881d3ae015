// How long ago an instant was, in the words staff read in lists.
export function haceCuanto(instante: number | string | Date | null | undefined, ahora: number = Date.now()): string {
  const t =
    instante === null || instante === undefined || instante === ""
      ? Number.NaN
      : instante instanceof Date
        ? instante.getTime()
        : typeof instante === "number"
          ? instante
          : Date.parse(instante);
  if (!Number.isFinite(t)) return "nunca";
  const segundos = Math.max(0, Math.floor((ahora - t) / 1000));
  if (segundos < 60) return "recién";
  const minutos = Math.floor(segundos / 60);
  if (minutos < 60) return `hace ${minutos} min`;
  const horas = Math.floor(minutos / 60);
  if (horas < 24) return `hace ${horas} ${horas === 1 ? "hora" : "horas"}`;
  const dias = Math.floor(horas / 24);
  return `hace ${dias} ${dias === 1 ? "día" : "días"}`;
}
