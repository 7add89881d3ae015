import { Boton } from "../kit/Boton";
import type { Sesion } from "../peticiones/sesion/sesion";
import { SECCIONES_DE_AJUSTES, seccionesDeAjustes, type SeccionAjustes } from "./secciones";

interface Props {
  sesion: Sesion | null;
  seccion: SeccionAjustes;
  alCambiarSeccion: (seccion: SeccionAjustes) => void;
  alCerrarSesion: () => void;
}

// The sections this session may open, who is signed in, and the way out.
export function MenuDeAjustes({ sesion, seccion, alCambiarSeccion, alCerrarSesion }: Props) {
  const permitidas = seccionesDeAjustes(sesion);
  const usuario = sesion?.usuario;
  return (
    <div className="ajustes-menu">
      <nav aria-label="Secciones de Ajustes">
        {SECCIONES_DE_AJUSTES.filter((s) => permitidas.includes(s.valor)).map((s) => (
          <button
            key={s.valor}
            type="button"
            className={s.valor === seccion ? "ajustes-item elegido" : "ajustes-item"}
            aria-current={s.valor === seccion ? "page" : undefined}
            onClick={() => alCambiarSeccion(s.valor)}
          >
            {s.texto}
          </button>
        ))}
      </nav>
      <div className="ajustes-menu-pie">
        {usuario !== undefined && (
          <span className="ajustes-quien" title={usuario.correo}>
            {usuario.nombre.trim() === "" ? usuario.correo : usuario.nombre}
          </span>
        )}
        <Boton variante="plano" onClick={alCerrarSesion}>
          Cerrar sesión
        </Boton>
      </div>
    </div>
  );
}
