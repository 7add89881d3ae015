// The new-credit form's state and its checks: the sale and plan (which the
// preview simulates), and the whole form (which makes the request).
import type { CuerpoNuevoCredito } from "../../peticiones/creditos/llamadas";
import type { MetodoDePago } from "../../peticiones/creditos/enumeraciones";
import type { PlanDeCredito } from "../../peticiones/creditos/planes";
import { leerEntero, leerPorcentaje, siguienteVencimiento, textoPorcentaje } from "../../peticiones/creditos/textos";
import { formatearMonto, leerMonto, montoParaCampo } from "../../peticiones/dinero";
import { esFechaValida, sumarDias } from "../../peticiones/fechas";
import { revisarPlan, type ErroresDePlan, type FormularioDePlan } from "../reglas/plan";

export type TipoDeRecargo = "NINGUNO" | "FIJO" | "PORCENTAJE";

export interface FormularioDeVenta extends FormularioDePlan {
  clienteId: string | null;
  articulo: string;
  precio: string;
  prima: string;
  primaMetodo: MetodoDePago;
  fechaVenta: string;
  diasGracia: string;
  moraTipo: TipoDeRecargo;
  moraValor: string;
  bloqueoAutomatico: boolean;
  deviceIds: string[];
  notas: string;
  migracion: boolean;
  fechaCorte: string;
  pagadoAntes: string;
}

type CampoDeVenta =
  | keyof ErroresDePlan
  | "clienteId"
  | "articulo"
  | "precio"
  | "prima"
  | "fechaVenta"
  | "diasGracia"
  | "moraValor"
  | "migracion"
  | "fechaCorte"
  | "pagadoAntes"
  | "notas";
export type ErroresDeVenta = Partial<Record<CampoDeVenta, string>>;

interface PoliticaDeLaVenta {
  diasGracia?: number;
  mora?: { tipo: string; valor: number };
  bloqueoAutomatico?: { activo: boolean };
}

// The form as it opens: the late-fee terms are the business's policy's.
export function ventaInicial(hoy: string, clave: string, politica: PoliticaDeLaVenta, clienteId: string | null, deviceIds: string[]): FormularioDeVenta {
  const mora = politica.mora;
  const tipo: TipoDeRecargo = mora?.tipo === "FIJO" || mora?.tipo === "PORCENTAJE" ? mora.tipo : "NINGUNO";
  const valor =
    mora === undefined || tipo === "NINGUNO" ? "" : tipo === "FIJO" ? montoParaCampo(mora.valor, clave) : textoPorcentaje(mora.valor).replace(" %", "");
  return {
    clienteId,
    articulo: "",
    precio: "",
    prima: "",
    primaMetodo: "EFECTIVO",
    fechaVenta: hoy,
    numeroCuotas: "",
    frecuencia: "SEMANAL",
    primerVencimiento: siguienteVencimiento(hoy, "SEMANAL"),
    formaCargo: "ninguno",
    cargo: "",
    diasGracia: String(politica.diasGracia ?? 2),
    moraTipo: tipo,
    moraValor: valor,
    bloqueoAutomatico: politica.bloqueoAutomatico?.activo ?? false,
    deviceIds,
    notas: "",
    migracion: false,
    fechaCorte: hoy,
    pagadoAntes: "",
  };
}

// Price, down payment and plan: there is a plan only when none of them has an error.
export function revisarVenta(form: FormularioDeVenta, clave: string): { errores: ErroresDeVenta; plan: PlanDeCredito | null } {
  const errores: ErroresDeVenta = {};
  const precio = leerMonto(form.precio, clave);
  if (precio === null || precio <= 0) errores.precio = "Escribí el precio de venta.";
  const prima = form.prima.trim() === "" ? 0 : leerMonto(form.prima, clave);
  if (prima === null) errores.prima = "Revisá la prima: no se entiende el monto.";
  else if (precio !== null && precio > 0 && prima >= precio) {
    errores.prima = "La prima tiene que ser menor que el precio. Si paga todo, es una venta de contado.";
  }
  const plan = revisarPlan(precio, prima, form, { clave, fechaVenta: form.fechaVenta });
  Object.assign(errores, plan.errores);
  return { errores, plan: Object.keys(errores).length === 0 ? plan.plan : null };
}

interface ContextoDeVenta {
  clave: string;
  hoy: string;
  puedeEditarCreditos: boolean;
}

function revisarRecargo(form: FormularioDeVenta, clave: string, errores: ErroresDeVenta): number {
  if (form.moraTipo === "FIJO") {
    const monto = leerMonto(form.moraValor, clave);
    if (monto === null || monto <= 0) errores.moraValor = "Escribí el monto del recargo.";
    return monto ?? 0;
  }
  if (form.moraTipo === "PORCENTAJE") {
    const bp = leerPorcentaje(form.moraValor);
    if (bp === null || bp <= 0) errores.moraValor = "Escribí el porcentaje del recargo, por ejemplo 5.";
    else if (bp > 10000) errores.moraValor = "Hasta 100 %.";
    return bp ?? 0;
  }
  return 0;
}

function revisarMigracion(form: FormularioDeVenta, plan: PlanDeCredito | null, ctx: ContextoDeVenta, errores: ErroresDeVenta) {
  if (!form.migracion) return undefined;
  if (!ctx.puedeEditarCreditos) {
    errores.migracion = "Pasar un crédito que ya existía lo hace un administrador.";
    return undefined;
  }
  if (!esFechaValida(form.fechaCorte) || form.fechaCorte > ctx.hoy) errores.fechaCorte = "Elegí hasta qué día están anotados los pagos.";
  else if (esFechaValida(form.fechaVenta) && form.fechaCorte < form.fechaVenta) errores.fechaCorte = "No puede ser antes de la venta.";
  const pagado = form.pagadoAntes.trim() === "" ? null : leerMonto(form.pagadoAntes, ctx.clave);
  if (pagado === null) {
    errores.pagadoAntes = "Escribí cuánto había pagado hasta esa fecha (0 si nada).";
    return undefined;
  }
  if (plan !== null && plan.montoCuota === undefined && plan.tasaBp === undefined) {
    const total = plan.precio - plan.prima + (plan.cargoFinanciamiento ?? 0);
    if (pagado > total) errores.pagadoAntes = `Es más que el total del crédito (${formatearMonto(total, ctx.clave)}).`;
  }
  return { fechaCorte: form.fechaCorte, pagadoAntes: pagado };
}

export function revisarNuevoCredito(form: FormularioDeVenta, ctx: ContextoDeVenta): { errores: ErroresDeVenta; cuerpo: CuerpoNuevoCredito | null } {
  const { errores, plan } = revisarVenta(form, ctx.clave);
  if (form.clienteId === null) errores.clienteId = "Elegí el cliente o creá uno nuevo.";
  const articulo = form.articulo.trim();
  if (articulo === "") errores.articulo = "Escribí qué se vendió, por ejemplo el modelo del teléfono.";
  else if (articulo.length > 120) errores.articulo = "Hasta 120 letras.";
  if (!esFechaValida(form.fechaVenta)) errores.fechaVenta = "Elegí la fecha de la venta.";
  else if (form.fechaVenta > ctx.hoy) errores.fechaVenta = "La venta no puede ser en una fecha que todavía no llegó.";
  else if (!ctx.puedeEditarCreditos && form.fechaVenta < sumarDias(ctx.hoy, -3)) {
    errores.fechaVenta = "Podés registrar ventas de hasta tres días atrás. Para una más vieja pedile a un administrador.";
  }
  const diasGracia = leerEntero(form.diasGracia, 0, 30);
  if (diasGracia === null) errores.diasGracia = "Entre 0 y 30 días.";
  const valor = revisarRecargo(form, ctx.clave, errores);
  const migracion = revisarMigracion(form, plan, ctx, errores);
  const notas = form.notas.trim();
  if (notas.length > 500) errores.notas = "Hasta 500 letras.";
  if (Object.keys(errores).length > 0 || plan === null || form.clienteId === null || diasGracia === null) return { errores, cuerpo: null };
  return {
    errores,
    cuerpo: {
      ...plan,
      clienteId: form.clienteId,
      articulo,
      fechaVenta: form.fechaVenta,
      primaMetodo: form.primaMetodo,
      diasGracia,
      mora: { tipo: form.moraTipo, valor: form.moraTipo === "NINGUNO" ? 0 : valor },
      bloqueoAutomatico: form.bloqueoAutomatico,
      ...(form.deviceIds.length > 0 ? { deviceIds: [...form.deviceIds] } : {}),
      ...(notas !== "" ? { notas } : {}),
      ...(migracion !== undefined ? { migracion } : {}),
    },
  };
}
