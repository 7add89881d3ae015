import { useRef, type KeyboardEvent, type Ref } from "react";

interface Props {
  valor: string;
  alCambiar: (texto: string) => void;
  etiqueta: string;
  placeholder?: string;
  ref?: Ref<HTMLInputElement>;
}

// The search box over a list. Escape stays here: it empties the text, or,
// when there is none, leaves the box.
export function BuscadorDeLista({ valor, alCambiar, etiqueta, placeholder, ref }: Props) {
  const entrada = useRef<HTMLInputElement | null>(null);
  const unir = (el: HTMLInputElement | null) => {
    entrada.current = el;
    if (typeof ref === "function") ref(el);
    else if (ref !== null && ref !== undefined) ref.current = el;
  };

  const alTecla = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== "Escape") return;
    e.preventDefault();
    e.stopPropagation();
    if (valor !== "") alCambiar("");
    else e.currentTarget.blur();
  };

  return (
    <div className="buscador">
      <svg className="buscador-lupa" width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
        <circle cx="6" cy="6" r="4.25" fill="none" stroke="currentColor" strokeWidth="1.5" />
        <path d="M9.2 9.2L12.5 12.5" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" />
      </svg>
      <input
        ref={unir}
        type="search"
        aria-label={etiqueta}
        placeholder={placeholder}
        autoComplete="off"
        spellCheck={false}
        value={valor}
        onChange={(e) => alCambiar(e.target.value)}
        onKeyDown={alTecla}
      />
      {valor !== "" && (
        <button
          type="button"
          className="borrar-busqueda"
          aria-label="Borrar la búsqueda"
          title="Borrar"
          onClick={() => {
            alCambiar("");
            entrada.current?.focus();
          }}
        >
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
            <path d="M2 2l6 6M8 2l-6 6" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" />
          </svg>
        </button>
      )}
    </div>
  );
}
