// The lock-screen brand as its editor handles it: the form, the brand it
// sends, colour arithmetic by the web contrast rules, the checks that block
// the save, the preview's colours and the logo's own check by its bytes.
import type { MarcaDeBloqueo, TelefonoDeMarca } from "../peticiones/sesion/negocio";

export const LIMITES_MARCA = { nombreVisible: 40, numero: 24, etiqueta: 24, mensaje: 240, telefonos: 3 } as const;
const LOGO_MAXIMO = 262_144;
export const COLORES_DE_FABRICA = { colorPrimario: "#12161C", colorAcento: "#2450C8", colorFondo: "#F6F7F9" } as const;
const TARJETA_DE_FABRICA = "#E9EEF9";

export interface TelefonoDelFormulario {
  etiqueta: string;
  numero: string;
}

export interface FormularioMarca {
  nombreVisible: string;
  colorPrimario: string;
  colorAcento: string;
  colorFondo: string;
  telefonos: TelefonoDelFormulario[];
  whatsapp: string;
  mensajeBloqueo: string;
  mensajePago: string;
  mostrarMonto: boolean;
}

export const largo = (texto: string): number => Array.from(texto).length;
const primeros = (texto: string, n: number) => Array.from(texto).slice(0, n).join("");

export function normalizarColor(texto: string): string | null {
  let t = texto.trim();
  if (!t.startsWith("#")) t = `#${t}`;
  if (/^#[0-9a-f]{6}$/i.test(t)) return t.toUpperCase();
  if (/^#[0-9a-f]{3}$/i.test(t)) return `#${[...t.slice(1)].map((c) => c + c).join("")}`.toUpperCase();
  return null;
}

// An invalid colour counts as black.
function canales(color: string): [number, number, number] {
  const c = normalizarColor(color) ?? "#000000";
  return [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16)) as [number, number, number];
}

function luminancia(color: string): number {
  const [r, g, b] = canales(color).map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  }) as [number, number, number];
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contraste(a: string, b: string): number {
  const [la, lb] = [luminancia(a), luminancia(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// Cut, not rounded: 1.26 is "1,2:1", never a passing figure that is not.
export function textoContraste(razon: number): string {
  return `${(Math.floor(razon * 10) / 10).toFixed(1).replace(".", ",")}:1`;
}

export function mezclarColores(a: string, b: string, peso: number): string {
  const ca = canales(a);
  const cb = canales(b);
  const hex = ca.map((c, i) => {
    const v = Math.min(255, Math.max(0, Math.round(c * peso + cb[i]! * (1 - peso))));
    return v.toString(16).padStart(2, "0");
  });
  return `#${hex.join("")}`.toUpperCase();
}

export function telefonoValido(texto: string): boolean {
  const t = texto.trim();
  return largo(t) <= LIMITES_MARCA.numero && /^\+?\d[\d ()-]{5,22}$/.test(t);
}

export function marcaAFormulario(m: MarcaDeBloqueo): FormularioMarca {
  return {
    nombreVisible: m.nombreVisible,
    colorPrimario: m.colorPrimario.toUpperCase(),
    colorAcento: m.colorAcento.toUpperCase(),
    colorFondo: m.colorFondo.toUpperCase(),
    telefonos: m.telefonos.map((t) => ({ etiqueta: t.etiqueta ?? "", numero: t.numero })),
    whatsapp: m.whatsapp ?? "",
    mensajeBloqueo: m.mensajeBloqueo ?? "",
    mensajePago: m.mensajePago ?? "",
    mostrarMonto: m.mostrarMonto,
  };
}

// The brand as the back end receives it, members in their fixed order.
export function formularioAMarca(f: FormularioMarca, nombreNegocio: string): MarcaDeBloqueo {
  const color = (t: string) => normalizarColor(t) ?? t.trim();
  const telefonos: TelefonoDeMarca[] = f.telefonos
    .filter((t) => t.numero.trim() !== "" || t.etiqueta.trim() !== "")
    .map((t) => (t.etiqueta.trim() !== "" ? { etiqueta: t.etiqueta.trim(), numero: t.numero.trim() } : { numero: t.numero.trim() }));
  const opcional = (clave: "whatsapp" | "mensajeBloqueo" | "mensajePago") =>
    f[clave].trim() === "" ? {} : { [clave]: f[clave].trim() };
  return {
    nombreVisible: f.nombreVisible.trim() || primeros(nombreNegocio, LIMITES_MARCA.nombreVisible),
    colorPrimario: color(f.colorPrimario),
    colorAcento: color(f.colorAcento),
    colorFondo: color(f.colorFondo),
    telefonos,
    ...opcional("whatsapp"),
    ...opcional("mensajeBloqueo"),
    ...opcional("mensajePago"),
    mostrarMonto: f.mostrarMonto,
  };
}

export const mismaMarca = (a: MarcaDeBloqueo, b: MarcaDeBloqueo): boolean => JSON.stringify(a) === JSON.stringify(b);

interface ProblemaDeColor {
  bloquea: boolean;
  texto: string;
}

const COMO_ESCRIBIR_COLORES = "Escribí los colores como #RRGGBB, por ejemplo #2E3646.";

export function revisarColores(m: MarcaDeBloqueo): ProblemaDeColor[] {
  const principal = normalizarColor(m.colorPrimario);
  const fondo = normalizarColor(m.colorFondo);
  // The server refuses an accent that is not a colour too, so it is checked here.
  if (principal === null || fondo === null || normalizarColor(m.colorAcento) === null) {
    return [{ bloquea: true, texto: COMO_ESCRIBIR_COLORES }];
  }
  const razon = contraste(principal, fondo);
  if (razon < 3) {
    return [
      {
        bloquea: true,
        texto: `El color principal casi no se distingue del fondo (${textoContraste(razon)}). Los teléfonos y el título no se van a poder leer: elegí un principal más oscuro o un fondo más claro.`,
      },
    ];
  }
  const delMensaje = contraste(mezclarColores(principal, fondo, 0.8), fondo);
  if (delMensaje < 4.5) {
    return [
      {
        bloquea: false,
        texto: `Se puede guardar, pero el texto del mensaje queda tenue sobre el fondo (${textoContraste(delMensaje)}). Con el sol de frente cuesta leerlo: un principal un poco más oscuro lo arregla.`,
      },
    ];
  }
  return [];
}

export function problemasDeMarca(m: MarcaDeBloqueo): string[] {
  const L = LIMITES_MARCA;
  const problemas: string[] = [];
  if (largo(m.nombreVisible) > L.nombreVisible) problemas.push(`El nombre que se ve va hasta ${L.nombreVisible} letras.`);
  if (m.telefonos.length > L.telefonos) problemas.push(`Se muestran hasta ${L.telefonos} teléfonos.`);
  m.telefonos.forEach((t, i) => {
    const n = i + 1;
    if (t.numero.trim() === "") problemas.push(`Al teléfono ${n} le falta el número.`);
    else if (!telefonoValido(t.numero)) problemas.push(`Revisá el número del teléfono ${n}: solo dígitos, espacios o guiones.`);
    if (largo(t.etiqueta ?? "") > L.etiqueta) problemas.push(`La etiqueta del teléfono ${n} va hasta ${L.etiqueta} letras.`);
  });
  if (m.whatsapp !== undefined && m.whatsapp.trim() !== "" && !telefonoValido(m.whatsapp)) problemas.push("Revisá el número de WhatsApp.");
  if (largo(m.mensajeBloqueo ?? "") > L.mensaje) problemas.push(`El mensaje de la pantalla va hasta ${L.mensaje} letras.`);
  if (largo(m.mensajePago ?? "") > L.mensaje) problemas.push(`El mensaje de pago va hasta ${L.mensaje} letras.`);
  return problemas;
}

// The first blocking colour problem, else the first other problem.
export function bloqueoDeMarca(m: MarcaDeBloqueo): string | null {
  return revisarColores(m).find((p) => p.bloquea)?.texto ?? problemasDeMarca(m)[0] ?? null;
}

export const esDeFabrica = (m: MarcaDeBloqueo): boolean =>
  m.colorPrimario === COLORES_DE_FABRICA.colorPrimario &&
  m.colorAcento === COLORES_DE_FABRICA.colorAcento &&
  m.colorFondo === COLORES_DE_FABRICA.colorFondo;

// The preview's custom properties, each invalid colour replaced by the factory one.
export function coloresDeVista(m: MarcaDeBloqueo): Record<string, string> {
  const p = normalizarColor(m.colorPrimario) ?? COLORES_DE_FABRICA.colorPrimario;
  const a = normalizarColor(m.colorAcento) ?? COLORES_DE_FABRICA.colorAcento;
  const f = normalizarColor(m.colorFondo) ?? COLORES_DE_FABRICA.colorFondo;
  const mezcla = (w: number) => mezclarColores(p, f, w);
  const deFabrica = p === COLORES_DE_FABRICA.colorPrimario && f === COLORES_DE_FABRICA.colorFondo;
  return {
    "--vp-fondo": f,
    "--vp-titulo": p,
    "--vp-cuerpo": mezcla(0.8),
    "--vp-rotulo": mezcla(0.74),
    "--vp-pie": mezcla(0.62),
    "--vp-acento": a,
    "--vp-tarjeta": deFabrica ? TARJETA_DE_FABRICA : mezcla(0.07),
    "--vp-boton": luminancia(f) > 0.4 ? "#FFFFFF" : mezcla(0.12),
    "--vp-borde-boton": mezcla(0.14),
  };
}

type RevisionDeLogo = { tipo: "image/png" | "image/jpeg" | "image/webp" } | { problema: string };

// By the file's first bytes, never by the type its name or the system claims.
export function revisarLogo(inicio: Uint8Array, tamano: number): RevisionDeLogo {
  const empieza = (firma: number[], desde = 0) => firma.every((b, i) => inicio[desde + i] === b);
  const ascii = (texto: string) => [...texto].map((c) => c.charCodeAt(0));
  let tipo: "image/png" | "image/jpeg" | "image/webp" | null = null;
  if (empieza([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) tipo = "image/png";
  else if (empieza([0xff, 0xd8, 0xff])) tipo = "image/jpeg";
  else if (empieza(ascii("RIFF")) && empieza(ascii("WEBP"), 8)) tipo = "image/webp";
  if (tipo === null) return { problema: "El logo tiene que ser una imagen PNG, JPG o WebP." };
  if (tamano > LOGO_MAXIMO) {
    return {
      problema: `El logo pesa ${Math.ceil(tamano / 1024)} KB y el máximo es ${LOGO_MAXIMO / 1024} KB. Exportalo más chico o en PNG.`,
    };
  }
  return { tipo };
}

// Only an image address of the three kinds is shown; anything else counts as unreadable.
export const esLogoMostrable = (datos: string): boolean => /^data:image\/(png|jpeg|webp);base64,[A-Za-z0-9+/=]+$/.test(datos);
