// The create-business form: its values, its checks and the registration it sends.
import { esPaisConocido, perfilMonetario } from "../peticiones/paises";
import { soloDigitos } from "../peticiones/sesion/sesion";
import { errorDeClave, esCorreo } from "./validacion";

const VERSION_DE_TERMINOS = "2026-09-27";
export const LARGO_NOMBRE = 80;

export interface FormularioDeNegocio {
  negocio: string;
  pais: string;
  moneda: string;
  telefono: string;
  nombre: string;
  correo: string;
  clave: string;
  aceptaTerminos: boolean;
}

export const FORMULARIO_VACIO: FormularioDeNegocio = {
  negocio: "",
  pais: "",
  moneda: "",
  telefono: "",
  nombre: "",
  correo: "",
  clave: "",
  aceptaTerminos: false,
};

type ErroresDeNegocio = Partial<Record<keyof FormularioDeNegocio, string>>;

const largo = (texto: string) => Array.from(texto.trim()).length;

export function erroresDeNegocio(f: FormularioDeNegocio): ErroresDeNegocio {
  const e: ErroresDeNegocio = {};
  if (largo(f.negocio) < 2) e.negocio = "Escribí el nombre de tu negocio.";
  else if (largo(f.negocio) > LARGO_NOMBRE) e.negocio = `Hasta ${LARGO_NOMBRE} letras.`;
  if (!esPaisConocido(f.pais)) e.pais = "Elegí tu país.";
  if (f.telefono.trim() !== "" && soloDigitos(f.telefono).length < 7) e.telefono = "Revisá el número: le faltan dígitos.";
  if (largo(f.nombre) < 2) e.nombre = "Escribí tu nombre.";
  if (f.correo.trim() === "") e.correo = "Escribí tu correo. Ahí te llega el código para verificarlo.";
  else if (!esCorreo(f.correo)) e.correo = "Ese correo no parece completo.";
  const clave = errorDeClave(f.clave);
  if (clave !== null) e.clave = clave;
  if (!f.aceptaTerminos) e.aceptaTerminos = "Para crear el negocio hace falta aceptar los términos.";
  return e;
}

// Until a currency is chosen, the country's own.
export function monedaElegida(f: FormularioDeNegocio): string {
  if (f.moneda !== "") return f.moneda;
  return f.pais === "" ? "" : perfilMonetario(f.pais).moneda;
}

export function datosDeRegistro(f: FormularioDeNegocio): Record<string, unknown> {
  const negocio: Record<string, unknown> = { nombre: f.negocio.trim(), pais: f.pais };
  const moneda = monedaElegida(f);
  if (moneda !== "") negocio.moneda = moneda;
  if (f.telefono.trim() !== "") negocio.telefono = f.telefono.trim();
  return {
    negocio,
    dueno: { nombre: f.nombre.trim(), correo: f.correo.trim().toLowerCase(), clave: f.clave },
    aceptaTerminos: { version: VERSION_DE_TERMINOS },
  };
}
