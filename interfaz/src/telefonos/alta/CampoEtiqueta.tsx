import { useId, type KeyboardEvent, type Ref } from "react";

interface Props {
  ref?: Ref<HTMLInputElement>;
  valor: string;
  alCambiar: (valor: string) => void;
  alEnter?: () => void;
  conPista?: boolean;
}

// The name the shop gives the phone: a client's name or a notebook code.
export function CampoEtiqueta({ ref, valor, alCambiar, alEnter, conPista = false }: Props) {
  const id = useId();
  const alTecla = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== "Enter" || alEnter === undefined) return;
    e.preventDefault();
    e.stopPropagation();
    alEnter();
  };
  return (
    <div className="campo-form">
      <label htmlFor={id}>¿Cómo querés identificar este equipo?</label>
      <input
        ref={ref}
        id={id}
        type="text"
        maxLength={80}
        placeholder="Ej.: María López, o C-0142"
        autoComplete="off"
        value={valor}
        onChange={(e) => alCambiar(e.target.value)}
        onKeyDown={alTecla}
        aria-describedby={conPista ? `${id}-pista` : undefined}
      />
      {conPista && (
        <p id={`${id}-pista`} className="pista">
          Poné el nombre del cliente o el código que usás en tu cuaderno. Solo lo ves vos, y lo podés cambiar cuando quieras.
        </p>
      )}
    </div>
  );
}
