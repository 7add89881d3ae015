import { useEffect, useState } from "react";
import { Banda } from "../kit/Banda";
import { esEscritorio, escuchar } from "../peticiones/host";
import { versionDelPrograma } from "../peticiones/programa";
import { BarraVentana } from "./BarraVentana";
import { BandaVersionNueva } from "./actualizacion/BandaVersionNueva";
import { DialogoActualizacion } from "./actualizacion/DialogoActualizacion";
import { usarActualizacion } from "./actualizacion/usarActualizacion";

// A stand-in for the program window until the session gate exists: the
// program's version, the update offer and the session-expiry notice.
export function Aplicacion() {
  const [escritorio] = useState(esEscritorio);
  const [version, setVersion] = useState<string | null>(null);
  const [sesionVencida, setSesionVencida] = useState(false);
  const actualizacion = usarActualizacion(false);

  useEffect(() => {
    let vigente = true;
    versionDelPrograma().then(
      (v) => {
        if (vigente) setVersion(v.version);
      },
      // While the host is young this command may fail; its text is shown as it came.
      (error: unknown) => {
        if (vigente) setVersion(String(error));
      },
    );
    const soltar = escuchar("sesion-vencida", () => setSesionVencida(true));
    return () => {
      vigente = false;
      soltar();
    };
  }, []);

  const dialogo = actualizacion.mostrar === "obligatoria" || actualizacion.abierta;
  return (
    <>
      {escritorio ? (
        <BarraVentana />
      ) : (
        <header className="barra-titulo">
          <h1>Morvasta</h1>
        </header>
      )}
      {actualizacion.mostrar === "banda" && <BandaVersionNueva estado={actualizacion} />}
      {sesionVencida && <Banda alerta tono="atencion" titulo="Sesión vencida" />}
      <main className="inicio">
        <p>{escritorio ? (version ?? "…") : "Versión web"}</p>
      </main>
      {dialogo && <DialogoActualizacion estado={actualizacion} />}
    </>
  );
}
