// The business's logo as the back end keeps it.
import { pedirApi } from "./api";
import { ErrorApi, esObjeto } from "./errores";

interface LogoDelNegocio {
  tipo?: string;
  // A data address, shown as it comes.
  datos: string;
}

// A 404 means the business has no logo; any other failure is passed on.
export async function obtenerLogo(): Promise<LogoDelNegocio | null> {
  try {
    const respuesta = await pedirApi("/api/negocio/logo");
    if (esObjeto(respuesta) && typeof respuesta.datos === "string") {
      return { tipo: typeof respuesta.tipo === "string" ? respuesta.tipo : undefined, datos: respuesta.datos };
    }
    throw new ErrorApi({ tipo: "servidor" });
  } catch (falla) {
    if (falla instanceof ErrorApi && falla.estadoHttp === 404) return null;
    throw falla;
  }
}
