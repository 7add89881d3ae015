// The program's own host commands (window, links, cable log, version, Google)
// and what a plain browser does instead.
import { esEscritorio, llamarHost, operarVentana } from "./host";
import { objeto, texto } from "./lectura";

export interface VersionPrograma {
  version: string;
  build: string;
  instalacion: string;
  so: string;
}

// idToken: Google's signed proof of the account, which the back end checks.
interface CuentaGoogle {
  numero: string;
  correo: string;
  idToken: string;
}

export const minimizarVentana = () => operarVentana("minimizar");
export const alternarMaximizado = () => operarVentana("alternarMaximizado");
export const cerrarVentana = () => operarVentana("cerrar");

export async function abrirEnlace(url: string): Promise<void> {
  if (esEscritorio()) {
    await llamarHost("abrir_enlace", { url });
    return;
  }
  window.open(url, "_blank", "noopener,noreferrer");
}

export async function rutaBitacora(): Promise<string> {
  return esEscritorio() ? llamarHost<string>("ruta_bitacora") : "";
}

export async function abrirBitacora(): Promise<void> {
  if (esEscritorio()) await llamarHost("abrir_bitacora");
}

export async function versionDelPrograma(): Promise<VersionPrograma> {
  if (esEscritorio()) return llamarHost<VersionPrograma>("version_del_programa");
  return { version: "dev", build: "navegador", instalacion: "sin-identificar", so: navigator.userAgent };
}

export async function conectarCuentaGoogle(): Promise<CuentaGoogle> {
  if (!esEscritorio()) throw "Conectar la cuenta solo funciona en la aplicación instalada.";
  const r = objeto(await llamarHost<unknown>("conectar_cuenta_google"));
  return { numero: texto(r.numero), correo: texto(r.correo), idToken: texto(r.idToken) };
}
