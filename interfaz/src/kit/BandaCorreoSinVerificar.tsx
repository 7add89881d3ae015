import { Banda } from "./Banda";
import { Boton } from "./Boton";

// The owner, who can type the code, gets the button; anyone else is told to ask.
export function BandaCorreoSinVerificar({ alVerificar }: { alVerificar?: () => void }) {
  if (alVerificar === undefined) {
    return (
      <Banda tono="atencion" titulo="Falta verificar el correo del negocio">
        Hasta que el dueño escriba el código que le mandamos por correo no se pueden dar de alta equipos; todo lo
        demás funciona.
      </Banda>
    );
  }
  return (
    <Banda
      tono="atencion"
      titulo="Verificá el correo del negocio"
      acciones={<Boton onClick={alVerificar}>Escribir el código</Boton>}
    >
      Te mandamos un código de 8 dígitos. Hasta que lo escribas no se pueden dar de alta equipos; todo lo demás
      funciona.
    </Banda>
  );
}
