import type { ReactNode } from "react";
import type { Cliente } from "../../peticiones/clientes";
import { formatearFecha } from "../../peticiones/fechas";

function Dato({ titulo, children, seleccionable = false }: { titulo: string; children: ReactNode; seleccionable?: boolean }) {
  return (
    <div className="cliente-dato-fila">
      <dt>{titulo}</dt>
      <dd className={seleccionable ? "seleccionable" : undefined}>{children}</dd>
    </div>
  );
}

const sinCargar = <span className="sin-cargar">Sin cargar</span>;

// The client's own data; phones and e-mail can be selected and copied.
export function DatosDelCliente({ cliente, zona }: { cliente: Cliente; zona: string }) {
  return (
    <section className="panel cliente-ficha" aria-label="Datos del cliente">
      <h2>{cliente.nombre}</h2>
      {cliente.createdAt !== null && <p className="cliente-desde">Cliente desde el {formatearFecha(cliente.createdAt, zona)}</p>}
      <dl>
        <Dato titulo="Documento">{cliente.documento ?? sinCargar}</Dato>
        <Dato titulo="Teléfono" seleccionable={cliente.telefono !== null}>
          {cliente.telefono ?? sinCargar}
        </Dato>
        {cliente.telefono2 !== null && (
          <Dato titulo="Otro teléfono" seleccionable>
            {cliente.telefono2}
          </Dato>
        )}
        {cliente.correo !== null && (
          <Dato titulo="Correo" seleccionable>
            {cliente.correo}
          </Dato>
        )}
        <Dato titulo="Dirección">{cliente.direccion ?? sinCargar}</Dato>
        <Dato titulo="Referencias">
          {cliente.referencias.length === 0 ? (
            "Sin referencias cargadas."
          ) : (
            <ul className="cliente-referencias">
              {cliente.referencias.map((r, i) => (
                <li key={i}>
                  <span>{r.relacion === null ? r.nombre : `${r.nombre} · ${r.relacion}`}</span>
                  <span className="seleccionable">{r.telefono}</span>
                </li>
              ))}
            </ul>
          )}
        </Dato>
        {cliente.notas !== null && <Dato titulo="Notas">{cliente.notas}</Dato>}
      </dl>
    </section>
  );
}
