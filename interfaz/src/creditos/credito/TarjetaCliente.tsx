import type { Cliente } from "../../peticiones/clientes";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { IconoChat } from "../piezas/Iconos";

interface Props {
  credito: CreditoDetalle;
  cliente: Cliente | null;
  alAbrirCliente: () => void;
  alWhatsApp: () => void;
}

export function TarjetaCliente({ credito, cliente, alAbrirCliente, alWhatsApp }: Props) {
  const telefono = credito.cliente.telefono;
  return (
    <section className="panel" aria-label="Cliente">
      <h3>Cliente</h3>
      <button type="button" className="enlace" onClick={alAbrirCliente}>
        {credito.cliente.nombre}
      </button>
      {telefono === null ? (
        <p className="dato-suave">Sin teléfono anotado</p>
      ) : (
        <p className="telefono-credito">
          {telefono}
          <button type="button" className="boton-icono" aria-label="WhatsApp" title="Abrir WhatsApp con este cliente" onClick={alWhatsApp}>
            <IconoChat />
          </button>
        </p>
      )}
      {cliente?.telefono2 && <p>{`Otro teléfono: ${cliente.telefono2}`}</p>}
      {cliente?.documento && <p>{`Documento: ${cliente.documento}`}</p>}
      {cliente?.direccion && <p>{cliente.direccion}</p>}
    </section>
  );
}
