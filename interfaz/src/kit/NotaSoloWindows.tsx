import { Boton } from "./Boton";

const QUE = "Dar de alta un equipo";
const PORQUE = "necesita el cable USB, y eso solo lo tiene el programa instalado en una computadora";

export function textoSoloWindows(que: string = QUE, porque: string = PORQUE): string {
  return `${que} ${porque}. Todo lo demás (cobrar, bloquear, desbloquear, ver dónde está) sigue funcionando desde acá.`;
}

interface Props {
  que?: string;
  porque?: string;
  alDescargar: () => void;
}

// Shown in a browser where a task needs the installed program.
export function NotaSoloWindows({ que, porque, alDescargar }: Props) {
  return (
    <div className="solo-windows" role="note">
      <div className="solo-windows-titulo">Esto se hace desde Morvasta para Windows</div>
      <p>{textoSoloWindows(que, porque)}</p>
      <Boton variante="primario" onClick={alDescargar}>
        Descargar Morvasta para Windows
      </Boton>
    </div>
  );
}
