import { Boton } from "../../kit/Boton";
import type { AccionesDelCobro } from "../../peticiones/creditos/acciones";
import { avisosDeAcciones, codigosDeDesbloqueo } from "../reglas/cobro";
import { BloqueCodigo } from "./BloqueCodigo";

interface Props {
  acciones: AccionesDelCobro;
  alDesbloquear?: () => void;
  alBloquear?: () => void;
  alLiberar?: () => void;
}

// What happened to the devices after a money movement, the codes to dictate,
// and the suggested next step when the screen can take it.
export function PanelDeAcciones({ acciones, alDesbloquear, alBloquear, alLiberar }: Props) {
  const codigos = codigosDeDesbloqueo(acciones);
  const avisos = avisosDeAcciones(acciones);
  if (codigos.length === 0 && avisos.length === 0) return null;
  const botones = [
    acciones.sugerirDesbloquear && alDesbloquear && { texto: "Desbloquear el equipo", alPulsar: alDesbloquear },
    acciones.sugerirBloquear && alBloquear && { texto: "Bloquear el equipo", alPulsar: alBloquear },
    acciones.sugerirLiberar && alLiberar && { texto: "Liberar el equipo", alPulsar: alLiberar },
  ].filter((b): b is { texto: string; alPulsar: () => void } => Boolean(b));
  return (
    <div className="panel-acciones">
      {codigos.map((c, i) => (
        <BloqueCodigo key={`${c.deviceId}-${i}`} codigo={c.codigo} formateado={c.formateado} equipo={c.equipo} />
      ))}
      {avisos.map((a) => (
        <p key={a.texto} className={`aviso-accion ${a.tono}`}>
          <span className="punto-accion" aria-hidden="true" />
          {a.texto}
        </p>
      ))}
      {botones.length > 0 && (
        <div className="panel-acciones-botones">
          {botones.map((b) => (
            <Boton key={b.texto} onClick={b.alPulsar}>
              {b.texto}
            </Boton>
          ))}
        </div>
      )}
    </div>
  );
}
