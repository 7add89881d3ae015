import { useRef, useState } from "react";
import { CampoForm } from "../../kit/CampoForm";
import { Dialogo } from "../../kit/Dialogo";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

const LARGO_DEL_NOMBRE = 80;

interface Props {
  equipo: Equipo;
  enviando: boolean;
  error: string | null;
  alGuardar: (texto: string) => void;
  alCerrar: () => void;
}

export function DialogoNombre({ equipo, enviando, error, alGuardar, alCerrar }: Props) {
  const propio = equipo.nombrePropio ? equipo.nombre : "";
  const [texto, setTexto] = useState(propio);
  const entrada = useRef<HTMLInputElement>(null);
  const cambiado = texto.trim() !== propio.trim();
  const guardar = () => alGuardar(texto.trim());
  return (
    <Dialogo
      titulo={equipo.nombrePropio ? `Cambiar el nombre de ${equipo.nombre}` : "Ponerle nombre al equipo"}
      ocupado={enviando}
      primerFoco={entrada}
      alCerrar={alCerrar}
      alAceptar={cambiado && !enviando ? guardar : undefined}
      pie={
        <PieDeEnvio texto="Guardar nombre" enviandoTexto="Guardando…" enviando={enviando} apagado={!cambiado} alCancelar={alCerrar} alEnviar={guardar} />
      }
    >
      <FichaDeDialogo equipo={equipo} />
      <p>
        Es el nombre con el que vas a encontrar este teléfono en tu lista: el del cliente, un código de tu cuaderno, lo que te
        sirva. No se le manda nada al teléfono.
      </p>
      <CampoForm etiqueta="Nombre del equipo" className="campo-dialogo">
        {(atributos) => (
          <input
            {...atributos}
            ref={entrada}
            value={texto}
            maxLength={LARGO_DEL_NOMBRE}
            spellCheck={false}
            autoComplete="off"
            placeholder={equipo.serial || "Nombre o código"}
            disabled={enviando}
            onChange={(e) => setTexto(e.target.value)}
          />
        )}
      </CampoForm>
      {texto.trim() === "" && (
        <Bloque titulo="Si lo dejás vacío">
          El equipo vuelve a aparecer en la lista con su número de serie
          {equipo.serial ? (
            <>
              {" ("}
              <strong>{equipo.serial}</strong>)
            </>
          ) : null}
          .
        </Bloque>
      )}
      {error !== null && (
        <Bloque titulo="No se pudo guardar" alerta>
          {error}
        </Bloque>
      )}
    </Dialogo>
  );
}
