import type { EtapaDeAlta, ProgresoAlta } from "../../peticiones/telefonos";
import { NoDesconectes } from "./BloquesDeDeteccion";

// What each stage of the run is doing, in the operator's words.
export const EXPLICACION_DE_ETAPA: Readonly<Record<EtapaDeAlta, string>> = {
  revisando: "Se comprueba que el equipo esté sano y que no tenga otro administrador puesto.",
  limpiando: "Quedaba una instalación anterior a medias. Se quita sola, no hay nada que hacer.",
  instalando: "En equipos lentos o con la memoria llena puede tardar un par de minutos.",
  "esperando-cable":
    "Volvé a conectar el cable en los dos extremos. El alta sigue sola en cuanto el teléfono vuelva a aparecer, no hay que empezar de nuevo.",
  "haciendo-dueno": "Es el paso que le da el candado al equipo. Tarda un momento.",
  verificando: "Se le pregunta al teléfono si el candado quedó puesto de verdad, en vez de creerle a un comando.",
  "ahorro-energia":
    "Android duerme las aplicaciones que no usa y les corta la red. Acá se saca a la nuestra de esa lista, para que el teléfono conteste aunque pase días guardado.",
  deshaciendo: "Algo no se pudo completar. Se está dejando el teléfono como estaba antes de empezar.",
  "entregando-boleto":
    "Se le entrega al teléfono el permiso de un solo uso que lo anota en tu negocio. Nunca queda escrito en ningún lado.",
  permiso: "Antes de tocar el teléfono se le pide al servidor un permiso de un solo uso para que el equipo se pueda registrar.",
  registrando: "El teléfono arranca nuestra aplicación y se anota en tu lista. Con internet tarda menos de un minuto.",
};

export function PantallaDeProgreso({ etiqueta, progreso }: { etiqueta: string; progreso: ProgresoAlta | null }) {
  const etapa = progreso?.etapa;
  const esperandoCable = etapa === "esperando-cable";
  // The host may report a stage this interface does not know yet.
  const explicacion = etapa !== undefined && Object.hasOwn(EXPLICACION_DE_ETAPA, etapa) ? EXPLICACION_DE_ETAPA[etapa] : undefined;
  return (
    <section className={esperandoCable ? "cierre atento" : "cierre"} role="status" aria-live="polite">
      <span className="rueda" aria-hidden="true" />
      <h2>Configurando el equipo de {etiqueta}</h2>
      <p>{progreso?.texto ?? "Estamos instalando la aplicación en el teléfono y dándole los permisos de administración."}</p>
      {explicacion !== undefined && <p className="cierre-detalle">{explicacion}</p>}
      {!esperandoCable && <NoDesconectes clase="cierre-aviso" />}
    </section>
  );
}
