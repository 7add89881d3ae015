import { useEffect, useState } from "react";
import { Boton } from "../kit/Boton";
import { esEscritorio } from "../peticiones/host";
import { abrirBitacora, rutaBitacora, versionDelPrograma, type VersionPrograma } from "../peticiones/programa";
import { TituloDeSeccion } from "./TituloDeSeccion";

// This computer's side: where the cable log is and which build this is, the
// two things support asks for first. A part that cannot be read is left out.
export function SeccionPrograma() {
  const [escritorio] = useState(esEscritorio);
  const [ruta, setRuta] = useState<string | null>(null);
  const [version, setVersion] = useState<VersionPrograma | null>(null);

  useEffect(() => {
    let vigente = true;
    rutaBitacora().then(
      (r) => vigente && setRuta(r),
      () => {},
    );
    versionDelPrograma().then(
      (v) => vigente && setVersion(v),
      () => {},
    );
    return () => {
      vigente = false;
    };
  }, []);

  return (
    <div className="ajustes-programa">
      <TituloDeSeccion titulo="Este programa" />
      {escritorio && ruta !== null && (
        <div className="campo-ajuste">
          <div className="campo-titulo">Archivo de diagnóstico</div>
          <p className="campo-pista">
            Guarda lo que pasó en cada alta por cable, para poder reconstruirlo por teléfono. No lleva ningún dato de tus
            clientes: solo marca, modelo y errores del aparato.
          </p>
          {ruta !== "" && <code className="ajustes-ruta">{ruta}</code>}
          <div>
            <Boton onClick={() => void abrirBitacora().catch(() => {})}>Abrir la carpeta del diagnóstico</Boton>
          </div>
        </div>
      )}
      {version !== null && (
        <div className="campo-ajuste">
          <div className="campo-titulo">Esta versión</div>
          <p className="campo-pista">Si llamás a Brenik, estos son los dos datos que te van a pedir primero.</p>
          <code className="ajustes-version">
            Morvasta {version.version} · build {version.build} · equipo {version.instalacion}
          </code>
          <p className="ajustes-so">{version.so}</p>
        </div>
      )}
    </div>
  );
}
