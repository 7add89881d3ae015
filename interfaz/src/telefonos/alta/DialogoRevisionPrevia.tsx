import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { TextoEnviando } from "../../kit/TextoEnviando";
import type { Telefono } from "../../peticiones/telefonos";
import type { ProblemaPrevio } from "./reglas";
import { nombreDelTelefono } from "../../peticiones/nombreDelTelefono";

interface Props {
  telefono: Telefono;
  problemas: readonly ProblemaPrevio[];
  revisando: boolean;
  alRevisarDeNuevo: () => void;
  alContinuar: () => void;
  alCancelar: () => void;
}

function Problema({ p }: { p: ProblemaPrevio }) {
  return (
    <li className={p.seArreglaDespues ? "revision-item" : "revision-item grave"}>
      <div className="revision-titulo">{p.titulo}</div>
      <p>{p.queEs}</p>
      <p className="revision-arreglo">
        <strong>Ahora:</strong> {p.comoSeArregla}
      </p>
      <p className="revision-consecuencia">
        <strong>Si lo entregás así:</strong> {p.siSeSigue}{" "}
        {p.seArreglaDespues
          ? "Esto sí se puede arreglar más adelante, a distancia."
          : "Y esto NO se arregla a distancia: hace falta el teléfono de vuelta en el mostrador."}
      </p>
    </li>
  );
}

// What the pre-checks found: the lock goes on anyway, this is about what
// will not.
export function DialogoRevisionPrevia({ telefono, problemas, revisando, alRevisarDeNuevo, alContinuar, alCancelar }: Props) {
  const titulo =
    problemas.length === 1 ? "Antes de configurar este equipo" : `Antes de configurar: hay ${problemas.length} cosas que revisar`;
  const nombre = nombreDelTelefono(telefono.fabricante, telefono.modelo);
  return (
    <Dialogo
      titulo={titulo}
      ancho="ancho"
      alarma={problemas.some((p) => !p.seArreglaDespues)}
      ocupado={revisando}
      alCerrar={alCancelar}
      pie={
        <>
          <Boton variante="plano" onClick={alCancelar}>
            Cancelar
          </Boton>
          <Boton onClick={alContinuar}>Configurar igual</Boton>
          <Boton variante="primario" disabled={revisando} onClick={alRevisarDeNuevo}>
            <TextoEnviando enviando={revisando} texto="Ya lo arreglé, revisar" enviandoTexto="Revisando…" />
          </Boton>
        </>
      }
    >
      <p className="revision-entrada">
        {nombre}. El candado se va a instalar igual: lo que sigue es sobre lo que <strong>no</strong> va a quedar puesto.
      </p>
      <ul className="revision-lista">
        {problemas.map((p) => (
          <Problema key={p.clave} p={p} />
        ))}
      </ul>
    </Dialogo>
  );
}
