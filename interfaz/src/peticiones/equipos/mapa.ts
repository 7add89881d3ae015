// Opening a position in an outside map page.
import { ENLACE_DE_MAPA } from "../configuracion";
import { esEscritorio, llamarHost } from "../host";
import { abrirEnlace } from "../programa";

export function enlaceDeMapa(latitud: number, longitud: number): string {
  return `${ENLACE_DE_MAPA}${latitud.toFixed(6)},${longitud.toFixed(6)}`;
}

// In the window the host builds the link and opens the default browser; the
// map's host is not among the sites the host's link command opens, so that
// command is never a way round a refusal here.
export async function abrirMapa(latitud: number, longitud: number): Promise<void> {
  if (esEscritorio()) {
    await llamarHost("abrir_en_navegador", { lat: latitud, lon: longitud });
    return;
  }
  await abrirEnlace(enlaceDeMapa(latitud, longitud));
}
