import { useCallback, useEffect, useRef, useState } from "react";
import type { TonoDeAviso } from "../kit/LineaDeAviso";
import { mensajeDeError } from "../peticiones/errores";
import type { Rol } from "../peticiones/sesion/sesion";
import { cambiarUsuario, listarUsuarios, type CambioDeUsuario, type Usuario } from "../peticiones/usuarios";
import { ROLES_EN_ORDEN, nombreVisible } from "./usuarios";

interface Resultado {
  tono: TonoDeAviso;
  texto: string;
}

// The dialog on top of the list, one at a time.
type DialogoDeUsuarios =
  | { tipo: "nuevo" }
  | { tipo: "creado"; usuario: Usuario; clave: string }
  | { tipo: "clave"; usuario: Usuario }
  | { tipo: "desactivar"; usuario: Usuario };

const etiqueta = (rol: Rol) => ROLES_EN_ORDEN.find((r) => r.rol === rol)?.etiqueta ?? rol;

// The people of the business, the one change that runs, the last result
// and the open dialog. Every change shows the server's answer, never a guess.
export function useUsuarios() {
  const [lista, setLista] = useState<Usuario[] | null>(null);
  const [cargando, setCargando] = useState(true);
  const [errorDeCarga, setErrorDeCarga] = useState<string | null>(null);
  const [cambiando, setCambiando] = useState<string | null>(null);
  const [resultado, setResultado] = useState<Resultado | null>(null);
  const [dialogo, setDialogoCrudo] = useState<DialogoDeUsuarios | null>(null);
  const vigente = useRef(true);

  const cargar = useCallback(() => {
    setCargando(true);
    setErrorDeCarga(null);
    listarUsuarios()
      .then(
        (l) => vigente.current && setLista(l),
        (falla: unknown) => vigente.current && setErrorDeCarga(mensajeDeError(falla, "No se pudo traer la lista de usuarios.")),
      )
      .finally(() => vigente.current && setCargando(false));
  }, []);

  useEffect(() => {
    vigente.current = true;
    cargar();
    return () => {
      vigente.current = false;
    };
  }, [cargar]);

  const reemplazar = useCallback((usuario: Usuario) => {
    setLista((l) => (l === null ? l : l.map((u) => (u.id === usuario.id ? usuario : u))));
  }, []);

  // Opening any dialog clears the last result.
  const setDialogo = useCallback((d: DialogoDeUsuarios | null) => {
    if (d !== null) setResultado(null);
    setDialogoCrudo(d);
  }, []);

  const cambiar = useCallback(
    async (usuario: Usuario, cambio: CambioDeUsuario, listo: (u: Usuario) => string, fallo: string) => {
      if (cambiando !== null) return;
      setCambiando(usuario.id);
      setResultado(null);
      try {
        const nuevo = await cambiarUsuario(usuario.id, cambio);
        if (!vigente.current) return;
        reemplazar(nuevo);
        setResultado({ tono: "listo", texto: listo(nuevo) });
      } catch (falla) {
        if (vigente.current) setResultado({ tono: "atencion", texto: mensajeDeError(falla, fallo) });
      } finally {
        if (vigente.current) setCambiando(null);
      }
    },
    [cambiando, reemplazar],
  );

  const cambiarRol = (usuario: Usuario, rol: Rol) =>
    void cambiar(usuario, { rol }, (u) => `${nombreVisible(u)} ahora es ${etiqueta(u.rol).toLowerCase()}.`, "No se pudo cambiar el rol.");

  const reactivar = (usuario: Usuario) =>
    void cambiar(usuario, { activo: true }, (u) => `${nombreVisible(u)} puede volver a entrar.`, "No se pudo cambiar el acceso.");

  // The confirmation closes whatever the answer.
  const desactivar = async (usuario: Usuario) => {
    await cambiar(
      usuario,
      { activo: false },
      (u) => `${nombreVisible(u)} ya no puede entrar. Se cerraron sus sesiones abiertas.`,
      "No se pudo cambiar el acceso.",
    );
    if (vigente.current) setDialogoCrudo(null);
  };

  const agregado = (usuario: Usuario, clave: string) => {
    setLista((l) => (l === null ? [usuario] : [...l, usuario]));
    setDialogoCrudo({ tipo: "creado", usuario, clave });
  };

  const claveCambiada = (usuario: Usuario) => {
    reemplazar(usuario);
    setDialogoCrudo(null);
    setResultado({
      tono: "listo",
      texto: `Listo. ${nombreVisible(usuario)} ya entra con la clave nueva; sus sesiones abiertas se cerraron.`,
    });
  };

  return {
    lista,
    cargando,
    errorDeCarga,
    cambiando,
    resultado,
    dialogo,
    setDialogo,
    cargar,
    cambiarRol,
    reactivar,
    desactivar,
    agregado,
    claveCambiada,
  };
}
