// The program's own update: check, install with progress, and the download
// page a person is sent to.
import { ErrorApi, aErrorApi, esObjeto } from "./errores";
import { PAGINA_DE_DESCARGAS, SITIO_WEB } from "./configuracion";
import { escuchar, esEscritorio, llamarHost } from "./host";

interface Novedad {
  version: string;
  fecha: string;
  notas: string;
}

export interface ActualizacionDisponible {
  version: string;
  obligatoria: boolean;
  novedades: Novedad[];
}

export interface ProgresoActualizacion {
  bajado: number;
  total: number | null;
}

export function leerActualizacion(valor: unknown): ActualizacionDisponible | null {
  if (!esObjeto(valor) || typeof valor.version !== "string" || valor.version === "") return null;
  const novedades = Array.isArray(valor.novedades)
    ? valor.novedades.filter(esObjeto).flatMap((n) =>
        typeof n.version === "string" && typeof n.notas === "string"
          ? [{ version: n.version, fecha: typeof n.fecha === "string" ? n.fecha : "", notas: n.notas }]
          : [],
      )
    : [];
  return { version: valor.version, obligatoria: valor.obligatoria === true, novedades };
}

// A failed check is not broadcast: it must stay silent.
export async function buscarVersionNueva(): Promise<ActualizacionDisponible | null> {
  if (!esEscritorio()) return null;
  try {
    return leerActualizacion(await llamarHost("buscar_actualizacion"));
  } catch (falla) {
    throw aErrorApi(falla);
  }
}

function leerProgreso(valor: unknown): ProgresoActualizacion {
  const v = esObjeto(valor) ? valor : {};
  const numero = (x: unknown) => (typeof x === "number" && Number.isFinite(x) ? x : null);
  return { bajado: numero(v.bajado) ?? 0, total: numero(v.total) };
}

export async function instalarVersionNueva(alProgreso: (p: ProgresoActualizacion) => void): Promise<void> {
  if (!esEscritorio()) {
    throw new ErrorApi({ tipo: "rechazado", mensaje: "Esto se hace desde el programa de Windows." });
  }
  const soltar = escuchar("actualizacion-progreso", (d) => alProgreso(leerProgreso(d)));
  try {
    await llamarHost("instalar_actualizacion");
  } catch (falla) {
    throw aErrorApi(falla);
  } finally {
    soltar();
  }
}

// Only an address on the product's own web site is followed; anything else
// (a 426 body is the server's word, not ours) gives the site's download page.
export function direccionDeDescarga(url?: string | null): string {
  return typeof url === "string" && url.startsWith(`https://${SITIO_WEB}/`) ? url : PAGINA_DE_DESCARGAS;
}
