import { useEffect, useLayoutEffect, useRef } from "react";
import { CabeceraConMigas } from "../kit/CabeceraConMigas";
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

interface PropsAjustes {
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

  const ultimoAlVolver = useRef(alVolver);
  useLayoutEffect(() => {
    ultimoAlVolver.current = alVolver;
  });
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented || escapeAjeno()) return;
      ultimoAlVolver.current();
    };
    document.addEventListener("keydown", alTecla);
    return () => document.removeEventListener("keydown", alTecla);
  }, []);

  // The section area is built anew for each section, so no half-edited form
  // survives a change of section.
  return (
    <div className="ajustes">
      <CabeceraConMigas migas={["Morvasta", "Ajustes", textoDeSeccion(seccion)]} alVolver={alVolver} />
      <div className="ajustes-grilla">
        <MenuDeAjustes sesion={sesion} seccion={seccion} alCambiarSeccion={alCambiarSeccion} alCerrarSesion={alCerrarSesion} />
        <div className="ajustes-cuerpo" key={seccion}>
          <CuerpoDeAjustes seccion={seccion} sesion={sesion} alNegocioCambiado={alNegocioCambiado} alCerrarSesion={alCerrarSesion} />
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
}

function CuerpoDeAjustes({ seccion, sesion, alNegocioCambiado, alCerrarSesion }: PropsCuerpo) {
  if (sesion === null || seccion === "programa") return <SeccionPrograma />;
  switch (seccion) {
    case "negocio":
      return <SeccionNegocio sesion={sesion} alGuardado={alNegocioCambiado} />;
    case "marca":
      return <PantallaDeBloqueo sesion={sesion} alGuardado={alNegocioCambiado} />;
    case "cobranza":
      return <SeccionCobranza sesion={sesion} alGuardado={alNegocioCambiado} />;
    case "cuentas-rescate":
      return <CuentasDeRescate sesion={sesion} />;
    case "usuarios":
      return <SeccionUsuarios sesion={sesion} />;
    case "mi-cuenta":
      return <SeccionMiCuenta sesion={sesion} alCerrarSesion={alCerrarSesion} />;
  }
}
