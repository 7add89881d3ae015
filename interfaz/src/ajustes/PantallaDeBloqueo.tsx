import { useState } from "react";
import { mensajeDeError } from "../peticiones/errores";
import { hoyEnPais } from "../peticiones/fechas";
import { clavePerfil } from "../peticiones/paises";
import type { Negocio } from "../peticiones/sesion/negocio";
import { guardarMarca } from "../peticiones/sesion/llamadas";
import type { Sesion } from "../peticiones/sesion/sesion";
import { BloqueColores } from "./BloqueColores";
import { BloqueContacto } from "./BloqueContacto";
import { BloqueLogo } from "./BloqueLogo";
import { BloqueMensajes } from "./BloqueMensajes";
import { bloqueoDeMarca, formularioAMarca, marcaAFormulario, mismaMarca } from "./marca";
import { PieGuardar } from "./PieGuardar";
import { TituloDeSeccion } from "./TituloDeSeccion";
import { useEdicion } from "./useEdicion";
import { useLogo } from "./useLogo";
import { VistaPreviaBloqueo } from "./VistaPreviaBloqueo";

interface Props {
  sesion: Sesion;
  alGuardado: (negocio: Negocio) => void;
}

export function PantallaDeBloqueo({ sesion, alGuardado }: Props) {
  const negocio = sesion.negocio;
  const [guardada, setGuardada] = useState(negocio.marca);
  const e = useEdicion(() => marcaAFormulario(negocio.marca));
  const logo = useLogo(negocio.tieneLogo, alGuardado);
  const marca = formularioAMarca(e.formulario, negocio.nombre);
  const hayCambios = !mismaMarca(marca, formularioAMarca(marcaAFormulario(guardada), negocio.nombre));
  const bloqueo = bloqueoDeMarca(marca);
  const clave = clavePerfil(negocio);
  const apagado = e.guardando;

  const guardar = () => {
    if (!hayCambios || bloqueo !== null || e.guardando) return;
    e.setGuardando(true);
    guardarMarca(marca)
      .then((n) => {
        setGuardada(n.marca);
        alGuardado(n);
        e.reiniciar(marcaAFormulario(n.marca), {
          tono: "listo",
          texto: "Listo. Los teléfonos la reciben en su próximo contacto; los apagados, cuando vuelvan a tener señal.",
        });
      })
      .catch((falla: unknown) =>
        e.setResultado({ tono: "atencion", texto: mensajeDeError(falla, "No se pudo guardar la pantalla. Volvé a intentar.") }),
      )
      .finally(() => e.setGuardando(false));
  };

  return (
    <form className="ajustes-formulario ajustes-marca" onSubmit={(ev) => ev.preventDefault()}>
      <TituloDeSeccion titulo="Pantalla de bloqueo">
        Lo que ve tu cliente cuando el equipo queda restringido: tu marca, a quién llamar y cómo pagar. El teléfono de la
        muestra cambia mientras escribís.
      </TituloDeSeccion>
      <div className="marca-grilla">
        <div className="marca-formulario">
          <BloqueLogo
            logo={logo}
            nombreVisible={e.formulario.nombreVisible}
            nombreEnviado={marca.nombreVisible}
            nombreNegocio={negocio.nombre}
            alCambiarNombre={(nombreVisible) => e.cambiar({ nombreVisible })}
            apagado={apagado}
          />
          <BloqueColores formulario={e.formulario} marca={marca} cambiar={e.cambiar} apagado={apagado} />
          <BloqueContacto formulario={e.formulario} cambiar={e.cambiar} apagado={apagado} />
          <BloqueMensajes formulario={e.formulario} cambiar={e.cambiar} apagado={apagado} />
        </div>
        <div className="marca-vista">
          <VistaPreviaBloqueo
            marca={marca}
            logo={logo.estado.en === "listo" ? logo.estado.datos : null}
            pais={clave}
            hoy={negocio.hoy !== "" ? negocio.hoy : hoyEnPais(negocio.pais)}
            escala={0.64}
          />
        </div>
      </div>
      <PieGuardar
        cambios={hayCambios}
        guardando={e.guardando}
        bloqueo={bloqueo}
        alGuardar={guardar}
        alDescartar={() => e.reiniciar(marcaAFormulario(guardada))}
        resultado={e.resultado}
      />
    </form>
  );
}
