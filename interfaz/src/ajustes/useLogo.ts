import { useEffect, useState } from "react";
import { mensajeDeError } from "../peticiones/errores";
import { obtenerLogo } from "../peticiones/logo";
import { borrarLogo, obtenerNegocio, subirLogo } from "../peticiones/sesion/llamadas";
import type { Negocio } from "../peticiones/sesion/negocio";
import { esLogoMostrable, revisarLogo } from "./marca";
import type { ResultadoDeGuardar } from "./PieGuardar";

type EstadoLogo = { en: "cargando" } | { en: "listo"; datos: string } | { en: "sin-logo" } | { en: "no-cargo" };

function leerComoDatos(archivo: Blob): Promise<string> {
  return new Promise((listo, fallo) => {
    const lector = new FileReader();
    lector.onload = () => listo(String(lector.result));
    lector.onerror = () => fallo(lector.error);
    lector.readAsDataURL(archivo);
  });
}

// The business's logo: shown when it can be read, replaced and removed at
// once, outside the brand's save.
export function useLogo(tieneLogo: boolean, alGuardado: (negocio: Negocio) => void) {
  const [estado, setEstado] = useState<EstadoLogo>(tieneLogo ? { en: "cargando" } : { en: "sin-logo" });
  const [ocupado, setOcupado] = useState(false);
  const [mensaje, setMensaje] = useState<ResultadoDeGuardar | null>(null);

  // Read once, when the section opens: later the section's own changes set it.
  const [habiaLogo] = useState(tieneLogo);
  useEffect(() => {
    if (!habiaLogo) return;
    let vigente = true;
    obtenerLogo().then(
      (logo) => {
        if (!vigente) return;
        if (logo === null) setEstado({ en: "sin-logo" });
        else setEstado(esLogoMostrable(logo.datos) ? { en: "listo", datos: logo.datos } : { en: "no-cargo" });
      },
      () => vigente && setEstado({ en: "no-cargo" }),
    );
    return () => {
      vigente = false;
    };
  }, [habiaLogo]);

  // The business's record changed (tieneLogo); its reading is not worth an error.
  const releer = () => void obtenerNegocio().then(alGuardado, () => {});

  const operar = async (trabajo: () => Promise<void>, alFallar: string) => {
    setMensaje(null);
    setOcupado(true);
    try {
      await trabajo();
    } catch (falla) {
      setMensaje({ tono: "atencion", texto: mensajeDeError(falla, alFallar) });
    } finally {
      setOcupado(false);
    }
  };

  const elegir = (archivo: File) =>
    operar(async () => {
      const inicio = new Uint8Array(await archivo.slice(0, 16).arrayBuffer());
      const revision = revisarLogo(inicio, archivo.size);
      if ("problema" in revision) {
        setMensaje({ tono: "atencion", texto: revision.problema });
        return;
      }
      // The type comes from the bytes; the file's claimed type is not trusted.
      const base64 = (await leerComoDatos(archivo)).split(",", 2)[1] ?? "";
      await subirLogo(revision.tipo, base64);
      setEstado({ en: "listo", datos: `data:${revision.tipo};base64,${base64}` });
      setMensaje({ tono: "listo", texto: "Logo guardado. Los teléfonos lo reciben en su próximo contacto." });
      releer();
    }, "No se pudo subir el logo. Probá con otra imagen.");

  const quitar = () =>
    operar(async () => {
      await borrarLogo();
      setEstado({ en: "sin-logo" });
      setMensaje({ tono: "listo", texto: "Logo quitado. En su lugar se ve el nombre del negocio." });
      releer();
    }, "No se pudo quitar el logo. Volvé a intentar.");

  return { estado, ocupado, mensaje, elegir, quitar };
}
