import { useCallback, useEffect, useState } from "react";
import { Boton } from "../kit/Boton";
import { mensajeDeError } from "../peticiones/errores";
import { cerrarOtraSesion, listarSesiones } from "../peticiones/sesion/llamadas";
import { etiquetaDeRol, type Sesion } from "../peticiones/sesion/sesion";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { CambioDeClave } from "./CambioDeClave";
import { ListaDeSesiones } from "./ListaDeSesiones";
import { leerSesionAbierta, ordenarSesiones, type SesionAbierta } from "./sesionesAbiertas";
import { TituloDeSeccion } from "./TituloDeSeccion";

interface Props {
  sesion: Sesion;
  alCerrarSesion: () => void;
}

export function SeccionMiCuenta({ sesion, alCerrarSesion }: Props) {
  const { usuario, negocio } = sesion;
  const [lista, setLista] = useState<SesionAbierta[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [cerrando, setCerrando] = useState<string | null>(null);

  const cargar = useCallback(() => {
    setError(null);
    listarSesiones().then(
      (r) => setLista(ordenarSesiones(r.map(leerSesionAbierta))),
      (falla: unknown) => setError(mensajeDeError(falla, "No se pudo traer la lista de sesiones.")),
    );
  }, []);
  useEffect(cargar, [cargar]);

  const cerrar = (id: string) => {
    if (cerrando !== null) return;
    setCerrando(id);
    setError(null);
    cerrarOtraSesion(id)
      .then(() => setLista((l) => l?.filter((s) => s.id !== id) ?? null))
      .catch((falla: unknown) => setError(mensajeDeError(falla, "No se pudo cerrar esa sesión.")))
      .finally(() => setCerrando(null));
  };

  return (
    <div className="ajustes-formulario">
      <TituloDeSeccion titulo="Mi cuenta">Tus datos para entrar a Morvasta, en esta computadora y en cualquier otra.</TituloDeSeccion>
      <BloqueDeAjuste titulo="Quién sos">
        <dl className="mi-cuenta-datos">
          <dt>Nombre</dt>
          <dd>{usuario.nombre.trim() === "" ? "Sin nombre" : usuario.nombre}</dd>
          <dt>Correo</dt>
          <dd>{usuario.correo}</dd>
          <dt>Rol</dt>
          <dd>{`${etiquetaDeRol(usuario.rol)} en ${negocio.nombre}`}</dd>
        </dl>
        <p className="campo-pista">
          {usuario.rol === "DUENO"
            ? "Tu nombre y tu rol los cambia otro dueño del negocio, desde Usuarios."
            : "Para cambiar tu nombre o tu rol, pedíselo al dueño del negocio."}
        </p>
      </BloqueDeAjuste>
      <CambioDeClave alCambiada={cargar} />
      <BloqueDeAjuste
        titulo="Dónde está abierta tu cuenta"
        pista="Si ves una computadora o un navegador que no reconocés, cerrá esa sesión y cambiá tu clave."
      >
        <ListaDeSesiones
          lista={lista}
          error={error}
          cerrando={cerrando}
          zona={negocio.zonaHoraria}
          alCerrar={cerrar}
          alReintentar={cargar}
        />
      </BloqueDeAjuste>
      <BloqueDeAjuste
        titulo="Salir de esta computadora"
        pista="Los teléfonos siguen como estaban. Para volver a entrar vas a necesitar tu correo y tu clave."
      >
        <div>
          <Boton onClick={alCerrarSesion}>Cerrar sesión</Boton>
        </div>
      </BloqueDeAjuste>
    </div>
  );
}
