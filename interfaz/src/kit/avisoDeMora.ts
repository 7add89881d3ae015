import { fraseEstadoCobro, textoDias } from "../peticiones/creditos/enumeraciones";

interface AvisoDeMora {
  texto: string;
  leyenda: string;
}

const TEXTOS: Readonly<Record<string, string>> = { EN_MORA: "En mora", ATRASADO: "Atrasado" };

// The arrears line of a credit that is behind; nothing for any other.
export function avisoDeMora(credito: { estadoCobro: string; diasAtraso: number } | null | undefined): AvisoDeMora | null {
  if (credito === null || credito === undefined) return null;
  const texto = TEXTOS[credito.estadoCobro];
  if (texto === undefined) return null;
  return {
    texto: credito.diasAtraso > 0 ? `${texto} ${textoDias(credito.diasAtraso)}` : texto,
    leyenda: fraseEstadoCobro(credito.estadoCobro),
  };
}
