import { MOTIVO_YA_REGISTRADO } from "../../peticiones/altas";
import type { ConsultaAlta, Telefono } from "../../peticiones/telefonos";
import { codigoDeCredito, equipoConSerial, equiposParaReemplazo, type EquipoDeAlta } from "./reglas";

// The phone the detection dialog is about: the first on the cable (in the
// host's order) not dismissed, and either new or carrying an agent that
// never registered.
export function candidatoDeDeteccion(
  telefonos: readonly Telefono[],
  descartados: ReadonlySet<string>,
  consultas: ReadonlyMap<string, ConsultaAlta>,
): Telefono | null {
  return (
    telefonos.find(
      (t) => !descartados.has(t.serial) && (!t.yaConfigurado || consultas.get(t.serial)?.estado === "sin-registro"),
    ) ?? null
  );
}

// What the detection dialog shows about the candidate: whether it resumes a
// run, the listed device it replaces or the ones it may replace, its label.
export function detalleDeDeteccion<E extends EquipoDeAlta>(
  telefono: Telefono,
  equipos: readonly E[],
  consultas: ReadonlyMap<string, { motivo: string | null }>,
  puedeLiberar: boolean,
  enCamino: { serial: string; etiqueta: string } | null,
) {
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
