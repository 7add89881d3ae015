// A scripted host for the session commands, answering in the shapes the host
// gives them: the sign-in answer without its token, the business choice, the
// session state, and the command errors as their JSON texts.
export const SESION_CENTRO = {
  usuario: { id: "u1", nombre: "Ana Pérez", correo: "ana@tienda.hn", rol: "DUENO" },
  negocio: { id: "n1", nombre: "Celulares Centro", pais: "HN", correoVerificado: true, puedeDarDeAlta: true, hoy: "2026-03-14" },
  permisos: ["equipos.ver", "equipos.alta", "clientes.ver", "negocio.editar", "usuarios.gestionar"],
  negocios: [
    { id: "n1", nombre: "Celulares Centro", rol: "DUENO" },
    { id: "n2", nombre: "Celulares Norte", rol: "ADMIN" },
  ],
};

export const SESION_NORTE = {
  ...SESION_CENTRO,
  negocio: { ...SESION_CENTRO.negocio, id: "n2", nombre: "Celulares Norte" },
};

const ELECCION = {
  elegirNegocio: true,
  negocios: [
    { id: "n1", nombre: "Celulares Centro", rol: "DUENO" },
    { id: "n2", nombre: "Celulares Norte", rol: "ADMIN" },
  ],
};

const POR_NEGOCIO = { n1: SESION_CENTRO, n2: SESION_NORTE };

export const NO_SE_GUARDO = JSON.stringify({
  error: "no_se_guardo",
  mensaje: "No pudimos guardar la sesión en esta computadora. Cerrá Morvasta, volvé a abrirla y entrá de nuevo.",
});

// `guardada` is the session the host holds; tests change `falla` to script a refusal.
export function hostDeSesion({ guardada = null } = {}) {
  const estado = { guardada, fallaAlSalir: null };
  const guion = {
    sesion_actual: () => (estado.guardada ? { estado: "activa", sesion: estado.guardada } : { estado: "sin-sesion" }),
    iniciar_sesion: ({ correo, clave, negocioId }) => {
      if (correo !== "ana@tienda.hn" || clave !== "clave-de-ana") {
        throw JSON.stringify({ cuerpo: '{"error":"credenciales","mensaje":"El correo o la contraseña no coinciden."}', estado: 401 });
      }
      if (negocioId === null) return ELECCION;
      estado.guardada = POR_NEGOCIO[negocioId];
      return estado.guardada;
    },
    cambiar_negocio: ({ negocioId }) => {
      estado.guardada = POR_NEGOCIO[negocioId];
      return estado.guardada;
    },
    cerrar_sesion: () => {
      if (estado.fallaAlSalir) throw estado.fallaAlSalir;
      estado.guardada = null;
      return null;
    },
    peticion_api: ({ ruta }) =>
      ruta === "/api/devices" ? { estado: 200, cuerpo: "[]" } : { estado: 404, cuerpo: '{"error":"no_existe"}' },
    listar_telefonos: () => [],
    ritmo_vigilante: () => null,
    buscar_actualizacion: () => null,
    diario_registrar: () => null,
  };
  return { estado, guion };
}
