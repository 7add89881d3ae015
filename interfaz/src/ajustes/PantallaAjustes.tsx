import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { Boton } from "../kit/Boton";
import type { Negocio } from "../sesion/negocio";
import type { Sesion } from "../sesion/sesion";
import { DialogoSinGuardar } from "./DialogoSinGuardar";
import { MenuDeAjustes } from "./MenuDeAjustes";
import { PantallaDeBloqueo } from "./PantallaDeBloqueo";
import { SeccionCobranza } from "./SeccionCobranza";
import { SeccionMiCuenta } from "./SeccionMiCuenta";
import { SeccionNegocio } from "./SeccionNegocio";
import { SeccionPendiente } from "./SeccionPendiente";
import { SeccionPrograma } from "./SeccionPrograma";
import { seccionInicialDeAjustes, textoDeSeccion, type SeccionAjustes } from "./secciones";

export interface PropsAjustes {
  sesion: Sesion | null;
  seccion?: SeccionAjustes;
  alCambiarSeccion: (seccion: SeccionAjustes) => void;
  alVolver: () => void;
  alCerrarSesion: () => void;
  alNegocioCambiado: (negocio: Negocio) => void;
}

// A dialog's veil or an open menu owns Escape while it is on the page.
const escapeAjeno = () => document.querySelector('.velo, [role="menu"]') !== null;

export function PantallaAjustes(props: PropsAjustes) {
  const { sesion, alCambiarSeccion, alVolver, alCerrarSesion, alNegocioCambiado } = props;
  const seccion = sesion === null ? "programa" : seccionInicialDeAjustes(sesion, props.seccion);
  const cambiosPendientes = useRef(false);
  const [preguntar, setPreguntar] = useState(false);
  const alCambios = useCallback((hay: boolean) => {
    cambiosPendientes.current = hay;
  }, []);

  const ultimoAlVolver = useRef(alVolver);
  useLayoutEffect(() => {
    ultimoAlVolver.current = alVolver;
  });
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented || escapeAjeno()) return;
      if (cambiosPendientes.current) setPreguntar(true);
      else ultimoAlVolver.current();
    };
    document.addEventListener("keydown", alTecla);
    return () => document.removeEventListener("keydown", alTecla);
  }, []);

  return (
    <div className="ajustes">
      {/* TODO(#21): the breadcrumb header of the list pieces, with "Morvasta", "Ajustes" and the section. */}
      <header className="ajustes-cabecera">
        <Boton variante="plano" title="Escape" onClick={alVolver}>
          Volver
        </Boton>
      </header>
      <div className="ajustes-grilla">
        <MenuDeAjustes sesion={sesion} seccion={seccion} alCambiarSeccion={alCambiarSeccion} alCerrarSesion={alCerrarSesion} />
        <div className="ajustes-cuerpo" key={seccion}>
          <CuerpoDeAjustes
            seccion={seccion}
            sesion={sesion}
            alNegocioCambiado={alNegocioCambiado}
            alCerrarSesion={alCerrarSesion}
            alCambios={alCambios}
          />
        </div>
      </div>
      {preguntar && (
        <DialogoSinGuardar
          alSeguir={() => setPreguntar(false)}
          alSalir={() => {
            setPreguntar(false);
            alVolver();
          }}
        />
      )}
    </div>
  );
}

interface PropsCuerpo {
  seccion: SeccionAjustes;
  sesion: Sesion | null;
  alNegocioCambiado: (negocio: Negocio) => void;
  alCerrarSesion: () => void;
  alCambios: (hay: boolean) => void;
}

function CuerpoDeAjustes({ seccion, sesion, alNegocioCambiado, alCerrarSesion, alCambios }: PropsCuerpo) {
  if (sesion === null || seccion === "programa") return <SeccionPrograma />;
  switch (seccion) {
    case "negocio":
      return <SeccionNegocio sesion={sesion} alGuardado={alNegocioCambiado} alCambios={alCambios} />;
    case "marca":
      return <PantallaDeBloqueo sesion={sesion} alGuardado={alNegocioCambiado} alCambios={alCambios} />;
    case "cobranza":
      return <SeccionCobranza sesion={sesion} alGuardado={alNegocioCambiado} alCambios={alCambios} />;
    case "mi-cuenta":
      return <SeccionMiCuenta sesion={sesion} alCerrarSesion={alCerrarSesion} />;
    default:
      return <SeccionPendiente titulo={textoDeSeccion(seccion)} />;
  }
}
