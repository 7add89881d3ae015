import { useState } from "react";
import { pausarFueraDeVista } from "./pausarFueraDeVista";

export type EstadoEquipo = "activo" | "restringido" | "sin-senal";

const CASOS = {
  activo: ["Activo", "Activo. El teléfono funciona normalmente."],
  restringido: [
    "Restringido",
    "Restringido. El teléfono solo puede hacer llamadas de emergencia y llamar al negocio.",
  ],
  "sin-senal": [
    "Sin señal reciente",
    "Sin señal reciente. Hace horas que el teléfono no reporta: puede estar apagado o sin datos.",
  ],
  "en-transito": ["Aplicando…", "La orden ya salió y el teléfono todavía no confirmó. Tarda unos segundos."],
  espera: [
    "Orden en espera",
    "La orden ya salió, pero el teléfono no la confirmó porque no tiene señal. Llega sola en cuanto vuelva a tenerla.",
  ],
} as const;

function claseDe(estado: EstadoEquipo, enTransito: boolean): keyof typeof CASOS {
  if (enTransito) return estado === "sin-senal" ? "espera" : "en-transito";
  return estado in CASOS ? estado : "activo";
}

export function ChipDeEstado({ estado, enTransito = false }: { estado: EstadoEquipo; enTransito?: boolean }) {
  const clase = claseDe(estado, enTransito);
  const [ultima, setUltima] = useState(clase);
  const [cambios, setCambios] = useState(0);
  // Each change gets a new key, so the change animation plays once per change
  // and never at the first showing.
  if (clase !== ultima) {
    setUltima(clase);
    setCambios((n) => n + 1);
  }
  const [corto, largo] = CASOS[clase];
  return (
    <span
      key={cambios}
      className={`chip ${clase}${cambios > 0 ? " recien-cambiado" : ""}`}
      role="img"
      title={largo}
      aria-label={largo}
    >
      <span className="chip-punto" aria-hidden="true" ref={pausarFueraDeVista} />
      {corto}
    </span>
  );
}
