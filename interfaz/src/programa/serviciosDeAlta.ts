// The device calls an enrolment makes, over the window's device list.
// TODO(#22): the device list's own reader and calls take this file's place.
import { pedirApi } from "../peticiones/api";
import { objeto, texto } from "../peticiones/lectura";
import { segmento } from "../peticiones/rutas";
import type { ServiciosDeEquipos } from "../telefonos/alta/correrAlta";
import type { EquipoDeAlta } from "../telefonos/alta/reglas";

export function leerEquipoDeAlta(item: unknown): EquipoDeAlta {
  const v = objeto(item);
  const id = texto(v.id);
  const propio = texto(v.nombre) || texto(v.etiqueta);
  const serial = typeof v.serial === "string" ? v.serial : null;
  const modelo = [texto(v.manufacturer), texto(v.model)].filter((t) => t !== "").join(" ");
  return {
    id,
    serial,
    nombre: propio || serial || id.slice(-6),
    nombrePropio: propio !== "",
    modelo: modelo || "Equipo sin identificar",
    liberado: typeof v.releasedAt === "string" && v.releasedAt !== "",
    credito: typeof v.credito === "object" && v.credito !== null ? (v.credito as { codigo?: unknown }) : null,
  };
}

async function listarEquipos(): Promise<EquipoDeAlta[]> {
  const r = await pedirApi("/api/devices");
  const items = Array.isArray(r) ? r : Array.isArray(objeto(r).devices) ? (objeto(r).devices as unknown[]) : [];
  return items.map(leerEquipoDeAlta);
}

export const serviciosDeAlta: ServiciosDeEquipos<EquipoDeAlta> = {
  listarEquipos,
  renombrarEquipo: (id, etiqueta) => pedirApi(`/api/devices/${segmento(id)}/etiqueta`, "PATCH", { etiqueta }),
  async leerAjustesDeRescate() {
    const r = objeto(await pedirApi("/api/negocio/ajustes"));
    const cuentas = Array.isArray(r.cuentasRescate) ? r.cuentasRescate.map(objeto) : [];
    return { cuentasRescate: cuentas.map((c) => ({ numero: texto(c.numero) })) };
  },
  ponerMuro: (id, numeros) =>
    pedirApi(`/api/devices/${segmento(id)}/commands`, "POST", {
      type: "FRP_SET",
      reason: "muro de cuenta al dar de alta",
      payload: { accountIds: numeros },
    }),
};
