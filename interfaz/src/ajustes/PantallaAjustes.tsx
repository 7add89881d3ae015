import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { CabeceraConMigas } from "../kit/CabeceraConMigas";
import { SalidaCuidada, useSalida } from "../kit/salidaSinGuardar";
import type { Negocio } from "../peticiones/sesion/negocio";
import type { Sesion } from "../peticiones/sesion/sesion";
import { CuentasDeRescate } from "./CuentasDeRescate";
import { MenuDeAjustes } from "./MenuDeAjustes";
import { PantallaDeBloqueo } from "./PantallaDeBloqueo";
import { SeccionCobranza } from "./SeccionCobranza";
import { SeccionMiCuenta } from "./SeccionMiCuenta";
import { SeccionNegocio } from "./SeccionNegocio";
import { SeccionPrograma } from "./SeccionPrograma";
import { SeccionUsuarios } from "./SeccionUsuarios";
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
  return (
    <SalidaCuidada>
      <Ajustes {...props} />
    </SalidaCuidada>
  );
}

// Every way out of a section with unsaved edits asks first: Escape, the back
// button, another section, signing out, and the window's own sections.
function Ajustes(props: PropsAjustes) {
  const { sesion, alCambiarSeccion, alVolver, alCerrarSesion, alNegocioCambiado } = props;
  const seccion = sesion === null ? "programa" : seccionInicialDeAjustes(sesion, props.seccion);
  const salida = useSalida();
  const [seccionConCambios] = useState(() => Symbol("seccion"));
  const alCambios = useCallback((hay: boolean) => salida.marcar(seccionConCambios, hay), [salida, seccionConCambios]);

  const ultimoAlVolver = useRef(alVolver);
  useLayoutEffect(() => {
    ultimoAlVolver.current = alVolver;
  });
  const salir = useCallback(() => salida.salir(() => ultimoAlVolver.current()), [salida]);
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented || escapeAjeno()) return;
      salir();
    };
    document.addEventListener("keydown", alTecla);
    return () => document.removeEventListener("keydown", alTecla);
  }, [salir]);
  const cambiarSeccion = (otra: SeccionAjustes) => {
    if (otra !== seccion) salida.salir(() => alCambiarSeccion(otra));
  };

  return (
    <div className="ajustes">
      <CabeceraConMigas migas={["Morvasta", "Ajustes", textoDeSeccion(seccion)]} alVolver={salir} />
      <div className="ajustes-grilla">
        <MenuDeAjustes
          sesion={sesion}
          seccion={seccion}
          alCambiarSeccion={cambiarSeccion}
          alCerrarSesion={() => salida.salir(alCerrarSesion)}
        />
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
    case "cuentas-rescate":
      return <CuentasDeRescate sesion={sesion} />;
    case "usuarios":
      return <SeccionUsuarios sesion={sesion} />;
    case "mi-cuenta":
      return <SeccionMiCuenta sesion={sesion} alCerrarSesion={alCerrarSesion} />;
  }
}
