import { Boton } from "../../kit/Boton";
import { haceCuanto } from "../../kit/haceCuanto";
import type { UbicacionDeEquipo } from "../../peticiones/equipos/llamadas";
import { horaEnZona } from "../../peticiones/fechas";
import { cuatroDecimales, textoDistancia } from "./textos";

interface Props {
  ubicacion: UbicacionDeEquipo | null;
  autorizada: boolean;
  copia: { copiado: boolean; fallo: boolean; copiar: (texto: string) => void };
  alAbrirMapa: () => void;
}

// The last report: when, how precise, the coordinates to copy or open.
export function PosicionConocida({ ubicacion, autorizada, copia, alAbrirMapa }: Props) {
  if (ubicacion === null) {
    return (
      <div className="ubicacion-dato">
        <div className="rotulo">Sin reportes todavía</div>
        <p>
          Este equipo todavía no ha enviado ninguna ubicación.
          {autorizada && " Pedila abajo: llega cuando el teléfono tenga señal."}
        </p>
      </div>
    );
  }
  const { latitud, longitud } = ubicacion;
  const coordenadas = cuatroDecimales(latitud, longitud);
  return (
    <>
      <div className="ubicacion-dato">
        <div className="rotulo">Último reporte</div>
        <p>
          {horaEnZona(ubicacion.cuando)} · {haceCuanto(ubicacion.cuando)}
        </p>
      </div>
      <div className="ubicacion-dato">
        <div className="rotulo">Zona aproximada</div>
        <p>{`A unos ${textoDistancia(ubicacion.precisionM)} a la redonda del punto marcado.`}</p>
      </div>
      <div className="ubicacion-dato">
        <div className="rotulo">Coordenadas</div>
        <button
          type="button"
          className="coordenadas"
          title="Copiar las coordenadas"
          aria-label={`Copiar las coordenadas ${coordenadas}`}
          onClick={() => copia.copiar(`${latitud}, ${longitud}`)}
        >
          {coordenadas}
          <span className={copia.copiado ? "copiar hecho" : "copiar"}>{copia.copiado ? "copiado" : "copiar"}</span>
        </button>
        {copia.fallo && <p className="nota nota-error">No se pudieron copiar las coordenadas.</p>}
        <Boton variante="plano" onClick={alAbrirMapa}>
          Abrir en el navegador
        </Boton>
      </div>
    </>
  );
}
