import { Avatar } from "../kit/Avatar";
import { Boton } from "../kit/Boton";
import { formatearFecha } from "../peticiones/fechas";
import type { Rol } from "../peticiones/sesion/sesion";
import type { Usuario } from "../peticiones/usuarios";
import { ROLES_EN_ORDEN, nombreVisible, type PermisosSobreUsuario } from "./usuarios";

interface Props {
  usuario: Usuario;
  soyYo: boolean;
  permisos: PermisosSobreUsuario;
  rolesQueDoy: readonly Rol[];
  ocupado: boolean;
  zona: string;
  alCambiarRol: (rol: Rol) => void;
  alAccion: (accion: "clave" | "desactivar" | "reactivar") => void;
}

const etiqueta = (rol: Rol) => ROLES_EN_ORDEN.find((r) => r.rol === rol)?.etiqueta ?? rol;

// One person: who, when they last came in, their role and what I may change.
export function FilaDeUsuario({ usuario, soyYo, permisos, rolesQueDoy, ocupado, zona, alCambiarRol, alAccion }: Props) {
  const nombre = nombreVisible(usuario);
  const ingreso = !usuario.activo
    ? "Desactivado"
    : usuario.ultimoIngresoAt === null
      ? "Todavía no entró"
      : `Entró por última vez el ${formatearFecha(usuario.ultimoIngresoAt, zona)}`;
  const opciones = [usuario.rol, ...rolesQueDoy.filter((r) => r !== usuario.rol)];
  const motivo = permisos.motivo !== null && <span className="usuario-motivo">{permisos.motivo}</span>;
  return (
    <li className={usuario.activo ? "usuario" : "usuario inactivo"}>
      <Avatar nombre={nombre} />
      <div className="usuario-texto">
        <div className="usuario-nombre">
          {nombre}
          {soyYo && <span className="usuario-vos">vos</span>}
        </div>
        <div className="usuario-correo">{usuario.correo}</div>
        <div className="usuario-ingreso">{ingreso}</div>
      </div>
      {permisos.cambiarRol && usuario.activo ? (
        <select
          className="usuario-rol"
          aria-label={`Rol de ${nombre}`}
          value={usuario.rol}
          disabled={ocupado}
          onChange={(e) => e.target.value !== usuario.rol && alCambiarRol(e.target.value as Rol)}
        >
          {opciones.map((r) => (
            <option key={r} value={r}>
              {etiqueta(r)}
            </option>
          ))}
        </select>
      ) : (
        <span className="rol-fijo">{etiqueta(usuario.rol)}</span>
      )}
      <div className="usuario-acciones">
        {!permisos.cambiarClave && motivo}
        {permisos.cambiarClave && usuario.activo && (
          <Boton variante="plano" disabled={ocupado} onClick={() => alAccion("clave")}>
            Cambiar clave
          </Boton>
        )}
        {permisos.activarODesactivar &&
          (usuario.activo ? (
            <Boton variante="plano" disabled={ocupado} onClick={() => alAccion("desactivar")}>
              Desactivar
            </Boton>
          ) : (
            <Boton disabled={ocupado} onClick={() => alAccion("reactivar")}>
              Volver a activar
            </Boton>
          ))}
        {permisos.cambiarClave && motivo}
      </div>
    </li>
  );
}
