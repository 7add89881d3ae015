import { Boton } from "../kit/Boton";

// The sections that live on the server, while the window works offline.
export function SinConexion({ alReintentar }: { alReintentar: () => void }) {
  return (
    <div className="vacio">
      <div className="vacio-titulo">Sin conexión con el servidor</div>
      <p>Esta parte necesita internet. Los teléfonos siguen como estaban, bloqueados o no.</p>
      <Boton onClick={alReintentar}>Reintentar</Boton>
    </div>
  );
}
