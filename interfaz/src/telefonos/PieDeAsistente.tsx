import { Boton } from "../kit/Boton";
import type { EstadoDelPie } from "./estadoDelPie";

interface Props {
  primero: boolean;
  ultimo: boolean;
  responde: boolean;
  estado: EstadoDelPie;
  alCancelar: () => void;
  alAtras: () => void;
  alSiguiente: () => void;
  alTerminar: () => void;
}

export function PieDeAsistente({ primero, ultimo, responde, estado, alCancelar, alAtras, alSiguiente, alTerminar }: Props) {
  return (
    <footer className="asistente-pie">
      <Boton variante="plano" onClick={alCancelar}>
        Cancelar configuración
      </Boton>
      {ultimo && <p className={estado.listo ? "pie-listo" : "pie-esperando"}>{estado.texto}</p>}
      <div className="asistente-botones">
        <Boton onClick={alAtras} disabled={primero}>
          Atrás
        </Boton>
        {ultimo ? (
          <Boton variante="primario" onClick={alTerminar} disabled={!responde}>
            Terminar
          </Boton>
        ) : (
          <Boton variante="primario" onClick={alSiguiente}>
            Siguiente
          </Boton>
        )}
      </div>
    </footer>
  );
}
