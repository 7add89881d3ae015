interface Opcion {
  valor: string;
  texto: string;
}

interface Props {
  rotulo: string;
  opciones: readonly Opcion[];
  valor: string | null;
  alCambiar: (valor: string) => void;
}

// A row of toggles of which one is chosen, big enough for a thumb.
export function OpcionesDelCobro({ rotulo, opciones, valor, alCambiar }: Props) {
  return (
    <fieldset className="movil-opciones">
      <legend className="movil-rotulo">{rotulo}</legend>
      <div className="movil-botones-opcion">
        {opciones.map((o) => (
          <button
            key={o.valor}
            type="button"
            className={o.valor === valor ? "movil-opcion elegida" : "movil-opcion"}
            aria-pressed={o.valor === valor}
            onClick={() => alCambiar(o.valor)}
          >
            {o.texto}
          </button>
        ))}
      </div>
    </fieldset>
  );
}
