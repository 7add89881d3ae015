export type TipoDeHueso = "identidad" | "chip" | "texto" | "cifra" | "boton";

const POR_DEFECTO: readonly TipoDeHueso[] = ["identidad", "chip", "texto", "boton"];

function Celda({ tipo }: { tipo: TipoDeHueso }) {
  switch (tipo) {
    case "identidad":
      return (
        <div className="col-equipo">
          <span className="hueso avatar-hueso" />
          <span className="identidad">
            <span className="hueso linea-larga" />
            <span className="hueso linea-corta" />
          </span>
        </div>
      );
    case "chip":
      return (
        <div>
          <span className="hueso chip-hueso" />
        </div>
      );
    case "texto":
      return (
        <div>
          <span className="hueso linea-media" />
        </div>
      );
    case "cifra":
      return (
        <div>
          <span className="hueso linea-media cifra-hueso" />
        </div>
      );
    case "boton":
      return (
        <div className="col-acciones">
          <span className="hueso boton-hueso" />
        </div>
      );
  }
}

// A placeholder row while a list loads; nothing in it is announced.
export function FilaFantasma({ celdas = POR_DEFECTO }: { celdas?: readonly TipoDeHueso[] }) {
  return (
    <div className="fila fantasma" aria-hidden="true">
      {celdas.map((tipo, i) => (
        <Celda key={i} tipo={tipo} />
      ))}
    </div>
  );
}
