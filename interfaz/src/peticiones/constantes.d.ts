// Replaced at build time (vite.config.ts `define`).
declare const __MORVASTA_SITIO_WEB__: string;
declare const __MORVASTA_ORIGEN_BACKEND__: string;
declare const __MORVASTA_ENLACE_DE_MAPA__: string;
