// The set-up guide in the program window, for the phone the view names,
// kept up to date from the cable. A change of skin starts a new guide.
import type { Telefono } from "../peticiones/telefonos";
import { AsistenteDeAlta } from "../telefonos/AsistenteDeAlta";
import { elegirCapa } from "../telefonos/capas";
import type { Vista } from "./navegacion";

interface Props {
  vista: Extract<Vista, { en: "asistente" }>;
  telefonos: readonly Telefono[];
  alSalir: () => void;
}

const nada = () => {};

export function GuiaDeTelefono({ vista, telefonos, alSalir }: Props) {
  const enCable = vista.telefono.serial === "" ? undefined : telefonos.find((t) => t.serial === vista.telefono.serial);
  const telefono = enCable ? { ...enCable, fabricante: enCable.fabricante || vista.telefono.fabricante } : vista.telefono;
  return (
    <AsistenteDeAlta
      key={elegirCapa(telefono.fabricante, telefono.versionAndroid)}
      telefono={telefono}
      etiqueta={vista.etiqueta}
      pasoInicial={vista.paso}
      alCambiarPaso={nada}
      alCancelar={alSalir}
      alTerminar={alSalir}
    />
  );
}
