// How far a sale's dates reach, as the back end holds them too: a sale from
// up to ten years back (the longest plan, 120 monthly instalments, may still
// run), its first instalment due at most a year after it. Anything beyond is
// a slip of the keyboard, and would leave the years the back end keeps.
import { formatearFecha, sumarAnios } from "../../peticiones/fechas";

export const ANIOS_DE_LA_VENTA_MAS_VIEJA = 10;

export const ventaMasVieja = (hoy: string) => sumarAnios(hoy, -ANIOS_DE_LA_VENTA_MAS_VIEJA);

export const primerVencimientoMasLejano = (fechaVenta: string) => sumarAnios(fechaVenta, 1);

export const textoVentaFueraDeRango = (hoy: string) =>
  `Esa fecha está fuera de rango: la venta puede ser de hasta ${ANIOS_DE_LA_VENTA_MAS_VIEJA} años atrás, desde el ${formatearFecha(ventaMasVieja(hoy))}.`;

export const TEXTO_PRIMERA_FUERA_DE_RANGO = "Esa fecha está fuera de rango: la primera cuota vence como mucho un año después de la venta.";
