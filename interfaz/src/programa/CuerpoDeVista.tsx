import { Boton } from "../kit/Boton";
import type { Sesion } from "../sesion/sesion";
import { SECCIONES_DE_AJUSTES, seccionesDeAjustes, type Vista } from "./navegacion";
import { SinConexion } from "./SinConexion";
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
  alSalir: () => void;
  alAgregar?: () => void;
}

export function CuerpoDeVista({ vista, sesion, alReintentar, alVolverDeAjustes, alSalir, alAgregar }: Props) {
  if (sesion === null && DEL_SERVIDOR.has(vista.en)) return <SinConexion alReintentar={alReintentar} />;
  if (vista.en === "tablero") {
    return (
      <VistaPendiente titulo={NOMBRES.tablero}>
        {alAgregar !== undefined && (
          <div className="vista-pendiente-acciones">
            <Boton variante="primario" onClick={alAgregar}>
              + Agregar equipo
            </Boton>
          </div>
        )}
      </VistaPendiente>
    );
  }
  if (vista.en !== "ajustes") return <VistaPendiente titulo={NOMBRES[vista.en]} />;
  const permitidas = seccionesDeAjustes(sesion);
  return (
    <VistaPendiente titulo="Ajustes">
      <ul>
        {SECCIONES_DE_AJUSTES.filter((s) => permitidas.includes(s.valor)).map((s) => (
          <li key={s.valor}>{s.texto}</li>
        ))}
      </ul>
      <div className="vista-pendiente-acciones">
        <Boton onClick={alVolverDeAjustes}>Volver</Boton>
        <Boton variante="plano" onClick={alSalir}>
          Cerrar sesión
        </Boton>
      </div>
    </VistaPendiente>
  );
}
