import { useEffect } from "react";
import { AvisoParaLectores } from "../../kit/AvisoParaLectores";
import { Boton } from "../../kit/Boton";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { FichaEquipo } from "../FichaEquipo";
import { localizacionAutorizada, type Equipo } from "../../peticiones/equipos/equipo";
import { abrirMapa } from "../../peticiones/equipos/mapa";
import { EstadoDelPedido } from "./EstadoDelPedido";
import { MapaDeUbicacion } from "./MapaDeUbicacion";
import { PosicionConocida } from "./PosicionConocida";
import { SinAutorizacion } from "./SinAutorizacion";
import { useCopia } from "./useCopia";
import { usePedidoDeUbicacion, useSegundosDeEspera } from "./usePedidoDeUbicacion";
import { SEGUNDOS_DE_SONIDO, useSonido } from "./useSonido";

interface Props {
  equipo: Equipo;
  alVolver: () => void;
  alAutorizacion?: () => void;
}

function Altavoz() {
  return (
    <svg width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
      <path d="M2 5h2.5L8 2v10L4.5 9H2z" fill="none" stroke="currentColor" strokeWidth="1.3" strokeLinejoin="round" />
      <path d="M10 4.5a3.5 3.5 0 0 1 0 5" fill="none" stroke="currentColor" strokeWidth="1.3" strokeLinecap="round" />
    </svg>
  );
}

// Where an enrolled phone last reported its position, a new request for it,
// the alarm sound, and the coordinates to copy or open in a map page.
export function PantallaDeUbicacion({ equipo, alVolver, alAutorizacion }: Props) {
  const autorizada = localizacionAutorizada(equipo);
  const { ubicacion, pedido, pedir } = usePedidoDeUbicacion(equipo.id);
  const segundos = useSegundosDeEspera(pedido);
  const sonido = useSonido(equipo.id);
  const copia = useCopia();
  const pidiendo = pedido.estado === "enviando" || pedido.estado === "en-camino";

  // Escape goes back, unless a dialog is open over the view.
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key === "Escape" && document.querySelector(".velo") === null) alVolver();
    };
    document.addEventListener("keydown", alTecla);
    return () => document.removeEventListener("keydown", alTecla);
  }, [alVolver]);

  return (
    <section className="ubicacion" aria-label={`Ubicación de ${equipo.nombre}`}>
      <CabeceraConMigas migas={["Morvasta", "Equipos", `Ubicación de ${equipo.nombre}`]} alVolver={alVolver} textoVolver="Volver a Equipos" />
      <div className="ubicacion-cuerpo">
        <div className="ubicacion-datos">
          <FichaEquipo equipo={equipo} />
          <PosicionConocida
            ubicacion={ubicacion}
            autorizada={autorizada}
            copia={copia}
            alAbrirMapa={() => ubicacion && void abrirMapa(ubicacion.latitud, ubicacion.longitud).catch(() => {})}
          />
          <EstadoDelPedido pedido={pedido} segundos={segundos} hayPosicion={ubicacion !== null} />
          {!autorizada && <SinAutorizacion hayRegistro={equipo.consentimiento !== null} alAutorizacion={alAutorizacion} />}
          <div className="acciones-ubicacion">
            <Boton
              variante="primario"
              disabled={pidiendo || !autorizada}
              title={autorizada ? undefined : "El cliente no autorizó la localización de este equipo."}
              onClick={() => void pedir()}
            >
              {pidiendo ? (
                <>
                  <span className="giro-boton" aria-hidden="true" />
                  Pidiendo…
                </>
              ) : ubicacion !== null ? (
                "Pedir ubicación nueva"
              ) : (
                "Pedir ubicación"
              )}
            </Boton>
            {sonido.sonando ? (
              <Boton onClick={() => void sonido.parar()}>
                <span className="onda-sonido" aria-hidden="true" />
                Parar el sonido
              </Boton>
            ) : (
              <Boton onClick={() => void sonido.sonar()}>
                <Altavoz />
                Hacer sonar
              </Boton>
            )}
          </div>
          {sonido.sonando && (
            <p className="nota nota-sonando">{`El equipo está sonando fuerte, aunque esté en silencio. Se apaga solo en ${SEGUNDOS_DE_SONIDO} segundos.`}</p>
          )}
          {sonido.error !== null && <p className="nota nota-error">{sonido.error}</p>}
          <p className="nota">
            La ubicación no se guarda sola: solo existe cuando la pedís acá, y queda registrado que la pediste. No hay historial
            de recorrido, solo la última posición.
          </p>
        </div>
        <MapaDeUbicacion equipoId={equipo.id} ubicacion={ubicacion} />
      </div>
      <AvisoParaLectores>{copia.anuncio}</AvisoParaLectores>
    </section>
  );
}
