import { Avatar } from "../../kit/Avatar";
import { ChipDeCobro } from "../piezas/ChipDeCobro";
import { formatearMonto } from "../../peticiones/dinero";
import { LineaDeEquipo } from "../piezas/LineaDeEquipo";
import type { ColumnaDeDatos } from "../piezas/TablaDeDatos";
import { proximaCuota, textoDeMotivo, type FilaDeCobro } from "./agenda";
import { AccionesDeFila, type OpcionesDeFila } from "./AccionesDeFila";

interface Opciones extends OpcionesDeFila {
  hoy: string;
  clave: string;
  puedeLiberar: boolean;
}

export function columnasDeCobros(o: Opciones): ColumnaDeDatos<FilaDeCobro>[] {
  const dinero = (monto: number) => formatearMonto(monto, o.clave);
  return [
    {
      clave: "cliente",
      titulo: "Cliente",
      ancho: "minmax(190px, 1.5fr)",
      anchoAngosto: "minmax(136px, 1.4fr)",
      clase: "col-cliente",
      hueso: "identidad",
      celda: ({ credito }) => (
        <div className="cobro-identidad">
          <Avatar nombre={credito.cliente.nombre} />
          <div>
            <div className="cobro-cliente">{credito.cliente.nombre}</div>
            <div className="cobro-dato">{`${credito.codigo} · ${credito.articulo}`}</div>
          </div>
        </div>
      ),
    },
    {
      clave: "vence",
      titulo: "Próxima cuota",
      ancho: "minmax(150px, 1.1fr)",
      anchoAngosto: "minmax(112px, 1fr)",
      hueso: "texto",
      celda: ({ credito, motivo }) => {
        const proxima = proximaCuota(credito, o.hoy, o.clave);
        const razon = textoDeMotivo(motivo, o.puedeLiberar);
        return (
          <div>
            <div className={proxima.urgente ? "cobro-vence urgente" : "cobro-vence"}>{proxima.texto}</div>
            {proxima.detalle !== null && <div className="cobro-dato">{proxima.detalle}</div>}
            {razon !== null && <div className="motivo-hoy">{razon}</div>}
          </div>
        );
      },
    },
    {
      clave: "saldo",
      titulo: "Saldo",
      ancho: "minmax(96px, 130px)",
      anchoAngosto: "minmax(84px, 110px)",
      clase: "col-monto",
      hueso: "texto",
      celda: ({ credito }) => (
        <div>
          <div className="cobro-saldo">{dinero(credito.saldo)}</div>
          <div className="cobro-dato">{`de ${dinero(credito.total)}`}</div>
        </div>
      ),
    },
    {
      clave: "estado",
      titulo: "Estado",
      ancho: "minmax(150px, 180px)",
      anchoAngosto: "minmax(118px, 150px)",
      hueso: "chip",
      celda: ({ credito }) => (
        <div className="cobro-estado">
          <ChipDeCobro estado={credito.estadoCobro} diasAtraso={credito.diasAtraso} />
          <LineaDeEquipo equipos={credito.equipos} />
        </div>
      ),
    },
    {
      clave: "acciones",
      titulo: "",
      ancho: "minmax(186px, auto)",
      anchoAngosto: "minmax(150px, auto)",
      clase: "col-acciones",
      hueso: "boton",
      celda: ({ credito }) => <AccionesDeFila credito={credito} {...o} />,
    },
  ];
}
