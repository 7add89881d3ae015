import { Boton } from "../kit/Boton";

interface Props {
  donde?: "tablero" | "asistente";
  alReintentar: () => void;
}

// The window lost the server: what still works, and a retry now.
export function BandaSinConexion({ donde = "tablero", alReintentar }: Props) {
  return (
    <div className="banda-sin-conexion" role="status">
      <p>
        {donde === "asistente" ? (
          <>
            Sin conexión con el servidor. El candado se puede instalar igual, porque eso va por el cable, pero{" "}
            <strong>el teléfono no va a aparecer en tu lista ni va a salir con la cuenta de rescate</strong> hasta que vuelva
            internet.
          </>
        ) : (
          "Sin conexión con el servidor. Lo que ves puede estar desactualizado, y no se pueden bloquear ni desbloquear equipos hasta que vuelva."
        )}
      </p>
      <Boton onClick={alReintentar}>Reintentar</Boton>
    </div>
  );
}
