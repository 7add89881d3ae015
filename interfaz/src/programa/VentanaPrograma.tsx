import { useEffect, useState } from "react";
import { Banda } from "../kit/Banda";
import { VistaCobrador } from "../cobrador/VistaCobrador";
import { BandaCorreoSinVerificar } from "../kit/BandaCorreoSinVerificar";
import { Boton } from "../kit/Boton";
import { guiaDeLaDemostracion } from "../peticiones/demostracion";
import { mensajeDeError } from "../peticiones/errores";
import { DialogoVerificarCorreo } from "../sesion/pantallas/DialogoVerificarCorreo";
import { conNegocio, tienePermiso, type Sesion } from "../peticiones/sesion/sesion";
import { DialogosDeAlta } from "../telefonos/alta/DialogosDeAlta";
import { BandaActualizar } from "./actualizacion/BandaActualizar";
import { BandaVersionNueva } from "./actualizacion/BandaVersionNueva";
import type { EstadoActualizacion } from "./actualizacion/usarActualizacion";
import { BandasDeEquipos } from "./BandasDeEquipos";
import { BarraDeEstado } from "./BarraDeEstado";
import { BarraDeTitulo } from "./BarraDeTitulo";
import { CuerpoDeVista } from "./CuerpoDeVista";
import { sePuedeSalir, seccionDeVista, seccionesPermitidas, vistaDeSeccion, type Seccion, type Vista } from "./navegacion";
import { BandasDeAlta } from "./BandasDeAlta";
import { Tablero } from "./Tablero";
import { useAccionesDeEquipos } from "./useAccionesDeEquipos";
import { useAltaDeLaVentana } from "./useAltaDeLaVentana";
import { DialogosDeEquipos } from "./DialogosDeEquipos";
import { useEquipos } from "./useEquipos";
import { useTelefonos } from "./useTelefonos";
import { VistaDeUbicacion } from "./VistaDeUbicacion";
import { contextoDelNegocio } from "./contextoDelNegocio";
import { useVistaMovil } from "./useVistaMovil";
import { VistasDeAlta } from "./VistasDeAlta";

export interface PropsVentana {
  sesion: Sesion | null;
  alSesion: (sesion: Sesion) => void;
  alCambiarNegocio: (negocioId: string) => Promise<void>;
  alSalir: () => Promise<void>;
  alInstalando: (si: boolean) => void;
  actualizacionRequerida: boolean;
  urlDescarga: string | null;
  actualizacion: EstadoActualizacion;
}

const CON_BANDA_DE_CORREO: ReadonlySet<Vista["en"]> = new Set(["tablero", "cobros", "clientes"]);
const DE_ALTA: ReadonlySet<Vista["en"]> = new Set(["asistente", "instalando", "alta-lista", "alta-fallida", "alta-rechazada"]);

// The window opens on the first section the user may see (a collector sees
// no devices), or, in a browser demonstration that asks for it, straight on
// the demonstration phone's guide.
function vistaInicial(sesion: Sesion | null): Vista {
  const guia = guiaDeLaDemostracion();
  if (guia !== null) return { en: "asistente", ...guia };
  const [primera] = seccionesPermitidas(sesion);
  return primera === undefined ? { en: "tablero" } : vistaDeSeccion(primera);
}

function Descartable({ titulo, texto, alDescartar }: { titulo: string; texto: string; alDescartar: () => void }) {
  return (
    <Banda alerta tono="atencion" titulo={titulo} acciones={<Boton onClick={alDescartar}>Entendido</Boton>}>
      {texto}
    </Banda>
  );
}

export function VentanaPrograma(props: PropsVentana) {
  const { sesion, alSesion, alCambiarNegocio, alSalir, alInstalando, actualizacion } = props;
  const [vista, setVista] = useState<Vista>(() => vistaInicial(sesion));
  const [errorDeCambio, setErrorDeCambio] = useState<string | null>(null);
  const [errorDeSalida, setErrorDeSalida] = useState<string | null>(null);
  const [versionCompleta, setVersionCompleta] = useState(false);
  const [verificarCorreo, setVerificarCorreo] = useState(false);
  const equipos = useEquipos();
  const cable = useTelefonos();
  const movil = useVistaMovil();
  const libre = sePuedeSalir(vista);
  // A window opened offline learns later who is in: a device list the
  // session may not see gives way to the first section it may.
  const primera = seccionesPermitidas(sesion)[0];
  const otraSeccion = vista.en === "tablero" && primera !== undefined && primera !== "equipos" ? primera : null;
  useEffect(() => {
    if (otraSeccion !== null) setVista(vistaDeSeccion(otraSeccion));
  }, [otraSeccion]);
  const irA = (nueva: Vista) => {
    if (libre) setVista(nueva);
  };
  const negocio = contextoDelNegocio(sesion, props.urlDescarga);
  const acciones = useAccionesDeEquipos({
    lista: equipos,
    hoy: negocio.hoy,
    conSesion: sesion !== null,
    alLocalizar: (equipo) => irA({ en: "ubicacion", equipo }),
    alAbrirCredito: (creditoId) => irA({ en: "credito", creditoId, volverA: vista }),
    alAbrirCuentasDeRescate: () => irA({ en: "ajustes", seccion: "cuentas-rescate", volverA: vista }),
    alEquipoCambiado: (equipo) => setVista((v) => (v.en === "ubicacion" && v.equipo.id === equipo.id ? { en: "ubicacion", equipo } : v)),
  });
  const enrolamiento = useAltaDeLaVentana({
    sesion,
    vista,
    irA: setVista,
    telefonos: cable.telefonos,
    equipos,
    // The device dialogs and the e-mail dialog hold the screen over the list.
    otroDialogo: verificarCorreo || acciones.dialogo !== null,
  });
  const { alta } = enrolamiento;
  // The device an enrolment just added, as the list (loaded by the run) has it.
  const probarContacto = (id: string) => {
    const equipo = equipos.equipos.find((e) => e.id === id);
    if (equipo !== undefined) void acciones.contacto.probar(equipo);
  };

  // The gate holds a session expiry back while an enrolment installs.
  const instalando = vista.en === "instalando";
  useEffect(() => alInstalando(instalando), [instalando, alInstalando]);
  useEffect(() => () => alInstalando(false), [alInstalando]);

  const irASeccion = (seccion: Seccion) => irA(vistaDeSeccion(seccion));
  const abrirAjustes = () => {
    if (libre && vista.en !== "ajustes") setVista({ en: "ajustes", volverA: alta.vistaParaVolver(vista) });
  };
  const cambiarNegocio = (negocioId: string) => {
    if (!libre) return;
    setErrorDeCambio(null);
    alCambiarNegocio(negocioId).catch((falla: unknown) =>
      setErrorDeCambio(mensajeDeError(falla, "No se pudo cambiar de negocio. Revisá la conexión y volvé a intentar.")),
    );
  };
  // The session stays when the host could not forget it, and the person is told why.
  const salir = () => {
    setErrorDeSalida(null);
    alSalir().catch((falla: unknown) =>
      setErrorDeSalida(mensajeDeError(falla, "No se pudo cerrar la sesión. Volvé a intentar.")),
    );
  };

  const bandasDeVersion = (
    <>
      {props.actualizacionRequerida && <BandaActualizar url={props.urlDescarga} />}
      {actualizacion.mostrar === "banda" && <BandaVersionNueva estado={actualizacion} />}
    </>
  );
  const bandaDeSalida = errorDeSalida !== null && (
    <Descartable titulo="No se pudo cerrar la sesión" texto={errorDeSalida} alDescartar={() => setErrorDeSalida(null)} />
  );
  const dialogoDeCorreo = verificarCorreo && sesion !== null && (
    <DialogoVerificarCorreo
      correo={sesion.usuario.correo}
      alVerificado={(verificada) => {
        alSesion(verificada);
        setVerificarCorreo(false);
      }}
      alCerrar={() => setVerificarCorreo(false)}
    />
  );

  if (movil && sesion !== null && !versionCompleta) {
    return (
      <>
        {bandasDeVersion}
        {bandaDeSalida}
        <VistaCobrador
          sesion={sesion}
          conexion={equipos.conexion}
          alReintentar={() => void equipos.refrescarEquipos()}
          alSalir={salir}
          alVerificarCorreo={() => setVerificarCorreo(true)}
          alCambiarNegocio={cambiarNegocio}
          alVersionCompleta={() => setVersionCompleta(true)}
        />
        {dialogoDeCorreo}
      </>
    );
  }

  const correoPendiente =
    sesion !== null &&
    !sesion.negocio.correoVerificado &&
    tienePermiso(sesion, "equipos.alta") &&
    CON_BANDA_DE_CORREO.has(vista.en);

  return (
    <>
      <BarraDeTitulo
        negocio={sesion?.negocio.nombre}
        negocios={sesion?.negocios}
        alCambiarNegocio={sesion !== null ? cambiarNegocio : undefined}
        secciones={seccionesPermitidas(sesion)}
        seccion={seccionDeVista(vista)}
        alSeccion={irASeccion}
        alAjustes={abrirAjustes}
      />
      <div className="cuerpo">
        {bandasDeVersion}
        {errorDeCambio !== null && (
          <Descartable titulo="No se pudo cambiar de negocio" texto={errorDeCambio} alDescartar={() => setErrorDeCambio(null)} />
        )}
        {bandaDeSalida}
        {movil && versionCompleta && sesion !== null && (
          <Banda
            titulo="Estás viendo la versión completa"
            acciones={<Boton onClick={() => setVersionCompleta(false)}>Volver a la vista del celular</Boton>}
          >
            Está pensada para una computadora. Para cobrar en la calle, la vista del celular es más cómoda.
          </Banda>
        )}
        <BandasDeEquipos
          vista={vista}
          cable={cable}
          reintentandoServidor={equipos.conexion === "reintentando"}
          alReintentarServidor={() => void equipos.refrescarEquipos()}
        />
        {correoPendiente && (
          <BandaCorreoSinVerificar
            alVerificar={sesion.usuario.rol === "DUENO" ? () => setVerificarCorreo(true) : undefined}
          />
        )}
        {vista.en === "tablero" && <BandasDeAlta alta={alta} escritorio={enrolamiento.escritorio} />}
        <main className="vista">
          {DE_ALTA.has(vista.en) ? (
            <VistasDeAlta
              vista={vista as Extract<Vista, { en: "asistente" | "instalando" | "alta-lista" | "alta-fallida" | "alta-rechazada" }>}
              alta={alta}
              telefonos={cable.telefonos}
              equipos={equipos.equipos}
              puedeLiberar={enrolamiento.puedeLiberar}
              hayServidor={enrolamiento.hayServidor}
              alProbarContacto={enrolamiento.puedeOrdenar ? (nuevo) => probarContacto(nuevo.id) : undefined}
            />
          ) : vista.en === "tablero" ? (
            <Tablero
              lista={equipos}
              sesion={sesion}
              manejadores={{ ...acciones.manejadores, alAgregar: enrolamiento.escritorio ? alta.acciones.agregarEquipo : acciones.manejadores.alAgregar }}
              sinPuerto={cable.diagnostico !== null}
              alDescargar={negocio.alDescargar}
            />
          ) : vista.en === "ubicacion" ? (
            <VistaDeUbicacion
              vista={vista}
              equipos={equipos.equipos}
              permisos={sesion?.permisos}
              acciones={acciones}
              alVolver={() => irA({ en: "tablero" })}
            />
          ) : (
            <CuerpoDeVista
              vista={vista}
              sesion={sesion}
              alReintentar={() => void equipos.refrescarEquipos()}
              alVolverDeAjustes={() => setVista(vista.en === "ajustes" && vista.volverA ? vista.volverA : { en: "tablero" })}
              alSeccionDeAjustes={(seccion) => setVista((v) => (v.en === "ajustes" ? { ...v, seccion } : v))}
              alNegocioCambiado={(negocio) => sesion !== null && alSesion(conNegocio(sesion, negocio))}
              alSalir={salir}
              hayServidor={equipos.conexion === "conectado"}
              alIr={irA}
            />
          )}
        </main>
      </div>
      <BarraDeEstado conexion={equipos.conexion} ultimoContacto={equipos.ultimoContacto} />
      <DialogosDeEquipos
        acciones={acciones}
        hoy={negocio.hoy}
        bloqueoAutomatico={negocio.bloqueoAutomatico}
        clave={negocio.clave}
        alImprimirAutorizacion={negocio.alImprimirAutorizacion}
        alDescargar={negocio.alDescargar}
      />
      {dialogoDeCorreo}
      <DialogosDeAlta
        alta={alta}
        hoy={enrolamiento.hoy}
        impedimento={enrolamiento.impedimento}
        alImprimirClausula={enrolamiento.imprimirClausula}
      />
    </>
  );
}
