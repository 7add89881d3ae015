import { esCreditoAbierto } from "../../peticiones/creditos/enumeraciones";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { textoPromesa } from "../reglas/promesa";
import { condiciones, filasDeResumen } from "./detalle";

interface Props {
  credito: CreditoDetalle;
  hoy: string;
  clave: string;
  bloqueoDelNegocio: boolean;
  alAbrirOrigen: (creditoId: string) => void;
}

// The summary, the promise and the conditions of the credit.
export function TarjetasDeResumen({ credito, hoy, clave, bloqueoDelNegocio, alAbrirOrigen }: Props) {
  const promesa = esCreditoAbierto(credito.estadoCobro) ? textoPromesa(credito.promesa, hoy, clave) : null;
  return (
    <>
      <section className="panel" aria-label="Resumen">
        <h3>Resumen</h3>
        <dl className="filas-resumen">
          {filasDeResumen(credito, hoy, clave).map((f) => (
            <div key={f.etiqueta} className={f.resaltada ? "fila-resumen resaltada" : "fila-resumen"}>
              <dt>{f.etiqueta}</dt>
              <dd>{f.valor}</dd>
            </div>
          ))}
        </dl>
      </section>
      {promesa !== null && (
        <section className="panel" aria-label="Promesa de pago">
          <h3>Promesa de pago</h3>
          <p className={promesa.vencida ? "promesa vencida" : "promesa"}>{promesa.texto}</p>
        </section>
      )}
      <section className="panel" aria-label="Condiciones">
        <h3>Condiciones</h3>
        <ul className="condiciones">
          {condiciones(credito, clave, bloqueoDelNegocio).map((t) => (
            <li key={t}>{t}</li>
          ))}
          {credito.origen !== null && (
            <li>
              {"Viene de reestructurar "}
              <button type="button" className="enlace" onClick={() => alAbrirOrigen(credito.origen!.id)}>
                {credito.origen.codigo}
              </button>
            </li>
          )}
          {credito.notas !== null && credito.notas !== "" && <li>{`Nota: ${credito.notas}`}</li>}
        </ul>
      </section>
    </>
  );
}
