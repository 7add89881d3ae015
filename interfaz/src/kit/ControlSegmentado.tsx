import { useRef, type KeyboardEvent } from "react";

export interface OpcionSegmento<T extends string> {
  valor: T;
  texto: string;
  titulo?: string;
  deshabilitada?: boolean;
}

interface Props<T extends string> {
  opciones: readonly OpcionSegmento<T>[];
  valor: T | null;
  alCambiar: (valor: T) => void;
  etiqueta: string;
  papel?: "radio" | "navegacion";
  deshabilitado?: boolean;
  tamano?: "normal" | "barra";
}

const SIGUIENTE: Record<string, 1 | -1> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

export function ControlSegmentado<T extends string>(props: Props<T>) {
  const { opciones, valor, alCambiar, etiqueta, papel = "radio", deshabilitado = false, tamano = "normal" } = props;
  const botones = useRef<(HTMLButtonElement | null)[]>([]);
  const radio = papel === "radio";
  const habilitada = (o: OpcionSegmento<T>) => !deshabilitado && !o.deshabilitada;
  // With no value, the first enabled option takes the keyboard.
  const enTab = opciones.some((o) => o.valor === valor)
    ? opciones.findIndex((o) => o.valor === valor)
    : opciones.findIndex(habilitada);

  // Arrows move to the next enabled option, wrapping round, and choose it.
  const alTecla = (e: KeyboardEvent, desde: number) => {
    const paso = SIGUIENTE[e.key];
    if (!radio || paso === undefined) return;
    e.preventDefault();
    for (let i = 1; i <= opciones.length; i++) {
      const j = (((desde + paso * i) % opciones.length) + opciones.length) % opciones.length;
      const o = opciones[j]!;
      if (!habilitada(o)) continue;
      alCambiar(o.valor);
      botones.current[j]?.focus();
      return;
    }
  };

  return (
    <div
      className={tamano === "barra" ? "segmentado en-barra" : "segmentado"}
      role={radio ? "radiogroup" : "navigation"}
      aria-label={etiqueta}
    >
      {opciones.map((o, i) => {
        const elegida = o.valor === valor;
        return (
          <button
            key={o.valor}
            ref={(b) => {
              botones.current[i] = b;
            }}
            type="button"
            className={elegida ? "segmento elegido" : "segmento"}
            title={o.titulo}
            disabled={!habilitada(o)}
            role={radio ? "radio" : undefined}
            aria-checked={radio ? elegida : undefined}
            aria-current={!radio && elegida ? "page" : undefined}
            tabIndex={radio ? (i === enTab ? 0 : -1) : undefined}
            onClick={() => alCambiar(o.valor)}
            onKeyDown={(e) => alTecla(e, i)}
          >
            {o.texto}
          </button>
        );
      })}
    </div>
  );
}
