// A credit's devices as the device dialogs need them: the device list's
// record, or, when the list lacks it, one made from what the credit knows.
import type { CreditoDetalle, EquipoDelCredito } from "../../peticiones/creditos/registros";
import { leerEquipo, type Equipo } from "../../peticiones/equipos/equipo";

export function equipoParaDialogo(e: EquipoDelCredito, credito: CreditoDetalle, lista: readonly Equipo[]): Equipo {
  const conocido = lista.find((x) => x.id === e.id);
  if (conocido !== undefined) return conocido;
  const bloqueado = e.estado === "restringido";
  return {
    ...leerEquipo({}),
    id: e.id,
    nombre: e.nombre,
    nombrePropio: true,
    modelo: "",
    estado: e.estado,
    estadoDeseado: bloqueado ? "restringido" : "activo",
    estadoReportado: bloqueado ? "restringido" : "activo",
    esDeviceOwner: true,
    liberado: e.liberado,
    credito: {
      id: credito.id,
      codigo: credito.codigo,
      clienteNombre: credito.cliente.nombre,
      estadoCobro: credito.estadoCobro,
      diasAtraso: credito.diasAtraso,
      vencido: credito.vencido,
    },
  };
}

// Locked on the phone, or ordered to be.
export function estaBloqueado(e: EquipoDelCredito, lista: readonly Equipo[]): boolean {
  const conocido = lista.find((x) => x.id === e.id);
  return e.estado === "restringido" || conocido?.estadoDeseado === "restringido";
}

export function liberacionesEnCamino(lista: readonly Equipo[]): Set<string> {
  return new Set(lista.filter((e) => e.liberacionEnCamino).map((e) => e.id));
}

export const frase = (n: number) => (n === 1 ? "el equipo" : `los ${n} equipos`);
