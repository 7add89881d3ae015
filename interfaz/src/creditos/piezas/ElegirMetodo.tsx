import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { METODOS_DE_PAGO, type MetodoDePago } from "../../peticiones/creditos/enumeraciones";
import { CampoSegmentado } from "./CampoSegmentado";

interface Props {
  valor: MetodoDePago;
  alCambiar: (metodo: MetodoDePago) => void;
  etiqueta?: string;
  deshabilitado?: boolean;
}

export function ElegirMetodo({ valor, alCambiar, etiqueta = "Forma de pago", deshabilitado = false }: Props) {
  return (
    <CampoSegmentado etiqueta={etiqueta}>
      <div className="segmentado-envuelve">
        <ControlSegmentado opciones={METODOS_DE_PAGO} valor={valor} alCambiar={alCambiar} etiqueta={etiqueta} deshabilitado={deshabilitado} />
      </div>
    </CampoSegmentado>
  );
}
