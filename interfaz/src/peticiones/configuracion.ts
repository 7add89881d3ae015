// Values fixed when the interface is built (vite.config.ts reads them from the
// build's environment), and the page-address switches of development builds.
import { esEscritorio } from "./host";

// Host of the product web site (its download, terms and privacy pages).
export const SITIO_WEB: string = __MORVASTA_SITIO_WEB__;
// HTTPS origin of the back end, used when the page is served from the web site.
export const ORIGEN_BACKEND: string = __MORVASTA_ORIGEN_BACKEND__;
export const PAGINA_DE_DESCARGAS = `https://${SITIO_WEB}/descargas/`;
export const PAGINA_DE_TERMINOS = `https://${SITIO_WEB}/terminos/`;
export const PAGINA_DE_PRIVACIDAD = `https://${SITIO_WEB}/privacidad/`;
// An outside map's search page; the coordinates follow "query=".
export const ENLACE_DE_MAPA: string = __MORVASTA_ENLACE_DE_MAPA__;

// The simulation and preview switches read from the page address exist for
// developers and demos. A release build ignores them: a crafted link must not
// show staff a fake enrolment or a fake mandatory update.
function interruptoresPermitidos(): boolean {
  return import.meta.env.DEV || import.meta.env.MODE === "demo";
}

export function interruptor(nombre: string): string | null {
  if (!interruptoresPermitidos() || typeof location === "undefined") return null;
  return new URLSearchParams(location.search).get(nombre);
}

// The fixture phones a browser demonstration can name with the switch "demo".
const TELEFONOS_DE_DEMOSTRACION = [
  "samsung", "xiaomi", "android", "pixel", "samsung7", "desconocido", "tecno",
  "huawei", "honor", "alcatel", "zte", "blu", "nokia",
] as const;

export type TelefonoDeDemostracion = (typeof TELEFONOS_DE_DEMOSTRACION)[number];

// The demonstration phone the page address names, in a browser only.
// (Asking the switches first lets a release build drop the demonstration.)
export function telefonoDeDemostracion(): TelefonoDeDemostracion | null {
  if (!interruptoresPermitidos() || esEscritorio()) return null;
  const nombre = interruptor("demo");
  return (TELEFONOS_DE_DEMOSTRACION as readonly string[]).includes(nombre ?? "") ? (nombre as TelefonoDeDemostracion) : null;
}
