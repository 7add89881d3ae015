import type { ConsultaAlta, Telefono } from "../../peticiones/telefonos";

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
