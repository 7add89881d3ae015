import type { MontoRapido } from "../reglas/montos";
import { formatearMonto } from "../../peticiones/dinero";

interface Props {
  atajos: readonly MontoRapido[];
  elegido: number | null;
  clave: string;
  alElegir: (monto: number) => void;
}

// The suggested amounts under a money field; the one the field holds is marked.
export function AtajosDeMonto({ atajos, elegido, clave, alElegir }: Props) {
  if (atajos.length === 0) return null;
  return (
    <div className="atajos-monto" role="group" aria-label="Montos sugeridos">
      {atajos.map((a) => (
        <button
          key={a.etiqueta}
          type="button"
          className={a.monto === elegido ? "atajo elegido" : "atajo"}
          aria-pressed={a.monto === elegido}
          onClick={() => alElegir(a.monto)}
        >
          {a.etiqueta} {formatearMonto(a.monto, clave)}
        </button>
      ))}
    </div>
  );
}
