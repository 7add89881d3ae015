// The frame of a printed page; callers pass an already escaped body.
import { escaparHtml } from "./escaparHtml";
import { ESTILO_DOCUMENTO } from "./estilos";

export function paginaConEstilo(titulo: string, estilo: string, cuerpo: string): string {
  return (
    `<!doctype html><html lang="es"><head><meta charset="utf-8"><title>${escaparHtml(titulo)}</title>` +
    `<style>${estilo}</style></head><body>${cuerpo}</body></html>`
  );
}

export function paginaSencilla(titulo: string, cuerpo: string): string {
  return paginaConEstilo(titulo, ESTILO_DOCUMENTO, cuerpo);
}
