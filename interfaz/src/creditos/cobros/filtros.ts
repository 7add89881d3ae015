// The dashboard's filters, in tab order: today's agenda, every credit, and one
// per collection state, each with what its empty list says.
import type { PestanaDeFiltro } from "../../kit/PestanasDeFiltro";
import { tonoEstadoCobro } from "../../peticiones/creditos/enumeraciones";

export type FiltroDeCobro = "hoy" | "todos" | "AL_DIA" | "POR_VENCER" | "ATRASADO" | "EN_MORA" | "PAGADO";

interface DefinicionDeFiltro {
  clave: FiltroDeCobro;
  texto: string;
  vacioTitulo: string;
  vacioTexto: string;
}

const FILTROS_DE_COBRO: readonly DefinicionDeFiltro[] = [
  {
    clave: "hoy",
    texto: "Hoy",
    vacioTitulo: "Hoy no hay nada pendiente",
    vacioTexto: "No vence ninguna cuota hoy, no hay promesas para hoy ni créditos atrasados.",
  },
  {
    clave: "todos",
    texto: "Todos",
    vacioTitulo: "Todavía no hay ventas al crédito",
    vacioTexto: "Cuando registres la primera venta, acá vas a ver cuánto te deben y quién está al día.",
  },
  { clave: "AL_DIA", texto: "Al día", vacioTitulo: "Ningún crédito al día", vacioTexto: "Los créditos al día aparecen acá." },
  {
    clave: "POR_VENCER",
    texto: "Por vencer",
    vacioTitulo: "No vence ninguna cuota en los próximos días",
    vacioTexto: "Nadie tiene una cuota a punto de vencer.",
  },
  {
    clave: "ATRASADO",
    texto: "Atrasados",
    vacioTitulo: "Nadie está atrasado",
    vacioTexto: "Todos los créditos activos están al día o por vencer.",
  },
  { clave: "EN_MORA", texto: "En mora", vacioTitulo: "Nadie está en mora", vacioTexto: "Ningún crédito pasó los días de gracia." },
  {
    clave: "PAGADO",
    texto: "Pagados",
    vacioTitulo: "Todavía no hay créditos pagados",
    vacioTexto: "Cuando alguien termine de pagar, aparece acá.",
  },
];

// The tabs: today's and the states' coloured by their tone; "todos" plain.
export const PESTANAS_DE_COBRO: readonly PestanaDeFiltro<FiltroDeCobro>[] = FILTROS_DE_COBRO.map(({ clave, texto }) => ({
  clave,
  texto,
  clase: clave === "hoy" ? "hoy" : clave === "todos" ? "" : tonoEstadoCobro(clave),
  punto: clave !== "todos",
}));

export function definicionDeFiltro(clave: FiltroDeCobro): DefinicionDeFiltro {
  return FILTROS_DE_COBRO.find((f) => f.clave === clave) ?? FILTROS_DE_COBRO[0]!;
}
