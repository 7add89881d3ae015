import { useRef, useState } from "react";
import { etiquetaDeRol, type NegocioDelUsuario } from "../../peticiones/sesion/sesion";
import { enfocarConAnillo } from "../../kit/enfocarConAnillo";
import { LineaDeError } from "./LineaDeError";
import { Marco } from "./Marco";

// Once, when the button first shows: the ring tells which business Enter enters.
const enfocarAlMostrar = (boton: HTMLButtonElement | null) => {
  if (boton !== null) enfocarConAnillo(boton);
};

interface Props {
  negocios: NegocioDelUsuario[];
  error: string | null;
  // Settles when the attempt ends, whatever its outcome.
  entrarA: (negocioId: string) => Promise<void>;
  alOtraCuenta: () => void;
}

export function EleccionDeNegocio({ negocios, error, entrarA, alOtraCuenta }: Props) {
  const [entrando, setEntrando] = useState<string | null>(null);
  const enCurso = useRef(false);

  const elegir = async (id: string) => {
    if (enCurso.current) return;
    enCurso.current = true;
    setEntrando(id);
    try {
      await entrarA(id);
    } finally {
      enCurso.current = false;
      setEntrando(null);
    }
  };

  return (
    <Marco
      titulo="¿En qué negocio entrás?"
      subtitulo="Tu cuenta trabaja en varios. Después podés pasar de uno a otro desde arriba, sin volver a entrar."
      pie={
        <button type="button" className="sesion-enlace" disabled={entrando !== null} onClick={alOtraCuenta}>
          Entrar con otra cuenta
        </button>
      }
    >
      <ul className="sesion-negocios">
        {negocios.map((n, i) => (
          <li key={n.id}>
            <button
              type="button"
              className="sesion-negocio"
              // As every entry screen starts in its first field: with nothing
              // focused, the first Tabs reach the window's own buttons.
              ref={i === 0 ? enfocarAlMostrar : undefined}
              disabled={entrando !== null}
              onClick={() => void elegir(n.id)}
            >
              <span className="sesion-negocio-nombre">{n.nombre}</span>{" "}
              <span className="sesion-negocio-rol">{entrando === n.id ? "Entrando…" : etiquetaDeRol(n.rol)}</span>
            </button>
          </li>
        ))}
      </ul>
      <LineaDeError texto={error} />
    </Marco>
  );
}
