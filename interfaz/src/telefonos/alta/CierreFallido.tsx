import { Boton } from "../../kit/Boton";
import { MarcaDeError } from "./MarcaDeError";

interface Props {
  motivo: string;
  // Only a failure known to have left the phone untouched says so.
  quedoComoEstaba: boolean;
  alVerDiagnostico: () => void;
  alReintentar: () => void;
  alVolver: () => void;
}

export function CierreFallido({ motivo, quedoComoEstaba, alVerDiagnostico, alReintentar, alVolver }: Props) {
  return (
    <section className="cierre" role="alert">
      <MarcaDeError />
      <h2>No se pudo configurar el equipo</h2>
      <pre className="motivo">{motivo}</pre>
      {quedoComoEstaba && (
        <div className="bloque-marca">
          <strong>Estado actual</strong>
          <p>
            El teléfono quedó como estaba: no tiene nuestra aplicación instalada ni ningún candado puesto. Podés reintentar cuando
            quieras.
          </p>
        </div>
      )}
      <div className="cierre-pie">
        <Boton variante="plano" onClick={alVerDiagnostico}>
          Abrir el diagnóstico
        </Boton>
        <Boton onClick={alVolver}>Volver a Equipos</Boton>
        <Boton variante="primario" onClick={alReintentar}>
          Reintentar
        </Boton>
      </div>
    </section>
  );
}
