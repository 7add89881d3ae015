import { Boton } from "../kit/Boton";
import { Dialogo } from "../kit/Dialogo";
import type { Usuario } from "../peticiones/usuarios";

// The first password is shown once, here; an e-mail that already had an
// account keeps its own password and gets no new one.
export function DialogoUsuarioCreado({ usuario, clave, alCerrar }: { usuario: Usuario; clave: string; alCerrar: () => void }) {
  return (
    <Dialogo
      titulo="Listo, ya puede entrar"
      alCerrar={alCerrar}
      alAceptar={alCerrar}
      pie={
        <Boton variante="primario" onClick={alCerrar}>
          Entendido
        </Boton>
      }
    >
      {usuario.cuentaExistente ? (
        <>
          <p>
            <strong>{usuario.correo}</strong> ya tenía cuenta en Morvasta, así que entra con su contraseña de siempre: la clave que pusiste
            no se usó. Le mandamos un correo avisando que la sumaste.
          </p>
          <p>Al entrar va a elegir en qué negocio trabajar, y puede pasar de uno a otro desde arriba.</p>
        </>
      ) : (
        <>
          <p>Pasale estos datos en persona o por un mensaje privado. Puede cambiar la clave desde Mi cuenta.</p>
          <dl className="datos-de-entrada">
            <dt>Correo</dt>
            <dd>{usuario.correo}</dd>
            <dt>Clave inicial</dt>
            <dd className="clave-visible">{clave}</dd>
          </dl>
          <p>Esta clave no se vuelve a mostrar. Si se pierde, le ponés otra desde esta lista.</p>
        </>
      )}
    </Dialogo>
  );
}
