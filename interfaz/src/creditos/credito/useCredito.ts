// The credit screen's data: the credit (again on every refresh), its devices
// as the device list knows them, and its client's record.
import { useCallback, useState } from "react";
import { usarCarga } from "../../kit/usarCarga";
import { traerCliente, type Cliente } from "../../peticiones/clientes";
import { traerCredito } from "../../peticiones/creditos/llamadas";
import type { Credito, CreditoDetalle } from "../../peticiones/creditos/registros";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { listarEquipos } from "../../peticiones/equipos/llamadas";

const SIN_EQUIPOS: Equipo[] = [];

export function useCredito(creditoId: string) {
  const [vuelta, setVuelta] = useState(0);
  // The device list alone, while a phone applies an order.
  const [vueltaDeEquipos, setVueltaDeEquipos] = useState(0);
  const carga = usarCarga(() => traerCredito(creditoId), [creditoId, vuelta]);
  const credito = carga.datos;
  const ids = credito?.equipos.map((e) => e.id).join(",") ?? "";
  const equipos = usarCarga(
    () => (ids === "" ? Promise.resolve(SIN_EQUIPOS) : listarEquipos()),
    [ids, vuelta, vueltaDeEquipos],
    SIN_EQUIPOS,
  );
  const clienteId = credito?.cliente.id ?? "";
  const cliente = usarCarga<Cliente | null>(
    () => (clienteId === "" ? Promise.resolve(null) : traerCliente(clienteId).then((f) => f.cliente)),
    [clienteId],
  );
  const refrescar = () => setVuelta((v) => v + 1);
  const recargarEquipos = useCallback(() => setVueltaDeEquipos((v) => v + 1), []);
  return {
    carga,
    credito,
    equipos: equipos.datos ?? SIN_EQUIPOS,
    cliente: cliente.datos,
    refrescar,
    recargarEquipos,
    // An action's answer shows at once; the detail it lacks comes with the refresh.
    tomar: (nuevo: Credito) => {
      if (credito !== null && nuevo.id === credito.id) carga.setDatos({ ...credito, ...nuevo } as CreditoDetalle);
      refrescar();
    },
  };
}
