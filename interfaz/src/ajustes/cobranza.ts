// The collection policy as its editor handles it: the form with typed texts,
// the policy it sends, the problems that block the save, and the wording of
// the lock rule, the review hour and the reminder days.
import { formatearMonto, leerMonto, montoParaCampo } from "../peticiones/dinero";
import { perfilMonetario } from "../peticiones/paises";
import type { PoliticaDeCobranza, TipoDeMora } from "../peticiones/sesion/negocio";

const LIMITES_COBRANZA = {
  diasGracia: { desde: 0, hasta: 30 },
  diasPorVencer: { desde: 0, hasta: 10 },
  diasDeAtraso: { desde: 1, hasta: 365 },
  horaEvaluacion: { desde: 6, hasta: 12 },
  maxDiasPromesa: { desde: 0, hasta: 30 },
} as const;

const RECARGO_FIJO_MAXIMO = 100_000_000;
export const DIAS_DE_AVISO = [7, 5, 3, 2, 1, 0] as const;
export const MAXIMO_DIAS_DE_AVISO = 5;
export const HORAS_DE_REVISION = [6, 7, 8, 9, 10, 11, 12] as const;

export interface FormularioCobranza {
  diasGracia: string;
  moraTipo: TipoDeMora;
  moraValor: string;
  diasPorVencer: string;
  bloqueoActivo: boolean;
  diasDeAtraso: string;
  desbloquearAlPagar: boolean;
  recordatoriosActivos: boolean;
  diasAntes: number[];
  horaEvaluacion: number;
  maxDiasPromesa: string;
}

// "5,5 %" is 550 hundredths; kept only from 0.01 % to 100 %.
export function leerPorcentajeDeRecargo(texto: string): number | null {
  const limpio = texto.replaceAll("%", "").trim().replace(",", ".");
  const m = /^(\d{1,3})(?:\.(\d{1,2}))?$/.exec(limpio);
  if (m === null) return null;
  const valor = Number(m[1]) * 100 + Number((m[2] ?? "").padEnd(2, "0"));
  return valor > 0 && valor <= 10_000 ? valor : null;
}

export function textoPorcentajeDeRecargo(valor: number, clave: string): string {
  const entero = Math.floor(valor / 100);
  const centesimos = valor % 100;
  if (centesimos === 0) return String(entero);
  return `${entero}${perfilMonetario(clave).decimal}${String(centesimos).padStart(2, "0").replace(/0$/, "")}`;
}

// A day field holds 1 to 4 digits; anything else is not a number.
function leerDias(texto: string): number {
  const limpio = texto.trim();
  return /^\d{1,4}$/.test(limpio) ? Number(limpio) : Number.NaN;
}

export function politicaAFormulario(p: PoliticaDeCobranza, clave: string): FormularioCobranza {
  const entero = (n: number) => String(Math.trunc(n));
  let moraValor = "";
  if (p.mora.tipo === "FIJO" && p.mora.valor > 0) moraValor = montoParaCampo(p.mora.valor, clave);
  if (p.mora.tipo === "PORCENTAJE" && p.mora.valor > 0) moraValor = textoPorcentajeDeRecargo(p.mora.valor, clave);
  return {
    diasGracia: entero(p.diasGracia),
    moraTipo: p.mora.tipo,
    moraValor,
    diasPorVencer: entero(p.diasPorVencer),
    bloqueoActivo: p.bloqueoAutomatico.activo,
    diasDeAtraso: entero(p.bloqueoAutomatico.diasDeAtraso),
    desbloquearAlPagar: p.desbloquearAlPagar,
    recordatoriosActivos: p.recordatorios.activo,
    diasAntes: [...p.recordatorios.diasAntes],
    horaEvaluacion: p.horaEvaluacion,
    maxDiasPromesa: entero(p.maxDiasPromesa),
  };
}

const entre = (n: number, { desde, hasta }: { desde: number; hasta: number }) =>
  Number.isInteger(n) && n >= desde && n <= hasta;

function problemasDePolitica(p: PoliticaDeCobranza): string[] {
  const problemas: string[] = [];
  const L = LIMITES_COBRANZA;
  if (!entre(p.diasGracia, L.diasGracia)) problemas.push("Los días de gracia van de 0 a 30.");
  if (!entre(p.diasPorVencer, L.diasPorVencer)) problemas.push("El aviso de «por vencer» va de 0 a 10 días.");
  if (!entre(p.bloqueoAutomatico.diasDeAtraso, L.diasDeAtraso))
    problemas.push("Los días de atraso para bloquear van de 1 a 365.");
  if (!entre(p.horaEvaluacion, L.horaEvaluacion)) problemas.push("La hora de revisión va de 6 a 12.");
  if (!entre(p.maxDiasPromesa, L.maxDiasPromesa)) problemas.push("La promesa de pago va de 0 a 30 días.");
  const { tipo, valor } = p.mora;
  if (tipo === "FIJO" && !(Number.isInteger(valor) && valor > 0)) problemas.push("Escribí el monto del recargo.");
  else if (tipo === "FIJO" && valor > RECARGO_FIJO_MAXIMO)
    problemas.push("Ese recargo es demasiado alto para una cuota. Revisá el monto.");
  if (tipo === "PORCENTAJE" && !entre(valor, { desde: 1, hasta: 10_000 }))
    problemas.push("El recargo en porcentaje va de 0,01 % a 100 %.");
  if (p.recordatorios.activo && p.recordatorios.diasAntes.length === 0)
    problemas.push("Elegí al menos un día para el recordatorio, o apagalos.");
  if (p.recordatorios.diasAntes.length > MAXIMO_DIAS_DE_AVISO)
    problemas.push(`Elegí hasta ${MAXIMO_DIAS_DE_AVISO} días de recordatorio.`);
  return problemas;
}

export function formularioAPolitica(f: FormularioCobranza, clave: string): { politica: PoliticaDeCobranza; problemas: string[] } {
  let valor = 0;
  if (f.moraTipo === "FIJO") valor = leerMonto(f.moraValor, clave) ?? Number.NaN;
  if (f.moraTipo === "PORCENTAJE") valor = leerPorcentajeDeRecargo(f.moraValor) ?? Number.NaN;
  const politica: PoliticaDeCobranza = {
    diasGracia: leerDias(f.diasGracia),
    mora: { tipo: f.moraTipo, valor },
    diasPorVencer: leerDias(f.diasPorVencer),
    bloqueoAutomatico: { activo: f.bloqueoActivo, diasDeAtraso: leerDias(f.diasDeAtraso) },
    desbloquearAlPagar: f.desbloquearAlPagar,
    recordatorios: { activo: f.recordatoriosActivos, diasAntes: [...new Set(f.diasAntes)].sort((a, b) => b - a) },
    horaEvaluacion: f.horaEvaluacion,
    maxDiasPromesa: leerDias(f.maxDiasPromesa),
  };
  let problemas = problemasDePolitica(politica);
  // A surcharge that cannot be read is told as such, instead of its range.
  if (f.moraTipo !== "NINGUNO" && f.moraValor.trim() !== "" && Number.isNaN(valor)) {
    const primero =
      f.moraTipo === "FIJO"
        ? "No se entiende el monto del recargo."
        : "No se entiende el porcentaje del recargo. Escribilo como 5 o 5,5.";
    problemas = [primero, ...problemas.filter((p) => !p.includes("recargo"))];
  }
  return { politica, problemas };
}

// Member by member in the order sent; an unreadable number never equals anything.
export function mismaPolitica(a: PoliticaDeCobranza, b: PoliticaDeCobranza): boolean {
  const partes = (p: PoliticaDeCobranza) => [
    p.diasGracia,
    p.mora.tipo,
    p.mora.valor,
    p.diasPorVencer,
    p.bloqueoAutomatico.activo,
    p.bloqueoAutomatico.diasDeAtraso,
    p.desbloquearAlPagar,
    p.recordatorios.activo,
    p.recordatorios.diasAntes.join(","),
    p.horaEvaluacion,
    p.maxDiasPromesa,
  ];
  const pa = partes(a);
  const pb = partes(b);
  return pa.every((v, i) => v === pb[i]);
}

export function primerDiaDeBloqueo(p: PoliticaDeCobranza): number {
  return Math.max(p.bloqueoAutomatico.diasDeAtraso, p.diasGracia + 1);
}

export function textoHora(hora: number): string {
  return hora === 12 ? "12:00 del mediodía" : `${hora}:00 de la mañana`;
}

export function textoDiaDeAviso(dias: number): string {
  if (dias === 0) return "El mismo día";
  return dias === 1 ? "1 día antes" : `${dias} días antes`;
}

export function explicacionDelBloqueo(p: PoliticaDeCobranza): string {
  const d = primerDiaDeBloqueo(p);
  const atraso = p.bloqueoAutomatico.diasDeAtraso;
  let texto =
    `Un equipo se bloquea solo ${d === 1 ? "el primer día de atraso" : `al día ${d} de atraso`}, ` +
    `en la revisión de las ${textoHora(p.horaEvaluacion)}, de lunes a sábado y fuera de feriados.`;
  if (atraso < d) {
    texto +=
      ` Pusiste ${atraso}, pero con ${p.diasGracia} ${p.diasGracia === 1 ? "día" : "días"} de gracia ` +
      `el crédito recién entra en mora ${d === 1 ? "el primer día" : `el día ${d}`}.`;
  }
  return texto;
}

const CUOTA_DE_EJEMPLO = 100_000;

// The late fee in hundredths of a percent of an instalment, to the nearest
// minor unit with halves up, as the back end charges it.
export function recargoPorcentual(cuota: number, centesimos: number): number {
  return Math.floor((cuota * centesimos + 5_000) / 10_000);
}

// The percentage's help: what it means on an instalment of 1,000.00.
export function ejemploDeRecargo(valor: number, clave: string): { cuota: string; recargo: string } {
  const recargo = recargoPorcentual(CUOTA_DE_EJEMPLO, valor);
  return { cuota: formatearMonto(CUOTA_DE_EJEMPLO, clave), recargo: formatearMonto(recargo, clave) };
}
