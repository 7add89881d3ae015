// The check of a plan (a new credit's, or a restructure's with the balance as
// the price, no down payment and today as the sale date), and the plan it gives.
import type { FormaCargo, Frecuencia } from "../../peticiones/creditos/enumeraciones";
import type { PlanDeCredito } from "../../peticiones/creditos/planes";
import { leerEntero, leerPorcentaje } from "../../peticiones/creditos/textos";
import { leerMonto } from "../../peticiones/dinero";
import { esFechaValida } from "../../peticiones/fechas";

export interface FormularioDePlan {
  numeroCuotas: string;
  frecuencia: Frecuencia;
  primerVencimiento: string;
  formaCargo: FormaCargo;
  cargo: string;
}

interface ContextoDePlan {
  clave: string;
  fechaVenta: string;
}

export type ErroresDePlan = Partial<Record<"numeroCuotas" | "primerVencimiento" | "cargo", string>>;

type Cargo = Pick<PlanDeCredito, "tasaBp" | "cargoFinanciamiento" | "montoCuota">;

function revisarCargo(
  form: FormularioDePlan,
  financiado: number | null,
  cuotas: number | null,
  clave: string,
  errores: ErroresDePlan,
): Cargo {
  switch (form.formaCargo) {
    case "monto": {
      const monto = form.cargo.trim() === "" ? 0 : leerMonto(form.cargo, clave);
      if (monto === null) errores.cargo = "Revisá el cargo: no se entiende el monto.";
      return monto === null ? {} : { cargoFinanciamiento: monto };
    }
    case "tasa": {
      const tasa = leerPorcentaje(form.cargo);
      if (tasa === null) errores.cargo = "Escribí la tasa como porcentaje, por ejemplo 5 o 1.15.";
      return tasa === null ? {} : { tasaBp: tasa };
    }
    case "cuota": {
      const cuota = leerMonto(form.cargo, clave);
      if (cuota === null || cuota <= 0) {
        errores.cargo = "Escribí cuánto paga en cada cuota.";
        return {};
      }
      if (financiado !== null && cuotas !== null && cuota * cuotas < financiado) {
        errores.cargo = "Con esa cuota no alcanza a cubrir lo financiado. Subila o agregá cuotas.";
        return {};
      }
      return { montoCuota: cuota };
    }
    default:
      return {};
  }
}

export function revisarPlan(
  precio: number | null,
  prima: number | null,
  form: FormularioDePlan,
  ctx: ContextoDePlan,
): { errores: ErroresDePlan; plan: PlanDeCredito | null } {
  const errores: ErroresDePlan = {};
  const cuotas = leerEntero(form.numeroCuotas, 1, 120);
  if (cuotas === null) errores.numeroCuotas = "Entre 1 y 120 cuotas.";
  if (!esFechaValida(form.primerVencimiento)) {
    errores.primerVencimiento = "Elegí la fecha de la primera cuota.";
  } else if (esFechaValida(ctx.fechaVenta) && form.primerVencimiento <= ctx.fechaVenta) {
    errores.primerVencimiento = "La primera cuota tiene que vencer después del día de la venta.";
  }
  const financiado = precio !== null && prima !== null ? precio - prima : null;
  const cargo = revisarCargo(form, financiado, cuotas, ctx.clave, errores);
  const sinPlan =
    Object.keys(errores).length > 0 || precio === null || prima === null || cuotas === null || !(precio > 0) || !(prima < precio);
  if (sinPlan) return { errores, plan: null };
  return {
    errores,
    plan: {
      precio,
      prima,
      numeroCuotas: cuotas,
      frecuencia: form.frecuencia,
      primerVencimiento: form.primerVencimiento,
      ...cargo,
    },
  };
}
