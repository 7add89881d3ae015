// The credit side's views in the window: the client list and file, the
// reports, and, until their screens come, the collections and a credit.
import { FichaDeCliente } from "../creditos/clientes/FichaDeCliente";
import { ListaDeClientes } from "../creditos/clientes/ListaDeClientes";
import { PantallaReportes } from "../creditos/reportes/PantallaReportes";
import { Boton } from "../kit/Boton";
import { tienePermiso, type Sesion } from "../sesion/sesion";
import { CreditoProvisional } from "./CreditoProvisional";
import type { Vista } from "./navegacion";
import { VistaPendiente } from "./VistaPendiente";

export const VISTAS_DE_COBRO: ReadonlySet<Vista["en"]> = new Set(["cobros", "credito", "clientes", "cliente", "reportes"]);

interface Props {
  vista: Vista;
  sesion: Sesion;
  hayServidor: boolean;
  alIr: (vista: Vista) => void;
}

export function VistaDeCobro({ vista, sesion, hayServidor, alIr }: Props) {
  const nuevaVenta = (clienteId: string) => alIr({ en: "nuevo-credito", clienteId, volverA: vista });
  switch (vista.en) {
    case "clientes":
      return (
        <ListaDeClientes
          sesion={sesion}
          hayServidor={hayServidor}
          alAbrirCliente={(clienteId) => alIr({ en: "cliente", clienteId, volverA: vista })}
          alNuevaVenta={nuevaVenta}
        />
      );
    case "cliente":
      return (
        <FichaDeCliente
          key={vista.clienteId}
          sesion={sesion}
          clienteId={vista.clienteId}
          hayServidor={hayServidor}
          alVolver={() => alIr(vista.volverA ?? { en: "clientes" })}
          alAbrirCredito={(creditoId) => alIr({ en: "credito", creditoId, volverA: vista })}
          alNuevaVenta={nuevaVenta}
        />
      );
    case "reportes":
      return (
        <PantallaReportes
          sesion={sesion}
          alVolver={() => alIr({ en: "cobros" })}
          alAbrirCredito={(creditoId) => alIr({ en: "credito", creditoId, volverA: vista })}
        />
      );
    case "credito":
      return (
        <CreditoProvisional
          key={vista.creditoId}
          sesion={sesion}
          creditoId={vista.creditoId}
          hayServidor={hayServidor}
          alVolver={() => alIr(vista.volverA ?? { en: "cobros" })}
        />
      );
    default: {
      const reportes = tienePermiso(sesion, "reportes.ver") || tienePermiso(sesion, "caja.propia");
      return (
        <VistaPendiente titulo="Cobros">
          {reportes && (
            <div className="vista-pendiente-acciones">
              <Boton onClick={() => alIr({ en: "reportes" })}>
                {tienePermiso(sesion, "reportes.ver") ? "Reportes" : "Mi caja"}
              </Boton>
            </div>
          )}
        </VistaPendiente>
      );
    }
  }
}
