import { Boton } from "../kit/Boton";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { ListaVacia } from "../kit/ListaVacia";
import type { Sesion } from "../peticiones/sesion/sesion";
import { DialogoClaveDeUsuario } from "./DialogoClaveDeUsuario";
import { DialogoDesactivar } from "./DialogoDesactivar";
import { DialogoNuevoUsuario } from "./DialogoNuevoUsuario";
import { DialogoUsuarioCreado } from "./DialogoUsuarioCreado";
import { FilaDeUsuario } from "./FilaDeUsuario";
import { TituloDeSeccion } from "./TituloDeSeccion";
import { useUsuarios } from "./useUsuarios";
import { ROLES_EN_ORDEN, ordenarUsuarios, permisosSobreUsuario, rolesQuePuedeDar } from "./usuarios";

export function SeccionUsuarios({ sesion }: { sesion: Sesion }) {
  const u = useUsuarios();
  const yo = sesion.usuario;
  const rolesQueDoy = rolesQuePuedeDar(yo.rol);
  const lista = u.lista === null ? null : ordenarUsuarios(u.lista);
  const activos = lista?.filter((x) => x.activo).length ?? 0;
  const { dialogo } = u;

  return (
    <div className="ajustes-formulario ajustes-usuarios">
      <TituloDeSeccion titulo="Usuarios">
        Cada persona entra con su correo y su clave, y ve solo lo que su rol le permite. Así cada pago y cada bloqueo queda anotado con el
        nombre de quien lo hizo.
      </TituloDeSeccion>
      {lista === null && u.errorDeCarga !== null ? (
        <ListaVacia
          titulo="No se pudo traer la lista"
          acciones={
            <Boton onClick={u.cargar} disabled={u.cargando}>
              Reintentar
            </Boton>
          }
        >
          <p>{u.errorDeCarga}</p>
        </ListaVacia>
      ) : (
        <>
          <div className="usuarios-cabecera">
            <span>{u.cargando ? "Cargando…" : `${activos} ${activos === 1 ? "persona activa" : "personas activas"}`}</span>
            {rolesQueDoy.length > 0 && (
              <Boton variante="primario" onClick={() => u.setDialogo({ tipo: "nuevo" })}>
                <span aria-hidden="true">+</span> Agregar una persona
              </Boton>
            )}
          </div>
          <ul className="lista-usuarios" aria-busy={u.cargando}>
            {lista?.map((x) => (
              <FilaDeUsuario
                key={x.id}
                usuario={x}
                soyYo={x.id === yo.id}
                permisos={permisosSobreUsuario(yo, x, lista)}
                rolesQueDoy={rolesQueDoy}
                ocupado={u.cambiando === x.id}
                zona={sesion.negocio.zonaHoraria}
                alCambiarRol={(rol) => u.cambiarRol(x, rol)}
                alAccion={(accion) => {
                  if (accion === "reactivar") u.reactivar(x);
                  else u.setDialogo({ tipo: accion, usuario: x });
                }}
              />
            ))}
          </ul>
          {u.resultado !== null && <LineaDeAviso tono={u.resultado.tono}>{u.resultado.texto}</LineaDeAviso>}
        </>
      )}
      <details className="roles-explicados">
        <summary>Qué puede hacer cada rol</summary>
        <dl>
          {ROLES_EN_ORDEN.map((r) => (
            <div key={r.rol}>
              <dt>{r.etiqueta}</dt>
              <dd>{r.explicacion}</dd>
            </div>
          ))}
        </dl>
      </details>
      {dialogo?.tipo === "nuevo" && <DialogoNuevoUsuario miRol={yo.rol} alCerrar={() => u.setDialogo(null)} alAgregado={u.agregado} />}
      {dialogo?.tipo === "creado" && <DialogoUsuarioCreado usuario={dialogo.usuario} clave={dialogo.clave} alCerrar={() => u.setDialogo(null)} />}
      {dialogo?.tipo === "clave" && (
        <DialogoClaveDeUsuario usuario={dialogo.usuario} alCerrar={() => u.setDialogo(null)} alCambiada={u.claveCambiada} />
      )}
      {dialogo?.tipo === "desactivar" && (
        <DialogoDesactivar
          usuario={dialogo.usuario}
          enviando={u.cambiando === dialogo.usuario.id}
          alCerrar={() => u.setDialogo(null)}
          alDesactivar={() => void u.desactivar(dialogo.usuario)}
        />
      )}
    </div>
  );
}
