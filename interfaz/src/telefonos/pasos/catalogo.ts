// The guide's steps per skin, expanded once from the generic list, the
// shared steps and each brand's changes.
import type { Capa } from "../capas";
import { PASOS_COMPARTIDOS, PASOS_GENERICOS } from "./comunes";
import { ENTRADAS_DE_MARCA, type Cambios, type Entrada } from "./marcas";
import type { PasoAsistente } from "./tipos";

// The n-th step with this screen in the generic list.
function generico(pantalla: string, vez: number): PasoAsistente {
  const paso = PASOS_GENERICOS.filter((p) => p.pantalla === pantalla)[vez];
  if (paso === undefined) throw new Error(`no hay paso genérico ${vez + 1} con la pantalla ${pantalla}`);
  return paso;
}

function aplicar(base: PasoAsistente, { sin = [], ...cambios }: Cambios): PasoAsistente {
  const paso: PasoAsistente = { ...base, ...cambios };
  for (const campo of sin) delete paso[campo];
  return paso;
}

function expandir(entradas: readonly Entrada[]): PasoAsistente[] {
  const vistas = new Map<string, number>();
  return entradas.map((entrada) => {
    if (entrada.de === "propio") return entrada.paso;
    if (entrada.de === "compartido") {
      const paso = PASOS_COMPARTIDOS[entrada.pantalla];
      if (paso === undefined) throw new Error(`no hay paso compartido con la pantalla ${entrada.pantalla}`);
      return paso;
    }
    const vez = vistas.get(entrada.pantalla) ?? 0;
    vistas.set(entrada.pantalla, vez + 1);
    const base = generico(entrada.pantalla, vez);
    return entrada.cambios === undefined ? base : aplicar(base, entrada.cambios);
  });
}

const CATALOGO: Readonly<Record<Capa, readonly PasoAsistente[]>> = {
  android: PASOS_GENERICOS,
  ...(Object.fromEntries(
    Object.entries(ENTRADAS_DE_MARCA).map(([capa, entradas]) => [capa, expandir(entradas)]),
  ) as Record<Exclude<Capa, "android">, PasoAsistente[]>),
};

export function pasosDeCapa(capa: Capa): readonly PasoAsistente[] {
  return CATALOGO[capa];
}
