// The business's logo on paper: only an embedded PNG, JPEG or WebP image is
// ever printed; anything else (another kind, an address, junk) prints no logo.
import { obtenerLogo } from "../../peticiones/logo";

const IMAGEN_SEGURA = /^data:image\/(?:png|jpeg|webp);base64,[A-Za-z0-9+/=\s]+$/;

export function logoSeguro(valor: unknown): string | null {
  return typeof valor === "string" && IMAGEN_SEGURA.test(valor) ? valor : null;
}

// The document's own logo when it is safe; else, when the business has one,
// the logo route's. A failure there never stops the printing.
export async function resolverLogo(delDocumento: string | null, tieneLogo: boolean): Promise<string | null> {
  const propio = logoSeguro(delDocumento);
  if (propio !== null || !tieneLogo) return propio;
  try {
    return logoSeguro((await obtenerLogo())?.datos);
  } catch {
    return null;
  }
}
