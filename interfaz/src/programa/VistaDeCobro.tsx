// The credit side's views in the window: the collections dashboard, a
// credit, a new credit, the portfolio import, the client list and file, and
// the reports.
import { FichaDeCliente } from "../creditos/clientes/FichaDeCliente";
import { PantallaCobros } from "../creditos/cobros/PantallaCobros";
import { PantallaCredito } from "../creditos/credito/PantallaCredito";
import { FormularioNuevoCredito } from "../creditos/nuevo/FormularioNuevoCredito";
import { PantallaImportar } from "../creditos/importar/PantallaImportar";
import { hoyDe } from "../creditos/sesionDeCobro";
import { ListaDeClientes } from "../creditos/clientes/ListaDeClientes";
import { PantallaReportes } from "../creditos/reportes/PantallaReportes";
import type { Sesion } from "../peticiones/sesion/sesion";
import { DialogoDeEquipoDelCredito } from "./DialogoDeEquipoDelCredito";
import type { Vista } from "./navegacion";

export const VISTAS_DE_COBRO: ReadonlySet<Vista["en"]> = new Set(["cobros", "credito", "nuevo-credito", "importar", "clientes", "cliente", "reportes"]);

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
    case "nuevo-credito":
      return (
        <FormularioNuevoCredito
          sesion={sesion}
          clienteId={vista.clienteId}
          alCancelar={() => alIr(vista.volverA ?? { en: "cobros" })}
          alCreado={(credito) => alIr({ en: "credito", creditoId: credito.id, volverA: { en: "cobros" } })}
        />
      );
    case "importar":
      return <PantallaImportar sesion={sesion} alVolver={() => alIr({ en: "cobros" })} alTerminar={() => alIr({ en: "cobros" })} />;
    case "credito":
      return (
        <PantallaCredito
          key={vista.creditoId}
          sesion={sesion}
          creditoId={vista.creditoId}
          hayServidor={hayServidor}
          alVolver={() => alIr(vista.volverA ?? { en: "cobros" })}
          alAbrirCliente={(clienteId) => alIr({ en: "cliente", clienteId, volverA: vista })}
          alAbrirCredito={(creditoId) => alIr({ en: "credito", creditoId, volverA: vista.volverA })}
          alVerEquipos={() => alIr({ en: "tablero" })}
          dialogoDeEquipo={(pedido, alCerrar, alOrden) => (
            <DialogoDeEquipoDelCredito pedido={pedido} hoy={hoyDe(sesion)} alCerrar={alCerrar} alOrden={alOrden} />
          )}
        />
      );
    default:
      return (
        <PantallaCobros
          sesion={sesion}
          hayServidor={hayServidor}
          alAbrirCredito={(creditoId) => alIr({ en: "credito", creditoId, volverA: vista })}
          alAbrirCliente={(clienteId) => alIr({ en: "cliente", clienteId, volverA: vista })}
          alNuevaVenta={() => alIr({ en: "nuevo-credito", volverA: vista })}
          alImportar={() => alIr({ en: "importar" })}
          alReportes={() => alIr({ en: "reportes" })}
        />
      );
  }
}
