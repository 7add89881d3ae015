import {
  enMora,
  fraseEstadoCobro,
  textoDias,
  textoEstadoCobro,
  tonoEstadoCobro,
} from "../../peticiones/creditos/enumeraciones";

interface Props {
  estado: string;
  diasAtraso?: number;
}

// The collection state of a credit; a late one also says how many days.
export function ChipDeCobro({ estado, diasAtraso = 0 }: Props) {
  const conDias = enMora(estado) && diasAtraso > 0;
  const texto = conDias ? `${textoEstadoCobro(estado)} · ${textoDias(diasAtraso)}` : textoEstadoCobro(estado);
  const frase = conDias ? `${fraseEstadoCobro(estado)} ${textoDias(diasAtraso)} de atraso.` : fraseEstadoCobro(estado);
  const clases = ["chip", "cobro", tonoEstadoCobro(estado)].filter((c) => c !== "").join(" ");
  return (
    <span className={clases} role="img" title={frase} aria-label={frase}>
      <span className="chip-punto" aria-hidden="true" />
      {texto}
    </span>
  );
}
