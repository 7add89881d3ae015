import { useId } from "react";
import { codigoDeCredito, type EquipoDeAlta } from "./reglas";

interface Props {
  equipos: readonly EquipoDeAlta[];
  valor: string;
  alCambiar: (id: string) => void;
  deshabilitado?: boolean;
}

function textoDeEquipo(e: EquipoDeAlta): string {
  const serie = typeof e.serial === "string" && e.serial !== "" ? `serie ${e.serial}` : "";
  return [e.nombre, e.modelo, codigoDeCredito(e) ?? "", serie].filter((t) => t !== "").join(" · ");
}

// Which listed device a phone the server already knows is.
export function SelectorDeReemplazo({ equipos, valor, alCambiar, deshabilitado = false }: Props) {
  const id = useId();
  const vacia = equipos.length === 0;
  return (
    <div className="datos-alta">
      <div className="campo-form">
        <label htmlFor={id}>¿Cuál de tus equipos es este teléfono?</label>
        <select id={id} value={valor} disabled={vacia || deshabilitado} onChange={(e) => alCambiar(e.target.value)}>
          <option value="">{vacia ? "No hay equipos en tu lista" : "Elegí el equipo"}</option>
          {equipos.map((e) => (
            <option key={e.id} value={e.id}>
              {textoDeEquipo(e)}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}
