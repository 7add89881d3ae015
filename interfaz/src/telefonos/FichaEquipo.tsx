import { ChipDeEstado, type EstadoEquipo } from "../kit/ChipDeEstado";
import { FichaSimple } from "../kit/FichaSimple";

interface EquipoDeFicha {
  nombre: string;
  modelo: string;
  estado: EstadoEquipo;
  enTransito: boolean;
}

// The card at the top of every device dialog.
export function FichaEquipo({ equipo }: { equipo: EquipoDeFicha }) {
  return (
    <FichaSimple
      titulo={equipo.nombre}
      detalle={equipo.modelo}
      extremo={<ChipDeEstado estado={equipo.estado} enTransito={equipo.enTransito} />}
    />
  );
}
