// Values fixed when the interface is built (vite.config.ts reads them from the
// build's environment), and the page-address switches of development builds.

// Host of the product web site (its download, terms and privacy pages).
export const SITIO_WEB: string = __MORVASTA_SITIO_WEB__;
// HTTPS origin of the back end, used when the page is served from the web site.
export const ORIGEN_BACKEND: string = __MORVASTA_ORIGEN_BACKEND__;
export const PAGINA_DE_DESCARGAS = `https://${SITIO_WEB}/descargas/`;

// The simulation and preview switches read from the page address exist for
// developers and demos. A release build ignores them: a crafted link must not
// show staff a fake enrolment or a fake mandatory update.
export function interruptoresPermitidos(): boolean {
  return import.meta.env.DEV || import.meta.env.MODE === "demo";
}

export function interruptor(nombre: string): string | null {
  if (!interruptoresPermitidos() || typeof location === "undefined") return null;
  return new URLSearchParams(location.search).get(nombre);
}
