// The collection action noted in the street: what must be chosen and, for a
// promise, the day and the amount the client promised.
import type { CuerpoGestion } from "../peticiones/creditos/llamadas";
import { leerMonto } from "../peticiones/dinero";
import { esFechaValida, formatearFecha } from "../peticiones/fechas";
import { rangoDePromesa } from "../creditos/reglas/promesa";

export interface FormularioDeGestion {
  tipo: string;
  resultado: string | null;
  fecha: string;
  monto: string;
  nota: string;
}

interface ContextoDeGestion {
  hoy: string;
  maxDiasPromesa: number;
  clave: string;
}

export function revisarGestionCobrador(
  form: FormularioDeGestion,
  ctx: ContextoDeGestion,
): { problema: string | null; cuerpo: CuerpoGestion | null } {
  if (form.resultado === null) return { problema: "Elegí qué pasó.", cuerpo: null };
  const cuerpo: CuerpoGestion = { tipo: form.tipo, resultado: form.resultado };
  const nota = form.nota.trim();
  if (nota !== "") cuerpo.nota = nota;
  if (form.resultado !== "PROMESA") return { problema: null, cuerpo };

  const { desde, hasta } = rangoDePromesa(ctx.hoy, ctx.maxDiasPromesa);
  const falla = (problema: string) => ({ problema, cuerpo: null });
  if (!esFechaValida(form.fecha)) return falla("Elegí la fecha en que prometió pagar.");
  if (form.fecha < desde) return falla("La promesa no puede ser para un día que ya pasó.");
  if (form.fecha > hasta) return falla(`La promesa puede ser como mucho hasta el ${formatearFecha(hasta)}.`);
  const monto = leerMonto(form.monto, ctx.clave);
  if (monto === null || monto <= 0) return falla("Escribí cuánto prometió pagar.");
  return { problema: null, cuerpo: { ...cuerpo, promesaFecha: form.fecha, promesaMonto: monto } };
}
