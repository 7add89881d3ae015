// What a settlement quote and the device actions after a money movement mean
// for the user: the settlement's mode, the codes to dictate and the notices.
import { formatearCodigo, type AccionesDelCobro, type CodigoDesbloqueo } from "../../peticiones/creditos/acciones";
import type { Liquidacion } from "../../peticiones/creditos/planes";

type ModoDeLiquidacion = "cobrar" | "sin-cobrar" | "nada";

export function modoDeLiquidacion(liquidacion: Liquidacion | null | undefined): ModoDeLiquidacion {
  if (liquidacion === null || liquidacion === undefined) return "nada";
  if (liquidacion.montoParaLiquidar > 0) return "cobrar";
  if (liquidacion.cargoNoDevengado > 0) return "sin-cobrar";
  return "nada";
}

// One code for the whole credit carries no device; otherwise one per device.
export function codigosDeDesbloqueo(acciones: AccionesDelCobro): CodigoDesbloqueo[] {
  const { desbloqueo } = acciones;
  if (desbloqueo === null) return [];
  if (desbloqueo.codigo !== null) {
    const formateado = desbloqueo.formateado ?? formatearCodigo(desbloqueo.codigo);
    return [{ deviceId: "", equipo: "", codigo: desbloqueo.codigo, formateado }];
  }
  return desbloqueo.codigos;
}

type TonoDeAviso = "bien" | "atencion" | "info";

interface AvisoDeAccion {
  texto: string;
  tono: TonoDeAviso;
}

export function avisosDeAcciones(acciones: AccionesDelCobro): AvisoDeAccion[] {
  const avisos: AvisoDeAccion[] = [];
  if (acciones.desbloqueo !== null) {
    const codigos = codigosDeDesbloqueo(acciones).length;
    const texto =
      codigos > 1
        ? "Los equipos se desbloquean solos en unos segundos si tienen internet. Si alguno no tiene, dictale el código de ESE teléfono: el de uno no sirve en otro."
        : codigos === 1
          ? "El equipo se desbloquea solo en unos segundos si tiene internet. Si no tiene, dictale este código."
          : "El equipo se desbloquea solo en unos segundos.";
    avisos.push({ texto, tono: "bien" });
  }
  if (acciones.bloqueo !== null) {
    avisos.push({ texto: "El crédito volvió a quedar en mora y el equipo se volvió a bloquear.", tono: "atencion" });
  }
  if (acciones.sugerirBloquear) {
    avisos.push({ texto: "El crédito volvió a quedar en mora. Si corresponde, podés bloquear el equipo.", tono: "atencion" });
  }
  if (acciones.sugerirDesbloquear) {
    avisos.push({ texto: "El equipo sigue bloqueado, pero no por mora. Si ya corresponde, desbloquealo.", tono: "info" });
  }
  if (acciones.sugerirLiberar) {
    avisos.push({ texto: "Terminó de pagar. Cuando quieras, liberá el equipo: el teléfono pasa a ser suyo.", tono: "bien" });
  }
  return avisos;
}
