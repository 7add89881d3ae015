import { Avatar } from "../../kit/Avatar";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { formatearFecha } from "../../peticiones/fechas";
import type { AvisoDeEquipo } from "./reglas";
import { textoCodigosErrados } from "./reglas";

interface Props {
  equipo: Equipo;
  aviso: AvisoDeEquipo | null;
  zonaHoraria?: string;
  hayServidor: boolean;
  alRenombrar?: (equipo: Equipo) => void;
  alAbrirCredito?: (creditoId: string) => void;
}

const ALERTA_DE_CODIGOS = 5;

function Lapiz() {
  return (
    <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
      <path d="M8.2 1.8l2 2L4 10H2V8z" fill="none" stroke="currentColor" strokeWidth="1.3" strokeLinejoin="round" />
    </svg>
  );
}

// The "Equipo" column: name, model line with its notices, identifiers.
export function IdentidadDeEquipo({ equipo, aviso, zonaHoraria, hayServidor, alRenombrar, alAbrirCredito }: Props) {
  const { nombre, credito } = equipo;
  const codigos = equipo.liberado ? null : textoCodigosErrados(equipo.intentosFallidosOffline);
  const alta = equipo.fechaAlta === null ? "" : formatearFecha(equipo.fechaAlta, zonaHoraria);
  return (
    <>
      <Avatar nombre={nombre} />
      <div className="identidad">
        <div className="col-nombre">
          <span className="nombre" title={nombre}>
            {nombre}
          </span>
          {alRenombrar !== undefined && (
            <button
              type="button"
              className="boton-lapiz"
              disabled={!hayServidor}
              title={hayServidor ? "Cambiar el nombre" : "Sin conexión con el servidor: el nombre se guarda allá"}
              aria-label={`Cambiar el nombre del equipo de ${nombre}`}
              onClick={() => alRenombrar(equipo)}
            >
              <Lapiz />
            </button>
          )}
        </div>
        <div className="modelo">
          <span title={equipo.modelo}>Modelo: {equipo.modelo}</span>
          {alta !== "" && <span>Alta {alta}</span>}
          {equipo.liberado && (
            <span>{equipo.liberadoEl === null ? "Liberado" : `Liberado ${formatearFecha(equipo.liberadoEl, zonaHoraria)}`}</span>
          )}
          {equipo.liberacionFallo && !equipo.liberado && <span className="dato-alerta">La liberación no se aplicó</span>}
          {aviso !== null && (
            <span className={`dato-aviso ${aviso.alerta ? "dato-alerta" : "dato-fijo"}`} title={aviso.leyenda}>
              {aviso.texto}
            </span>
          )}
        </div>
        <div className="identificadores">
          {credito !== null &&
            (alAbrirCredito !== undefined ? (
              <button
                type="button"
                className="boton-texto"
                title={`Abrir el crédito ${credito.codigo} de ${credito.clienteNombre}`}
                onClick={() => alAbrirCredito(credito.id)}
              >
                {credito.codigo}
              </button>
            ) : (
              <span>{credito.codigo}</span>
            ))}
          <span>Serie: {equipo.serial || "Sin reportar"}</span>
          <span>IMEI: {equipo.imei || "Sin reportar"}</span>
          {codigos !== null && (
            <span title={codigos} className={(equipo.intentosFallidosOffline ?? 0) >= ALERTA_DE_CODIGOS ? "intentos-alerta" : undefined}>
              Códigos errados: {equipo.intentosFallidosOffline}
            </span>
          )}
        </div>
      </div>
    </>
  );
}
