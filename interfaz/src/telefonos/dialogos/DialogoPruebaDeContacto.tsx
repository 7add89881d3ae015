import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { Bloque, FichaDeDialogo, MarcaDeError } from "./piezas";

export type PasoDeContacto = "probando" | "contesto" | "sin-respuesta";

// An answer slower than this came by the phone's periodic check, not the push.
const CONTESTA_RAPIDO_MS = 30_000;

function textoDeDemora(ms: number): string {
  return ms < 1000 ? `${Math.round(ms)} ms` : `${(ms / 1000).toFixed(1)} segundos`;
}

interface Props {
  equipo: Equipo;
  paso: PasoDeContacto;
  ms: number | null;
  alCerrar: () => void;
}

export function DialogoPruebaDeContacto({ equipo, paso, ms, alCerrar }: Props) {
  return (
    <Dialogo
      titulo="Prueba de contacto"
      alarma={paso === "sin-respuesta"}
      alCerrar={alCerrar}
      alAceptar={alCerrar}
      pie={
        <Boton variante="primario" onClick={alCerrar}>
          Cerrar
        </Boton>
      }
    >
      {paso === "sin-respuesta" && <MarcaDeError />}
      <FichaDeDialogo equipo={equipo} />
      {paso === "probando" && (
        <p>Le estamos preguntando al teléfono si está ahí. Si contesta por el camino rápido tarda unos segundos.</p>
      )}
      {paso === "contesto" && ms !== null && (
        <>
          <Bloque titulo="Contestó en">
            <strong>{textoDeDemora(ms)}</strong>
          </Bloque>
          <p>
            {ms < CONTESTA_RAPIDO_MS
              ? "El teléfono está escuchando. Una orden de bloqueo le va a llegar en el momento."
              : "El teléfono contestó, pero tardó de más: la respuesta no vino por el aviso instantáneo sino por la consulta que el equipo hace de a ratos. Se puede bloquear igual, pero puede tardar horas en aplicarse. Cuando el equipo vuelva al mostrador, conectalo por cable y volvé a darlo de alta."}
          </p>
        </>
      )}
      {paso === "sin-respuesta" && (
        <>
          <p>
            El teléfono no contestó dentro del minuto. Puede estar apagado, sin datos, o con nuestra aplicación frenada por el
            ahorro de energía.
          </p>
          <Bloque titulo="Qué significa">
            La orden no se perdió: queda esperando y se aplica sola en cuanto el equipo aparezca. Lo que no se puede prometer es
            que sea ahora.
          </Bloque>
        </>
      )}
    </Dialogo>
  );
}
