// The phones on the cable, each with the way into its set-up guide. The
// enrolment flow's detection takes this place in the device view.
import { Boton } from "../kit/Boton";
import type { Telefono } from "../peticiones/telefonos";

interface Props {
  telefonos: readonly Telefono[];
  alConfigurar: (telefono: Telefono) => void;
}

export function TelefonosEnElCable({ telefonos, alConfigurar }: Props) {
  if (telefonos.length === 0) return null;
  return (
    <ul className="telefonos-en-cable" aria-label="Teléfonos conectados">
      {telefonos.map((t) => (
        <li key={t.serial}>
          <span>
            {`${t.fabricante} ${t.modelo}`.trim() || t.serial}
            {t.versionAndroid && ` · Android ${t.versionAndroid}`}
          </span>
          <Boton onClick={() => alConfigurar(t)}>Configurar equipo</Boton>
        </li>
      ))}
    </ul>
  );
}
