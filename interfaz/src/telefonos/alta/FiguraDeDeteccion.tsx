import { elegirCapa, elegirMarco } from "../capas";
import { MaquetaDeTelefono } from "../MaquetaDeTelefono";

// The phone as the guide will show it, on its Settings screen, with two
// rings spreading behind it.
export function FiguraDeDeteccion({ fabricante, modelo, versionAndroid }: { fabricante: string; modelo: string; versionAndroid: string }) {
  return (
    <div className="deteccion-figura" aria-hidden="true">
      <span className="anillo" />
      <span className="anillo anillo-2" />
      <MaquetaDeTelefono marco={elegirMarco(fabricante, modelo)} capa={elegirCapa(fabricante, versionAndroid)} pantalla="01-ajustes" />
    </div>
  );
}
