import { ChipDeCobro } from "../creditos/piezas/ChipDeCobro";
import type { Credito } from "../peticiones/creditos/registros";
import { lineaDeCobro } from "./agenda";

interface Props {
  credito: Credito;
  hoy: string;
  clave: string;
  alAbrir: (creditoId: string) => void;
}

// One credit of the agenda or of a search: who, what to collect, which sale.
export function TarjetaCobrador({ credito, hoy, clave, alAbrir }: Props) {
  const linea = lineaDeCobro(credito, hoy, clave);
  return (
    <button type="button" className="movil-tarjeta" onClick={() => alAbrir(credito.id)}>
      <span className="movil-tarjeta-arriba">
        <span className="movil-tarjeta-nombre">{credito.cliente.nombre}</span>
        <ChipDeCobro estado={credito.estadoCobro} diasAtraso={credito.diasAtraso} />
      </span>
      <span className={linea.tono === "atencion" ? "movil-tarjeta-cobro atencion" : "movil-tarjeta-cobro"}>{linea.texto}</span>
      <span className="movil-tarjeta-venta">{[credito.codigo, credito.articulo].filter((t) => t !== "").join(" · ")}</span>
    </button>
  );
}

export function TarjetaFantasma() {
  return (
    <div className="movil-tarjeta fantasma" aria-hidden="true">
      <span className="hueso movil-hueso-largo" />
      <span className="hueso movil-hueso-corto" />
    </div>
  );
}
