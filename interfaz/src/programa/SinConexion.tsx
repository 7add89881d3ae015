import { Boton } from "../kit/Boton";
import { ListaVacia } from "../kit/ListaVacia";

// The sections that live on the server, while the window works offline.
export function SinConexion({ alReintentar }: { alReintentar: () => void }) {
  return (
    <ListaVacia titulo="Sin conexión con el servidor" acciones={<Boton onClick={alReintentar}>Reintentar</Boton>}>
      <p>Esta parte necesita internet. Los teléfonos siguen como estaban, bloqueados o no.</p>
    </ListaVacia>
  );
}
