import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { textoSoloWindows } from "../../kit/NotaSoloWindows";

interface Props {
  que: string;
  alDescargar: () => void;
  alCerrar: () => void;
}

// In a browser, for a task that needs the installed program.
export function DialogoSoloWindows({ que, alDescargar, alCerrar }: Props) {
  const descargar = () => {
    alCerrar();
    alDescargar();
  };
  return (
    <Dialogo
      titulo="Esto se hace desde Morvasta para Windows"
      alCerrar={alCerrar}
      alAceptar={descargar}
      pie={
        <>
          <Boton onClick={alCerrar}>Ahora no</Boton>
          <Boton variante="primario" onClick={descargar}>
            Descargar Morvasta para Windows
          </Boton>
        </>
      }
    >
      <p>{textoSoloWindows(que)}</p>
    </Dialogo>
  );
}
