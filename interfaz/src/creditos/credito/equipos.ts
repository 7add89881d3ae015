// A credit's devices as the device dialogs need them: the device list's
// record, or, when the list lacks it, one made from what the credit knows.
import type { Credito, CreditoDetalle, EquipoDelCredito } from "../../peticiones/creditos/registros";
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

// The credit as its actions see it: a phone locked or ordered to be, even one
// that has not reported lately ("sin-senal"), can be unlocked and is not
// offered a lock again.
export function conBloqueosDeLaLista<C extends Credito>(credito: C, lista: readonly Equipo[]): C {
  const equipos = credito.equipos.map((e) =>
    !e.liberado && e.estado !== "restringido" && estaBloqueado(e, lista) ? { ...e, estado: "restringido" as const } : e,
  );
  return { ...credito, equipos };
}

// The credit as the device list knows its phones: a release the phone has
// applied counts as soon as the list says so. The credit's own record of it
// comes with the next answer for the credit, and until then the screen would
// offer again a release the phone already carried out.
export function conLiberacionesDeLaLista<C extends Credito>(credito: C, lista: readonly Equipo[]): C {
  const liberados = new Set(lista.filter((e) => e.liberado).map((e) => e.id));
  if (!credito.equipos.some((e) => !e.liberado && liberados.has(e.id))) return credito;
  return { ...credito, equipos: credito.equipos.map((e) => (liberados.has(e.id) ? { ...e, liberado: true } : e)) };
}

// Some phone of the credit still to apply an order (a lock, an unlock, a
// release): the screen follows it to its end.
export function ordenEnCamino(credito: Credito, lista: readonly Equipo[]): boolean {
  const ids = new Set(credito.equipos.filter((e) => !e.liberado).map((e) => e.id));
  return lista.some((e) => ids.has(e.id) && !e.liberado && (e.enTransito || e.liberacionEnCamino));
}

export function liberacionesEnCamino(lista: readonly Equipo[]): Set<string> {
  return new Set(lista.filter((e) => e.liberacionEnCamino).map((e) => e.id));
}

export const frase = (n: number) => (n === 1 ? "el equipo" : `los ${n} equipos`);
