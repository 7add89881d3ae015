import { Boton } from "../kit/Boton";
import { haceCuanto } from "../kit/haceCuanto";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { TextoEnviando } from "../kit/TextoEnviando";
import { detalleDeSesion, esEscritorio, nombreDeSesion, type SesionAbierta } from "./sesionesAbiertas";

interface Props {
  lista: SesionAbierta[] | null;
  error: string | null;
  cerrando: string | null;
  zona: string;
  alCerrar: (id: string) => void;
  alReintentar: () => void;
}

const ICONO_ESCRITORIO = "M2 3h12v8H2zM6 13h4M8 11v2";
const ICONO_NAVEGADOR = "M2 3h12v10H2zM2 6h12";

export function ListaDeSesiones({ lista, error, cerrando, zona, alCerrar, alReintentar }: Props) {
  const variosNegocios = new Set((lista ?? []).map((s) => s.negocio)).size > 1;
  return (
    <>
      {lista === null && error === null && <p className="campo-pista">Buscando tus sesiones…</p>}
      {lista !== null && (
        <ul className="lista-sesiones">
          {lista.map((s) => (
            <li key={s.id} className={s.actual ? "sesion-abierta actual" : "sesion-abierta"}>
              <svg className="sesion-icono" width="16" height="16" viewBox="0 0 16 16" aria-hidden="true">
                <path d={esEscritorio(s) ? ICONO_ESCRITORIO : ICONO_NAVEGADOR} fill="none" stroke="currentColor" strokeWidth="1.3" />
              </svg>
              <div className="sesion-texto">
                <div className="sesion-nombre">
                  {nombreDeSesion(s)}
                  {s.actual && <span className="sesion-esta">esta</span>}
                </div>
                <div className="sesion-detalle">{detalleDeSesion(s, variosNegocios, (i) => haceCuanto(i), zona)}</div>
              </div>
              {!s.actual && (
                <Boton variante="plano" disabled={cerrando === s.id} onClick={() => alCerrar(s.id)}>
                  <TextoEnviando enviando={cerrando === s.id} texto="Cerrar" enviandoTexto="Cerrando…" />
                </Boton>
              )}
            </li>
          ))}
        </ul>
      )}
      {error !== null && (
        <LineaDeAviso tono="atencion">
          {error}{" "}
          <button type="button" className="boton-texto" onClick={alReintentar}>
            Reintentar
          </button>
        </LineaDeAviso>
      )}
    </>
  );
}
