// The collection in progress, kept in the tab's session storage so that a
// reload in the street (bad signal, the browser dropping the page) comes back
// to the same step, with a half-typed payment and its idempotency key, or a
// payment's result with its unlock codes, for two hours after the last
// change. A collector cannot ask for another code: a reload must not lose
// the one the client's phone waits for. Storage failures are ignored: the
// view then just starts at the agenda.
import { leerAcciones } from "../peticiones/creditos/acciones";
import { esObjeto } from "../peticiones/errores";
import { leerCredito, leerPago, type Credito, type CreditoBase } from "../peticiones/creditos/registros";
import { AGENDA, type BorradorDePago, type PasoCobrador } from "./pasos";

export const CLAVE_COBRO = "morvasta.cobro-en-curso";
export const VIDA_DEL_COBRO_MS = 7_200_000;

interface CobroEnCurso {
  version: 1;
  usuarioId: string;
  negocioId: string;
  guardadoEn: number;
  montaje: string;
  paso: PasoCobrador;
}

export interface Dueno {
  usuarioId: string;
  negocioId: string;
}

// The tab's storage, or null where the browser refuses it.
export function almacenDeLaPestana(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

const BASE: readonly (keyof CreditoBase)[] = [
  "id",
  "codigo",
  "cliente",
  "articulo",
  "fechaVenta",
  "estado",
  "estadoCobro",
  "diasAtraso",
  "saldo",
  "total",
  "vencido",
  "proximoVence",
  "proximoMonto",
  "promesa",
  "equipos",
  "bloqueadoPorMora",
  "pausaBloqueoHasta",
  "saldoAFavor",
];

// The form needs the credit's figures, not its payments and instalments.
function sinDetalle(credito: Credito): Credito {
  const base: Partial<Record<keyof CreditoBase, unknown>> = {};
  for (const clave of BASE) if (credito[clave] !== undefined) base[clave] = credito[clave];
  return base as unknown as Credito;
}

export function pasoParaGuardar(paso: PasoCobrador): PasoCobrador {
  switch (paso.en) {
    case "pagado":
      return { en: "pagado", resultado: { ...paso.resultado, credito: sinDetalle(paso.resultado.credito) } };
    case "pagar":
      return { ...paso, credito: sinDetalle(paso.credito) };
    case "gestion":
      return { en: "gestion", credito: sinDetalle(paso.credito) };
    default:
      return paso;
  }
}

const textoLleno = (valor: unknown): valor is string => typeof valor === "string" && valor !== "";
const conId = (valor: unknown): valor is Record<string, unknown> & { id: string } => esObjeto(valor) && textoLleno(valor.id);

function leerBorrador(valor: unknown): BorradorDePago | undefined {
  if (!esObjeto(valor)) return undefined;
  const texto = (v: unknown) => (typeof v === "string" ? v : "");
  return { texto: texto(valor.texto), metodo: texto(valor.metodo) || "EFECTIVO", referencia: texto(valor.referencia) };
}

// A stored step as the view can use it, or null when it is not one.
function leerPasoGuardado(valor: unknown): PasoCobrador | null {
  if (!esObjeto(valor)) return null;
  switch (valor.en) {
    case "agenda":
      return AGENDA;
    case "ficha":
      return textoLleno(valor.creditoId) ? { en: "ficha", creditoId: valor.creditoId } : null;
    case "pagar": {
      if (!conId(valor.credito) || !textoLleno(valor.idempotencia)) return null;
      const paso: PasoCobrador = { en: "pagar", credito: leerCredito(valor.credito), idempotencia: valor.idempotencia };
      const borrador = leerBorrador(valor.borrador);
      return borrador === undefined ? paso : { ...paso, borrador };
    }
    case "pagado": {
      const resultado = valor.resultado;
      const pago = esObjeto(resultado) ? leerPago(resultado.pago) : null;
      if (!esObjeto(resultado) || pago === null || !conId(resultado.credito)) return null;
      return { en: "pagado", resultado: { pago, credito: leerCredito(resultado.credito), acciones: leerAcciones(resultado.acciones) } };
    }
    case "gestion":
      return conId(valor.credito) ? { en: "gestion", credito: leerCredito(valor.credito) } : null;
    default:
      return null;
  }
}

function borrar(almacen: Storage | null): void {
  try {
    almacen?.removeItem(CLAVE_COBRO);
  } catch {
    // Nothing to do: the next write or the two hours end it.
  }
}

// The stored step and mount id when they are this person's, in this business,
// from the last two hours; anything else is deleted.
export function restaurarCobro(almacen: Storage | null, dueno: Dueno, ahora: number): { paso: PasoCobrador; montaje: string } | null {
  if (almacen === null) return null;
  let texto: string | null;
  try {
    texto = almacen.getItem(CLAVE_COBRO);
  } catch {
    return null;
  }
  if (texto === null) return null;
  let guardado: unknown = null;
  try {
    guardado = JSON.parse(texto);
  } catch {
    // Malformed: deleted below like any other content that is not a step.
  }
  const paso = esCobroValido(guardado, dueno, ahora) ? leerPasoGuardado(guardado.paso) : null;
  if (paso === null) {
    borrar(almacen);
    return null;
  }
  return { paso, montaje: (guardado as { montaje: string }).montaje };
}

function esCobroValido(guardado: unknown, dueno: Dueno, ahora: number): guardado is Record<string, unknown> {
  return (
    esObjeto(guardado) &&
    guardado.version === 1 &&
    guardado.usuarioId === dueno.usuarioId &&
    guardado.negocioId === dueno.negocioId &&
    typeof guardado.guardadoEn === "number" &&
    ahora - guardado.guardadoEn >= 0 &&
    ahora - guardado.guardadoEn < VIDA_DEL_COBRO_MS &&
    textoLleno(guardado.montaje)
  );
}

// The agenda is where a visit starts, so it needs nothing stored.
export function guardarCobro(almacen: Storage | null, dueno: Dueno, montaje: string, paso: PasoCobrador, ahora: number): void {
  if (paso.en === "agenda") {
    borrar(almacen);
    return;
  }
  const cobro: CobroEnCurso = { version: 1, ...dueno, guardadoEn: ahora, montaje, paso: pasoParaGuardar(paso) };
  try {
    almacen?.setItem(CLAVE_COBRO, JSON.stringify(cobro));
  } catch {
    // A full or refused storage only loses the restore after a reload.
  }
}

export function olvidarCobro(almacen: Storage | null): void {
  borrar(almacen);
}
