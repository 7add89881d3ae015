import { useRef, useState } from "react";
import { CampoForm } from "../kit/CampoForm";
import { Dialogo } from "../kit/Dialogo";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { mensajeDeError } from "../peticiones/errores";
import type { Rol } from "../peticiones/sesion/sesion";
import { CampoClaveNueva } from "./CampoClaveNueva";
import { PieDeDialogo } from "./PieDeDialogo";
import { CLAVE_MINIMA, claveAlAzar, revisarClave } from "./claves";
import { crearUsuario, type Usuario } from "../peticiones/usuarios";
import { ROLES_EN_ORDEN, correoValido, rolesQuePuedeDar } from "./usuarios";

interface Props {
  miRol: Rol;
  alCerrar: () => void;
  alAgregado: (usuario: Usuario, clave: string) => void;
}

function rolInicial(roles: readonly Rol[]): Rol {
  if (roles.includes("VENDEDOR")) return "VENDEDOR";
  return roles[0] ?? "COBRADOR";
}

// A new person of the business with a random first password; errors show
// only after the first try to add.
export function DialogoNuevoUsuario({ miRol, alCerrar, alAgregado }: Props) {
  const roles = rolesQuePuedeDar(miRol);
  const [datos, setDatos] = useState(() => ({ nombre: "", correo: "", rol: rolInicial(roles), clave: claveAlAzar() }));
  const [intentado, setIntentado] = useState(false);
  const [enviando, setEnviando] = useState(false);
  const [falla, setFalla] = useState<string | null>(null);
  const nombre = useRef<HTMLInputElement>(null);

  const problemas = {
    nombre: datos.nombre.trim().length < 2 ? "Escribí el nombre." : null,
    correo: correoValido(datos.correo) ? null : "Escribí un correo completo.",
    clave: revisarClave(datos.clave),
  };
  const mostrar = (p: string | null) => (intentado ? p : null);
  const cambiar = (parcial: Partial<typeof datos>) => setDatos((d) => ({ ...d, ...parcial }));

  const agregar = () => {
    if (enviando) return;
    setIntentado(true);
    if (problemas.nombre || problemas.correo || problemas.clave) return;
    setEnviando(true);
    setFalla(null);
    crearUsuario(datos).then(
      (usuario) => alAgregado(usuario, datos.clave),
      (error: unknown) => {
        setFalla(mensajeDeError(error, "No se pudo crear. Volvé a intentar."));
        setEnviando(false);
      },
    );
  };

  return (
    <Dialogo
      titulo="Agregar una persona"
      subtitulo="Va a entrar con su correo y la clave de abajo."
      alCerrar={alCerrar}
      alAceptar={agregar}
      ocupado={enviando}
      primerFoco={nombre}
      pie={
        <PieDeDialogo
          texto="Agregar"
          enviandoTexto="Agregando…"
          enviando={enviando}
          alCancelar={alCerrar}
          alAceptar={agregar}
        />
      }
    >
      <CampoForm etiqueta="Nombre" error={mostrar(problemas.nombre)}>
        {(a) => (
          <input {...a} ref={nombre} maxLength={80} autoComplete="off" value={datos.nombre} disabled={enviando} onChange={(e) => cambiar({ nombre: e.target.value })} />
        )}
      </CampoForm>
      <CampoForm
        etiqueta="Correo"
        error={mostrar(problemas.correo)}
        ayuda="Si esa persona ya usa Morvasta en otro negocio, se suma con su contraseña de siempre."
      >
        {(a) => (
          <input {...a} type="email" autoComplete="off" spellCheck={false} value={datos.correo} disabled={enviando} onChange={(e) => cambiar({ correo: e.target.value })} />
        )}
      </CampoForm>
      <CampoForm etiqueta="Rol" ayuda={ROLES_EN_ORDEN.find((r) => r.rol === datos.rol)?.explicacion}>
        {(a) => (
          <select {...a} value={datos.rol} disabled={enviando} onChange={(e) => cambiar({ rol: e.target.value as Rol })}>
            {ROLES_EN_ORDEN.filter((r) => roles.includes(r.rol)).map((r) => (
              <option key={r.rol} value={r.rol}>
                {r.etiqueta}
              </option>
            ))}
          </select>
        )}
      </CampoForm>
      <CampoClaveNueva
        etiqueta="Clave inicial"
        valor={datos.clave}
        alCambiar={(clave) => cambiar({ clave })}
        ayuda={`Al menos ${CLAVE_MINIMA} caracteres. Se la pasás vos; después la cambia desde Mi cuenta.`}
        error={mostrar(problemas.clave)}
        deshabilitado={enviando}
      />
      {falla !== null && <LineaDeAviso tono="atencion">{falla}</LineaDeAviso>}
    </Dialogo>
  );
}
