import { AvisoParaLectores } from "../../kit/AvisoParaLectores";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { direccionDeDescarga } from "../../peticiones/actualizacion";
import { abrirEnlace } from "../../peticiones/programa";
import { porcentajeDeDescarga, textoMegas } from "./progreso";
import type { EstadoActualizacion } from "./usarActualizacion";

function lineaDeEstado(estado: EstadoActualizacion, porcentaje: number | null): string {
  if (estado.fase === "instalando") return "Instalando. Morvasta se va a cerrar y se vuelve a abrir sola.";
  if (porcentaje !== null) return `Descargando, ${porcentaje} %`;
  if (estado.progreso !== null) return `Descargando, ${textoMegas(estado.progreso.bajado)}`;
  return "Preparando la descarga…";
}

const DESPUES = "Se descarga, se instala y Morvasta se vuelve a abrir sola. Tus datos y tu sesión quedan como están.";

// Over everything while an update is mandatory or the person asked for it.
export function DialogoActualizacion({ estado, url }: { estado: EstadoActualizacion; url?: string | null }) {
  const { info } = estado;
  if (info === null) return null;
  const obligatoria = info.obligatoria;
  const ocupado = estado.fase !== "reposo";
  const porcentaje = porcentajeDeDescarga(estado.progreso);
  const descargar = () => void abrirEnlace(direccionDeDescarga(url)).catch(() => {});

  const pie = ocupado ? (
    <div className="actualizacion-avance" aria-hidden="true">
      <div className="actualizacion-barra">
        {porcentaje === null ? (
          <div className="actualizacion-relleno sin-total" />
        ) : (
          <div className="actualizacion-relleno" style={{ width: `${porcentaje}%` }} />
        )}
      </div>
    </div>
  ) : (
    <>
      {estado.error !== null && (
        <Boton variante="plano" onClick={descargar}>
          Descargar desde la página
        </Boton>
      )}
      {!obligatoria && <Boton onClick={estado.cerrar}>Ahora no</Boton>}
      <Boton variante="primario" onClick={estado.instalar}>
        {estado.error !== null ? "Volver a intentar" : "Actualizar ahora"}
      </Boton>
    </>
  );

  return (
    <Dialogo
      titulo={obligatoria ? "Hay que actualizar Morvasta" : `Actualizar a Morvasta ${info.version}`}
      subtitulo={obligatoria ? `Versión ${info.version}` : undefined}
      alarma={estado.error !== null}
      ocupado={ocupado}
      // A mandatory update has no way out but installing.
      alCerrar={obligatoria ? () => {} : estado.cerrar}
      alAceptar={estado.instalar}
      pie={pie}
    >
      <p>{obligatoria ? `Esta versión hace falta para seguir trabajando con el servidor. ${DESPUES}` : DESPUES}</p>
      {info.novedades.length > 0 && (
        <ul className="actualizacion-novedades">
          {info.novedades.slice(0, 5).map((n, i) => (
            <li key={i}>
              <strong>{n.version}</strong> {n.notas}
            </li>
          ))}
        </ul>
      )}
      {ocupado && (
        <>
          <p className="actualizacion-estado">{lineaDeEstado(estado, porcentaje)}</p>
          <AvisoParaLectores>
            {estado.fase === "instalando" ? "Instalando la versión nueva." : "Descargando la versión nueva."}
          </AvisoParaLectores>
        </>
      )}
      {estado.error !== null && (
        <p className="actualizacion-error" role="alert">
          {estado.error}
        </p>
      )}
    </Dialogo>
  );
}
