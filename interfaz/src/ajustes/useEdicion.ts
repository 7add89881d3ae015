import { useState } from "react";
import type { ResultadoDeGuardar } from "./PieGuardar";

// The state every settings form shares: the edited copy, the saving flag and
// the last outcome. Any edit clears the outcome; `reiniciar` starts over from
// a record (after a save or a discard).
export function useEdicion<F>(inicial: () => F) {
  const [formulario, setFormulario] = useState(inicial);
  const [guardando, setGuardando] = useState(false);
  const [resultado, setResultado] = useState<ResultadoDeGuardar | null>(null);
  return {
    formulario,
    guardando,
    resultado,
    setGuardando,
    setResultado,
    cambiar(parcial: Partial<F>) {
      setFormulario((f) => ({ ...f, ...parcial }));
      setResultado(null);
    },
    reiniciar(nuevo: F, conResultado: ResultadoDeGuardar | null = null) {
      setFormulario(nuevo);
      setResultado(conResultado);
    },
  };
}
