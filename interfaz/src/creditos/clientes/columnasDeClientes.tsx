import { Avatar } from "../../kit/Avatar";
import { Boton } from "../../kit/Boton";
import type { Cliente } from "../../peticiones/clientes";
import { formatearFecha } from "../../peticiones/fechas";
import type { ColumnaDeDatos } from "../piezas/TablaDeDatos";

interface Opciones {
  zona: string;
  // With the permission to sell on credit: the sale button, off while offline.
  nuevaVenta: { hayServidor: boolean; alPulsar: (cliente: Cliente) => void } | null;
}

export function columnasDeClientes({ zona, nuevaVenta }: Opciones): ColumnaDeDatos<Cliente>[] {
  const columnas: ColumnaDeDatos<Cliente>[] = [
    {
      clave: "cliente",
      titulo: "Cliente",
      ancho: "minmax(220px, 2fr)",
      anchoAngosto: "minmax(150px, 2fr)",
      clase: "col-cliente",
      hueso: "identidad",
      celda: (c) => (
        <div className="cliente-identidad">
          <Avatar nombre={c.nombre} />
          <div>
            <div className="cliente-nombre">{c.nombre}</div>
            <div className="cliente-dato">{c.documento ?? "Sin documento"}</div>
          </div>
        </div>
      ),
    },
    {
      clave: "telefono",
      titulo: "Teléfono",
      ancho: "minmax(130px, 1fr)",
      anchoAngosto: "minmax(104px, 1fr)",
      hueso: "texto",
      celda: (c) => (
        <div>
          <div className={c.telefono === null ? "cliente-dato" : "cliente-telefono"}>{c.telefono ?? "Sin teléfono"}</div>
          {c.telefono2 !== null && <div className="cliente-dato">{c.telefono2}</div>}
        </div>
      ),
    },
    {
      clave: "referencias",
      titulo: "Referencias",
      ancho: "110px",
      anchoAngosto: "92px",
      hueso: "texto",
      celda: (c) => (c.referencias.length === 0 ? <span className="cliente-dato">Ninguna</span> : c.referencias.length),
    },
    {
      clave: "alta",
      titulo: "Cliente desde",
      ancho: "120px",
      anchoAngosto: "104px",
      hueso: "texto",
      celda: (c) => formatearFecha(c.createdAt, zona),
    },
  ];
  if (nuevaVenta !== null) {
    columnas.push({
      clave: "acciones",
      titulo: "",
      ancho: "130px",
      anchoAngosto: "118px",
      clase: "col-acciones",
      hueso: "boton",
      celda: (c) => (
        <Boton disabled={!nuevaVenta.hayServidor} onClick={() => nuevaVenta.alPulsar(c)}>
          Nueva venta
        </Boton>
      ),
    });
  }
  return columnas;
}
