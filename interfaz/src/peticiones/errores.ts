// The interface's one error type, how any failure becomes one, and the
// broadcast that lets the root gate react to a lost session or a required update.

type TipoError = "sin-conexion" | "sesion" | "actualizar" | "rechazado" | "servidor";

// The host's code for a command that finds no saved session; its text is
// MENSAJES.sesion (the drift check holds both to the host's).
const CODIGO_SIN_SESION = "sin_sesion";

const MENSAJES: Record<TipoError, string> = {
  "sin-conexion": "No hay conexión con el servidor. Revisá el internet de esta computadora y volvé a intentar.",
  sesion: "Tu sesión se cerró. Entrá de nuevo para seguir.",
  actualizar: "Hay una versión nueva de Morvasta. Descargala para seguir trabajando.",
  rechazado: "No se pudo hacer. Revisá los datos y volvé a intentar.",
  servidor: "El servidor tuvo un problema. Volvé a intentar en un momento.",
};

export const MENSAJE_TIEMPO_AGOTADO =
  "El servidor tardó demasiado en contestar. Puede que lo haya hecho igual: revisá antes de volver a intentar.";

type Detalle = Record<string, unknown>;

interface DatosErrorApi {
  tipo: TipoError;
  codigo?: string;
  mensaje?: string;
  estadoHttp?: number | null;
  detalle?: Detalle;
}

export class ErrorApi extends Error {
  override readonly name = "ErrorApi";
  readonly tipo: TipoError;
  readonly codigo: string;
  readonly mensaje: string;
  readonly estadoHttp: number | null;
  readonly detalle: Detalle;

  constructor({ tipo, codigo = "", mensaje, estadoHttp = null, detalle = {} }: DatosErrorApi) {
    const texto = mensaje?.trim() || MENSAJES[tipo];
    super(texto);
    this.tipo = tipo;
    this.codigo = codigo;
    this.mensaje = texto;
    this.estadoHttp = estadoHttp;
    this.detalle = detalle;
  }
}

export function esObjeto(valor: unknown): valor is Record<string, unknown> {
  return typeof valor === "object" && valor !== null && !Array.isArray(valor);
}

const texto = (valor: unknown): string | undefined => (typeof valor === "string" ? valor : undefined);

export function errorDeRespuesta(estado: number, cuerpo: string): ErrorApi {
  let detalle: Detalle = {};
  if (cuerpo.trim() !== "") {
    try {
      const leido: unknown = JSON.parse(cuerpo);
      if (esObjeto(leido)) detalle = leido;
    } catch {
      // A body that is not JSON (a proxy's HTML page) carries no detail.
    }
  }
  const codigo = texto(detalle.error) ?? "";
  let tipo: TipoError;
  if (estado === 401 && codigo !== "credenciales") tipo = "sesion";
  else if (estado === 426) tipo = "actualizar";
  else if (estado >= 400 && estado <= 499) tipo = "rechazado";
  else tipo = "servidor";
  return new ErrorApi({ tipo, codigo, mensaje: texto(detalle.mensaje), estadoHttp: estado, detalle });
}

const SIN_SESION = /sin[-_ ]sesi[oó]n/i;

export function aErrorApi(valor: unknown): ErrorApi {
  if (valor instanceof ErrorApi) return valor;
  if (typeof valor === "string") {
    const recortado = valor.trim();
    if (recortado.startsWith("{")) {
      try {
        return aErrorApi(JSON.parse(recortado));
      } catch {
        // Not JSON after all: judged as plain text below.
      }
    }
    return new ErrorApi({ tipo: SIN_SESION.test(recortado) ? "sesion" : "sin-conexion" });
  }
  if (esObjeto(valor)) {
    if (typeof valor.estado === "number") {
      const cuerpo = valor.cuerpo;
      const textoCuerpo = typeof cuerpo === "string" ? cuerpo : cuerpo === undefined ? "{}" : JSON.stringify(cuerpo);
      return errorDeRespuesta(valor.estado, textoCuerpo);
    }
    if (typeof valor.error === "string") {
      return new ErrorApi({
        tipo: valor.error === CODIGO_SIN_SESION ? "sesion" : "rechazado",
        codigo: valor.error,
        mensaje: texto(valor.mensaje),
        detalle: valor,
      });
    }
  }
  return new ErrorApi({ tipo: "sin-conexion" });
}

type SenalDeError = "sesion-vencida" | "actualizar";
export type OyenteDeError = (senal: SenalDeError, error: ErrorApi) => void;

const oyentes = new Set<{ oyente: OyenteDeError }>();

function senalDe(error: ErrorApi): SenalDeError | null {
  if (error.tipo === "sesion") return "sesion-vencida";
  if (error.tipo === "actualizar") return "actualizar";
  return null;
}

export function avisarError(error: ErrorApi): void {
  const senal = senalDe(error);
  if (senal === null) return;
  for (const { oyente } of [...oyentes]) {
    try {
      oyente(senal, error);
    } catch {
      // One broken listener must not keep the others from hearing.
    }
  }
}

export function escucharAvisosDeError(oyente: OyenteDeError): () => void {
  const entrada = { oyente };
  oyentes.add(entrada);
  return () => {
    oyentes.delete(entrada);
  };
}

export function esTiempoAgotado(valor: unknown): boolean {
  return valor instanceof ErrorApi && valor.codigo === "tiempo_agotado";
}

export function mensajeDeError(valor: unknown, alternativa = "No se pudo completar. Volvé a intentar en un momento."): string {
  return valor instanceof ErrorApi ? valor.mensaje : alternativa;
}
