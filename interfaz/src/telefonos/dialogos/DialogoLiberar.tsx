import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CampoForm } from "../../kit/CampoForm";
import { Dialogo } from "../../kit/Dialogo";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { ErrorApi, esTiempoAgotado } from "../../peticiones/errores";
import { confirmaLiberacion, palabraDeLiberacion } from "./palabra";
import { Bloque, FichaDeDialogo, MarcaDeError, PieDeEnvio, PieDeReintento } from "./piezas";

export type PasoDeLiberacion = "confirmar" | "enviada" | "error";

interface Props {
  equipo: Equipo;
  paso: PasoDeLiberacion;
  enviando: boolean;
  falla?: unknown;
  alConfirmar: () => void;
  alReintentar: () => void;
  alCerrar: () => void;
}

function Etiqueta({ palabra, esNombre }: { palabra: string; esNombre: boolean }) {
  if (esNombre) {
    return (
      <>
        Para confirmar, escribí <strong>{palabra}</strong>
      </>
    );
  }
  return (
    <>
      Este equipo no tiene nombre, así que para confirmar escribí los últimos seis caracteres de su número de serie:{" "}
      <strong className="cola-serie">{palabra}</strong>
    </>
  );
}

export function DialogoLiberar({ equipo, paso, enviando, falla, alConfirmar, alReintentar, alCerrar }: Props) {
  const [escrito, setEscrito] = useState("");
  const entrada = useRef<HTMLInputElement>(null);
  const { palabra, esNombre } = palabraDeLiberacion(equipo);
  const confirmado = confirmaLiberacion(escrito, palabra);

  if (paso === "enviada") {
    return (
      <Dialogo titulo="La liberación va en camino" alCerrar={alCerrar} alAceptar={alCerrar} pie={<Boton variante="primario" onClick={alCerrar}>Entendido</Boton>}>
        <FichaDeDialogo equipo={equipo} />
        <p>La orden salió hacia el teléfono. En cuanto el equipo la confirme queda libre y sale de tu lista de equipos.</p>
        <Bloque titulo="Mientras tanto">
          El equipo <strong>sigue administrado</strong> hasta que confirme. Si el teléfono está apagado o sin señal, la orden lo
          espera y se aplica sola cuando prenda.
        </Bloque>
      </Dialogo>
    );
  }

  if (paso === "error") {
    // A write that timed out may have been carried out: nothing is promised.
    const incierto = esTiempoAgotado(falla);
    return (
      <Dialogo
        titulo="No se pudo liberar el equipo"
        alarma
        alCerrar={alCerrar}
        alAceptar={alReintentar}
        pie={<PieDeReintento alCerrar={alCerrar} alReintentar={alReintentar} />}
      >
        <MarcaDeError />
        <FichaDeDialogo equipo={equipo} />
        <p>
          {falla instanceof ErrorApi
            ? falla.mensaje
            : "La orden no salió. Puede ser que se haya cortado la conexión con el servidor."}
        </p>
        {!incierto && (
          <Bloque titulo="Estado actual">
            No se cambió nada: el equipo <strong>sigue administrado</strong> y lo podés seguir bloqueando como siempre. Podés
            reintentar ahora o más tarde.
          </Bloque>
        )}
      </Dialogo>
    );
  }

  return (
    <Dialogo
      titulo={`Liberar el equipo de ${equipo.nombre}`}
      ocupado={enviando}
      primerFoco={entrada}
      alCerrar={alCerrar}
      alAceptar={confirmado && !enviando ? alConfirmar : undefined}
      pie={
        <PieDeEnvio texto="Liberar equipo" enviandoTexto="Liberando…" enviando={enviando} apagado={!confirmado} alCancelar={alCerrar} alEnviar={alConfirmar} />
      }
    >
      <FichaDeDialogo equipo={equipo} />
      <p>El cliente terminó de pagar y el teléfono pasa a ser suyo. Al liberarlo:</p>
      <ul className="lista-consecuencias">
        <li>Se quitan todas las restricciones del teléfono.</li>
        <li>Tu negocio deja de administrarlo y ya no lo vas a poder bloquear.</li>
      </ul>
      <Bloque titulo="No se puede deshacer">
        Para volver a administrar este teléfono habría que conectarlo por cable otra vez, con el aparato en la mano.
      </Bloque>
      <CampoForm etiqueta={<Etiqueta palabra={palabra} esNombre={esNombre} />} className="campo-dialogo">
        {(atributos) => (
          <input
            {...atributos}
            ref={entrada}
            value={escrito}
            spellCheck={false}
            autoComplete="off"
            autoCapitalize="off"
            disabled={enviando}
            onChange={(e) => setEscrito(e.target.value)}
          />
        )}
      </CampoForm>
    </Dialogo>
  );
}
