import type { Credito } from "../peticiones/creditos/registros";
import type { Busqueda } from "./useBusqueda";
import { TarjetaCobrador } from "./TarjetaCobrador";

interface CampoProps {
  texto: string;
  alCambiar: (texto: string) => void;
}

export function CampoDeBusqueda({ texto, alCambiar }: CampoProps) {
  return (
    <div className="movil-buscador" role="search">
      <input
        type="search"
        aria-label="Buscar un cliente o un crédito"
        placeholder="Cliente, teléfono o C-0012"
        autoComplete="off"
        enterKeyHint="search"
        value={texto}
        onChange={(e) => alCambiar(e.target.value)}
      />
      {texto !== "" && (
        <button type="button" className="movil-borrar" aria-label="Borrar la búsqueda" onClick={() => alCambiar("")}>
          Borrar
        </button>
      )}
    </div>
  );
}

interface ResultadosProps {
  texto: string;
  busqueda: Busqueda;
  hoy: string;
  clave: string;
  alAbrir: (creditoId: string) => void;
}

function Contenido({ texto, busqueda, ...tarjeta }: ResultadosProps) {
  if (busqueda.fallo) return <p className="movil-nota">No se pudo buscar.</p>;
  const lista: Credito[] | null = busqueda.resultados;
  if (lista === null) return <p className="movil-nota">Buscando…</p>;
  if (lista.length === 0) {
    return <p className="movil-nota">Nadie coincide con «{texto.trim()}». Probá con el apellido o el teléfono.</p>;
  }
  return (
    <div className="movil-lista">
      {lista.map((c) => (
        <TarjetaCobrador key={c.id} credito={c} {...tarjeta} />
      ))}
    </div>
  );
}

export function ResultadosDeBusqueda(props: ResultadosProps) {
  return (
    <section className="movil-seccion" aria-label="Resultados de la búsqueda" aria-busy={props.busqueda.buscando}>
      <Contenido {...props} />
    </section>
  );
}
