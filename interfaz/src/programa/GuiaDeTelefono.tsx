// The set-up guide in the program window, for the phone the view names,
// kept up to date from the cable. A change of skin starts a new guide.
import type { Telefono } from "../peticiones/telefonos";
import { AsistenteDeAlta } from "../telefonos/AsistenteDeAlta";
import { elegirCapa } from "../telefonos/capas";
import type { VistaAsistente } from "../telefonos/alta/vistas";

interface Props {
  vista: VistaAsistente;
  telefonos: readonly Telefono[];
  alCambiarPaso: (indice: number) => void;
  alCancelar: () => void;
  alTerminar: (telefono: Telefono) => void;
}

// The phone's live record; a phone that cannot say its maker yet keeps the chosen one.
function telefonoDeLaGuia(vista: VistaAsistente, telefonos: readonly Telefono[]): Telefono {
  const enCable = vista.telefono.serial === "" ? undefined : telefonos.find((t) => t.serial === vista.telefono.serial);
  return enCable ? { ...enCable, fabricante: enCable.fabricante || vista.telefono.fabricante } : vista.telefono;
}

export function GuiaDeTelefono({ vista, telefonos, alCambiarPaso, alCancelar, alTerminar }: Props) {
  const telefono = telefonoDeLaGuia(vista, telefonos);
  return (
    <AsistenteDeAlta
      key={elegirCapa(telefono.fabricante, telefono.versionAndroid)}
      telefono={telefono}
      etiqueta={vista.etiqueta}
      pasoInicial={vista.paso}
      alCambiarPaso={alCambiarPaso}
      alCancelar={alCancelar}
      alTerminar={() => alTerminar(telefono)}
    />
  );
}
