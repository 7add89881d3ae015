// Calendar dates are YYYY-MM-DD texts; arithmetic runs on UTC midnights so no
// time-zone shift can move a date.
import { perfilMonetario } from "./paises";

const DIA_MS = 86_400_000;
const MESES = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"] as const;
const FORMA = /^(\d{4})-(\d{2})-(\d{2})$/;

function medianoche(fecha: string): number {
  const m = FORMA.exec(fecha);
  if (m === null) return Number.NaN;
  const [anio, mes, dia] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const t = new Date(0).setUTCFullYear(anio, mes - 1, dia);
  const d = new Date(t);
  return d.getUTCFullYear() === anio && d.getUTCMonth() === mes - 1 && d.getUTCDate() === dia ? t : Number.NaN;
}

export function esFechaValida(texto: string): boolean {
  return !Number.isNaN(medianoche(texto));
}

function escribir(t: number): string {
  const d = new Date(t);
  const dos = (n: number) => String(n).padStart(2, "0");
  return `${String(d.getUTCFullYear()).padStart(4, "0")}-${dos(d.getUTCMonth() + 1)}-${dos(d.getUTCDate())}`;
}

export function sumarDias(fecha: string, dias: number): string {
  return escribir(medianoche(fecha) + dias * DIA_MS);
}

export function diasEntre(desde: string, hasta: string): number {
  return Math.round((medianoche(hasta) - medianoche(desde)) / DIA_MS);
}

export function diaDeLaSemana(fecha: string): number {
  return new Date(medianoche(fecha)).getUTCDay();
}

// One formatter per zone and kind for the page's life: lists date every row
// on each reload, and building a formatter costs far more than using one.
const FORMATOS = new Map<string, Intl.DateTimeFormat>();
const OPCIONES = {
  fecha: ["en-US", { year: "numeric", month: "2-digit", day: "2-digit" }],
  hora: ["en-GB", { hour: "2-digit", minute: "2-digit", hourCycle: "h23" }],
} as const;

// The parts of the instant in an IANA zone (the computer's own without one);
// null for an invalid instant or an unknown zone.
function partesEnZona(tipo: keyof typeof OPCIONES, instante: number | Date, zona?: string): ((parte: string) => string) | null {
  const t = instante instanceof Date ? instante.getTime() : instante;
  if (!Number.isFinite(t)) return null;
  const clave = `${tipo} ${zona ?? ""}`;
  try {
    let formato = FORMATOS.get(clave);
    if (formato === undefined) {
      const [idioma, opciones] = OPCIONES[tipo];
      formato = new Intl.DateTimeFormat(idioma, { ...opciones, timeZone: zona });
      FORMATOS.set(clave, formato);
    }
    const partes = formato.formatToParts(t);
    return (parte) => partes.find((p) => p.type === parte)?.value ?? "";
  } catch {
    return null;
  }
}

// The instant's calendar date in an IANA zone (the computer's own without one);
// "" for an invalid instant or an unknown zone.
export function fechaEnZona(instante: number | Date, zona?: string): string {
  const parte = partesEnZona("fecha", instante, zona);
  return parte === null ? "" : `${parte("year").padStart(4, "0")}-${parte("month")}-${parte("day")}`;
}

// The instant's hour and minute in an IANA zone (the computer's own without
// one), as 24-hour "HH:MM"; "" for an invalid instant or an unknown zone.
export function horaEnZona(instante: string | number | Date, zona?: string): string {
  const parte = partesEnZona("hora", typeof instante === "string" ? Date.parse(instante) : instante, zona);
  return parte === null ? "" : `${parte("hour")}:${parte("minute")}`;
}

export function hoyEnPais(clave: string, instante: number = Date.now()): string {
  return fechaEnZona(instante, perfilMonetario(clave).zonaHoraria);
}

// The server's date `hoy`, read at the instant `leidoEn`, as it stands at
// `ahora`: moved on by each midnight of the zone passed since on this
// computer's clock (never back), so the day turns at the business's
// midnight and not at the next look at the server. "" for an invalid date;
// `hoy` as it is without the instant or the zone.
export function hoyDesde(hoy: string, leidoEn: number | null | undefined, zona: string, ahora: number = Date.now()): string {
  if (!esFechaValida(hoy)) return "";
  if (leidoEn === null || leidoEn === undefined) return hoy;
  const desde = fechaEnZona(leidoEn, zona);
  const hasta = fechaEnZona(ahora, zona);
  if (desde === "" || hasta === "") return hoy;
  const dias = diasEntre(desde, hasta);
  return dias > 0 ? sumarDias(hoy, dias) : hoy;
}

// The first instant after `ahora` on a date other than its own in the zone:
// its next midnight (found by halving, so a change of the zone's offset
// that night is no matter); null for an unknown zone.
export function proximaMedianoche(zona: string, ahora: number = Date.now()): number | null {
  const hoy = fechaEnZona(ahora, zona);
  if (hoy === "") return null;
  // A calendar day is never longer than 26 hours.
  let antes = ahora;
  let despues = ahora + 26 * 3_600_000;
  while (despues - antes > 1) {
    const medio = Math.floor((antes + despues) / 2);
    if (fechaEnZona(medio, zona) === hoy) antes = medio;
    else despues = medio;
  }
  return despues;
}

export function formatearFecha(valor: string | number | Date | null | undefined, zona?: string): string {
  if (valor === null || valor === undefined || valor === "") return "";
  let fecha: string;
  if (typeof valor === "string" && FORMA.test(valor)) fecha = valor;
  else fecha = fechaEnZona(typeof valor === "number" || valor instanceof Date ? valor : Date.parse(valor), zona);
  const t = medianoche(fecha);
  if (Number.isNaN(t)) return "";
  const d = new Date(t);
  return `${d.getUTCDate()} ${MESES[d.getUTCMonth()]} ${d.getUTCFullYear()}`;
}
