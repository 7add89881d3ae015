// The drawings' catalogues and one screen's SVG, for the mockup viewer.
import { useEffect, useState } from "react";
import { cargarCatalogos, cargarPantalla, catalogosCargados, pantallaCargada, type CatalogosDeMaquetas } from "../peticiones/maquetas";

// Null until the catalogues are there; after a failure, a new `intento`
// (the next screen shown) asks again.
export function useCatalogos(intento: string): CatalogosDeMaquetas | null {
  const [catalogos, setCatalogos] = useState<CatalogosDeMaquetas | null>(catalogosCargados);
  const falta = catalogos === null;
  useEffect(() => {
    if (!falta) return;
    let vigente = true;
    cargarCatalogos().then(
      (c) => {
        if (vigente) setCatalogos(c);
      },
      () => {},
    );
    return () => {
      vigente = false;
    };
  }, [falta, intento]);
  return catalogos;
}

export function useSvg(archivo: string | null): string | null {
  const [svg, setSvg] = useState<{ archivo: string; texto: string } | null>(null);
  useEffect(() => {
    if (archivo === null) return;
    let vigente = true;
    cargarPantalla(archivo).then(
      (texto) => {
        if (vigente) setSvg({ archivo, texto });
      },
      () => {},
    );
    return () => {
      vigente = false;
    };
  }, [archivo]);
  if (archivo === null) return null;
  // A screen of another file never shows while the new one loads.
  return svg !== null && svg.archivo === archivo ? svg.texto : pantallaCargada(archivo);
}
