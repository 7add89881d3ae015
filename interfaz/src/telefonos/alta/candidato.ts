import { MOTIVO_YA_REGISTRADO } from "../../peticiones/altas";
import type { ConsultaAlta, Telefono } from "../../peticiones/telefonos";
import { codigoDeCredito, equipoConSerial, equipoDelNegocio, equiposParaReemplazo, type EquipoDeAlta } from "./reglas";

// The phone the detection dialog is about: the first on the cable (in the
// host's order) not dismissed, and either new, or carrying an agent that
// never registered, or one of this business's devices still under the
// battery optimisation (what its row tells the operator to bring in for).
export function candidatoDeDeteccion<E extends EquipoDeAlta>(
  telefonos: readonly Telefono[],
  descartados: ReadonlySet<string>,
  consultas: ReadonlyMap<string, ConsultaAlta>,
  equipos: readonly E[],
): Telefono | null {
  const pendiente = (t: Telefono) =>
    !t.yaConfigurado ||
    consultas.get(t.serial)?.estado === "sin-registro" ||
    equipoDelNegocio(t, consultas.get(t.serial), equipos)?.faltaExencionDeAhorro === true;
  return telefonos.find((t) => !descartados.has(t.serial) && pendiente(t)) ?? null;
}

// What the detection dialog shows about the candidate: whether it resumes a
// run or completes a listed device, the listed device it replaces or the
// ones it may replace, its label.
export function detalleDeDeteccion<E extends EquipoDeAlta>(
  telefono: Telefono,
  equipos: readonly E[],
  consultas: ReadonlyMap<string, ConsultaAlta>,
  puedeLiberar: boolean,
  enCamino: { serial: string; etiqueta: string } | null,
) {
  // The same device as listed: nothing is replaced, its name is known.
  const delNegocio = equipoDelNegocio(telefono, consultas.get(telefono.serial), equipos);
  if (delNegocio !== null)
    return { telefono, modo: "completar" as const, reemplaza: null, elegirReemplazo: null, etiquetaInicial: delNegocio.nombre };
  const modo = telefono.yaConfigurado ? ("retomar" as const) : ("nuevo" as const);
  const listado = equipoConSerial(equipos, telefono.serial);
  const reemplaza = listado !== null ? { nombre: listado.nombre, codigo: codigoDeCredito(listado), puede: puedeLiberar } : null;
  const elegirReemplazo =
    listado === null && consultas.get(telefono.serial)?.motivo === MOTIVO_YA_REGISTRADO
      ? { equipos: equiposParaReemplazo(equipos), puede: puedeLiberar }
      : null;
  const etiquetaInicial = modo === "retomar" && enCamino?.serial === telefono.serial ? enCamino.etiqueta : "";
  return { telefono, modo, reemplaza, elegirReemplazo, etiquetaInicial };
}
