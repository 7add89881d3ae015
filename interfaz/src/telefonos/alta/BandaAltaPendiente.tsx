import { Boton } from "../../kit/Boton";
import type { AltaPendiente } from "./registros";
import { nombreDelTelefono } from "../../peticiones/nombreDelTelefono";

interface Props {
  pendiente: AltaPendiente;
  alDescartar: () => void;
  alContinuar: () => void;
}

// A guide left half-way, offered again where it stopped.
export function BandaAltaPendiente({ pendiente, alDescartar, alContinuar }: Props) {
  const nombre = pendiente.etiqueta.trim() ? `«${pendiente.etiqueta}»` : "Un equipo";
  const modelo = nombreDelTelefono(pendiente.telefono.fabricante ?? "", pendiente.telefono.modelo ?? "");
  return (
    <div className="banda atencion banda-alta-pendiente" role="status">
      <div className="banda-texto">
        <div className="banda-titulo">Quedó una configuración a medias</div>
        <p>
          {nombre}
          {modelo !== "" && ` · ${modelo}`}. La guía quedó donde ibas: podés seguirla aunque la computadora todavía no vea el
          teléfono.
        </p>
      </div>
      <div className="banda-acciones">
        <Boton variante="plano" onClick={alDescartar}>
          Descartar
        </Boton>
        <Boton variante="primario" onClick={alContinuar}>
          Continuar la guía
        </Boton>
      </div>
    </div>
  );
}
