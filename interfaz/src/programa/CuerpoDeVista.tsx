import { PantallaAjustes } from "../ajustes/PantallaAjustes";
import type { SeccionAjustes } from "../ajustes/secciones";
import type { Negocio } from "../peticiones/sesion/negocio";
import type { Sesion } from "../peticiones/sesion/sesion";
import type { Vista } from "./navegacion";
import { SinConexion } from "./SinConexion";
import { VISTAS_DE_COBRO, VistaDeCobro } from "./VistaDeCobro";
import { VistaPendiente } from "./VistaPendiente";

const NOMBRES: Record<Vista["en"], string> = {
  tablero: "Equipos",
  asistente: "Guía de configuración",
  instalando: "Alta en curso",
  "alta-lista": "Alta terminada",
  "alta-fallida": "Alta fallida",
  "alta-rechazada": "Alta rechazada",
  ubicacion: "Ubicación",
  ajustes: "Ajustes",
  cobros: "Cobros",
  credito: "Crédito",
  "nuevo-credito": "Nueva venta",
  importar: "Importar cartera",
  reportes: "Reportes",
  clientes: "Clientes",
  cliente: "Cliente",
};

// Views that live on the server and have nothing to show offline.
const DEL_SERVIDOR: ReadonlySet<Vista["en"]> = new Set([
  "cobros",
  "credito",
  "nuevo-credito",
  "importar",
  "reportes",
  "clientes",
  "cliente",
]);

interface Props {
  vista: Vista;
  sesion: Sesion | null;
  alReintentar: () => void;
  alVolverDeAjustes: () => void;
  alSeccionDeAjustes: (seccion: SeccionAjustes) => void;
  alNegocioCambiado: (negocio: Negocio) => void;
  alSalir: () => void;
  alIr?: (vista: Vista) => void;
  // The back end answered the last time the window asked.
  hayServidor?: boolean;
}

const SIN_RUMBO = () => {};

export function CuerpoDeVista(props: Props) {
  const { vista, sesion, alReintentar, alIr = SIN_RUMBO, hayServidor = false } = props;
  if (sesion === null && DEL_SERVIDOR.has(vista.en)) return <SinConexion alReintentar={alReintentar} />;
  if (sesion !== null && VISTAS_DE_COBRO.has(vista.en)) {
    return <VistaDeCobro vista={vista} sesion={sesion} hayServidor={hayServidor} alIr={alIr} />;
  }
  if (vista.en !== "ajustes") return <VistaPendiente titulo={NOMBRES[vista.en]} />;
  return (
    <PantallaAjustes
      sesion={sesion}
      seccion={vista.seccion}
      alCambiarSeccion={props.alSeccionDeAjustes}
      alVolver={props.alVolverDeAjustes}
      alCerrarSesion={props.alSalir}
      alNegocioCambiado={props.alNegocioCambiado}
    />
  );
}
