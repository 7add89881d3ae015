import { Boton } from "../../kit/Boton";
import { CampoTexto } from "../../kit/CampoTexto";
import type { ReferenciaEscrita } from "./formulario";

interface Props {
  numero: number;
  referencia: ReferenciaEscrita;
  error?: string;
  deshabilitado: boolean;
  alCambiar: (referencia: ReferenciaEscrita) => void;
  alQuitar: () => void;
}

// One person to call when the client does not answer; the row's error goes under it.
export function FilaDeReferencia({ numero, referencia, error, deshabilitado, alCambiar, alQuitar }: Props) {
  return (
    <li className="referencia">
      <div className="referencia-campos">
        <CampoTexto
          etiqueta="Nombre"
          maximo={120}
          valor={referencia.nombre}
          deshabilitado={deshabilitado}
          alCambiar={(nombre) => alCambiar({ ...referencia, nombre })}
        />
        <CampoTexto
          etiqueta="Teléfono"
          tipo="tel"
          maximo={30}
          valor={referencia.telefono}
          deshabilitado={deshabilitado}
          alCambiar={(telefono) => alCambiar({ ...referencia, telefono })}
        />
        <CampoTexto
          etiqueta="Relación"
          placeholder="Hermana, jefe…"
          maximo={40}
          valor={referencia.relacion}
          deshabilitado={deshabilitado}
          alCambiar={(relacion) => alCambiar({ ...referencia, relacion })}
        />
        <Boton variante="plano" aria-label={`Quitar la referencia ${numero}`} disabled={deshabilitado} onClick={alQuitar}>
          Quitar
        </Boton>
      </div>
      {error !== undefined && (
        <div className="nota-campo error" role="alert">
          {error}
        </div>
      )}
    </li>
  );
}
