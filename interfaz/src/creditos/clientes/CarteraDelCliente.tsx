import { ChipDeCobro } from "../piezas/ChipDeCobro";
import { ChipDeEstado } from "../../kit/ChipDeEstado";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { FranjaDeCifras } from "../piezas/FranjaDeCifras";
import { cifrasDelCliente, equiposDelCliente, ordenarCreditos } from "./ficha";

interface Props {
  creditos: readonly Credito[];
  clave: string;
  alAbrirCredito: (creditoId: string) => void;
}

function TarjetaDeCredito({ credito: c, clave, alAbrir }: { credito: Credito; clave: string; alAbrir: () => void }) {
  const dinero = (monto: number) => formatearMonto(monto, clave);
  const proxima =
    c.proximoVence !== null && c.saldo > 0
      ? `Próxima cuota${c.proximoMonto !== null ? ` ${dinero(c.proximoMonto)}` : ""} el ${formatearFecha(c.proximoVence)}`
      : null;
  return (
    <li>
      <button type="button" className="credito-tarjeta" onClick={alAbrir}>
        <span className="credito-tarjeta-cabeza">
          <span className="credito-codigo">{c.codigo}</span>
          <span className="credito-articulo">{c.articulo}</span>
          <ChipDeCobro estado={c.estadoCobro} diasAtraso={c.diasAtraso} />
        </span>
        <span className="credito-tarjeta-cifras">
          <span>Saldo {dinero(c.saldo)}</span>
          {c.vencido > 0 && <span className="atencion">Vencido {dinero(c.vencido)}</span>}
          {proxima !== null && <span>{proxima}</span>}
          {c.promesa !== null && <span>{`Prometió ${dinero(c.promesa.monto)} para el ${formatearFecha(c.promesa.fecha)}`}</span>}
        </span>
        <span className="credito-tarjeta-pie">{`Vendido el ${formatearFecha(c.fechaVenta)} · total ${dinero(c.total)}`}</span>
      </button>
    </li>
  );
}

// What the client owes across their credits, those credits and their phones.
export function CarteraDelCliente({ creditos, clave, alAbrirCredito }: Props) {
  const ordenados = ordenarCreditos(creditos);
  const cifras = cifrasDelCliente(creditos);
  const equipos = equiposDelCliente(ordenados);
  return (
    <section className="panel cliente-cartera" aria-label="Créditos y equipos">
      <FranjaDeCifras
        etiqueta="Lo que debe"
        cifras={[
          { etiqueta: "Debe en total", valor: formatearMonto(cifras.debe, clave) },
          { etiqueta: "Vencido", valor: formatearMonto(cifras.vencido, clave), tono: cifras.vencido > 0 ? "atencion" : undefined },
          { etiqueta: "Créditos que se cobran", valor: cifras.cobrandose },
        ]}
      />
      <h3>Créditos</h3>
      {ordenados.length === 0 ? (
        <p className="cliente-vacio">Todavía no tiene ninguna venta al crédito.</p>
      ) : (
        <ul className="cliente-creditos">
          {ordenados.map((c) => (
            <TarjetaDeCredito key={c.id} credito={c} clave={clave} alAbrir={() => alAbrirCredito(c.id)} />
          ))}
        </ul>
      )}
      <h3>Equipos</h3>
      {equipos.length === 0 ? (
        <p className="cliente-vacio">Ningún teléfono atado a sus créditos.</p>
      ) : (
        <ul className="cliente-equipos">
          {equipos.map(({ equipo, codigo }) => (
            <li key={equipo.id}>
              <span className="cliente-equipo-nombre">{equipo.nombre}</span>
              <span className="credito-codigo">{codigo}</span>
              {equipo.liberado ? <span className="liberado">Liberado</span> : <ChipDeEstado estado={equipo.estado} />}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
