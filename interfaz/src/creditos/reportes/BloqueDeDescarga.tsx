import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { LineaDeAviso } from "../../kit/LineaDeAviso";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { usarEnvio } from "../../kit/usarEnvio";
import { mensajeDeError } from "../../peticiones/errores";
import { esEscritorio } from "../../peticiones/host";
import { bajarExportacion } from "../../peticiones/reportes";

interface Props {
  ruta: string;
  nombre: string;
  deshabilitado?: boolean;
}

// One export's download: into Downloads through the program, or by the
// browser; then where it went, or why it did not.
export function BloqueDeDescarga({ ruta, nombre, deshabilitado = false }: Props) {
  const envio = usarEnvio();
  const [guardado, setGuardado] = useState<{ ruta: string | null } | null>(null);
  const bajar = async () => {
    setGuardado(null);
    const hecho = await envio.correr(() => bajarExportacion(ruta, nombre));
    if (hecho.ok) setGuardado({ ruta: hecho.valor });
  };
  return (
    <div className="descarga">
      <div className="descarga-fila">
        <Boton variante="primario" disabled={deshabilitado || envio.enviando} onClick={() => void bajar()}>
          <TextoEnviando enviando={envio.enviando} texto={esEscritorio() ? "Guardar en Descargas" : "Descargar el CSV"} enviandoTexto="Bajando…" />
        </Boton>
        <span className="descarga-nombre">{nombre}</span>
      </div>
      {guardado !== null && (
        <LineaDeAviso tono="listo">
          {guardado.ruta !== null ? `Listo. Quedó en ${guardado.ruta}.` : "Listo. El navegador lo guardó con tus descargas."}
        </LineaDeAviso>
      )}
      {envio.error !== null && (
        <LineaDeAviso tono="atencion">{mensajeDeError(envio.error, "No se pudo bajar el archivo. Volvé a intentar.")}</LineaDeAviso>
      )}
    </div>
  );
}
