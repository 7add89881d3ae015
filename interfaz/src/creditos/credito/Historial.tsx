import { Boton } from "../../kit/Boton";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { textoTipoDeAjuste } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import type { AccionPermitida } from "../reglas/accionesDelCredito";
import { lineaDeGestion } from "./detalle";

interface Props {
  credito: CreditoDetalle;
  clave: string;
  zona: string;
  gestion: AccionPermitida | null;
  alGestion: () => void;
}

// The adjustments and the collection actions, each as a timeline.
export function Historial({ credito, clave, zona, gestion, alGestion }: Props) {
  const gestiones = [...credito.gestiones].sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));
  return (
    <>
      {credito.ajustes.length > 0 && (
        <section className="panel" aria-label="Ajustes">
          <h3>Ajustes</h3>
          <ol className="linea-tiempo">
            {credito.ajustes.map((a) => (
              <li key={a.id}>
                <span className="linea-tiempo-titulo">{`${textoTipoDeAjuste(a.tipo)}: ${formatearMonto(a.monto, clave)}${a.anulado ? " (anulado)" : ""}`}</span>
                <span className="dato-suave">{[formatearFecha(a.fecha), a.registradoPor?.nombre].filter(Boolean).join(" · ")}</span>
                {a.motivo && <span>{a.motivo}</span>}
              </li>
            ))}
          </ol>
        </section>
      )}
      <section className="panel" aria-label="Gestiones">
        <div className="tarjeta-titulo">
          <h3>Gestiones</h3>
          {gestion !== null && (
            <Boton variante="plano" disabled={!gestion.permitida} title={gestion.motivo ?? undefined} onClick={alGestion}>
              Registrar
            </Boton>
          )}
        </div>
        {gestiones.length === 0 ? (
          <p className="dato-suave">Sin gestiones. Cada llamada, WhatsApp o visita que se anote aparece acá.</p>
        ) : (
          <ol className="linea-tiempo">
            {gestiones.map((g) => (
              <li key={g.id}>
                <span className="linea-tiempo-titulo">{lineaDeGestion(g, clave)}</span>
                <span className="dato-suave">{`${formatearFecha(g.createdAt, zona)} · ${g.registradoPor.nombre}`}</span>
                {g.nota && <span>{g.nota}</span>}
              </li>
            ))}
          </ol>
        )}
      </section>
    </>
  );
}
